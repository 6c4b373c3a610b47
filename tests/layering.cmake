# No include runs upward: the core holds no Qt, the shared helpers (common) stand on nothing but
# themselves, and the spread rules on nothing but the shared helpers and themselves.
#   cmake -DSOURCE=<src> -P layering.cmake
cmake_minimum_required(VERSION 3.22)
set(allowed_common common)
set(allowed_spread common spread)

file(GLOB_RECURSE core_files "${SOURCE}/core/*.h" "${SOURCE}/core/*.cpp")
set(faults "")
foreach(file IN LISTS core_files)
  file(RELATIVE_PATH relative "${SOURCE}/core" "${file}")
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<Q[A-Za-z]*>" OR line MATCHES "<Qt")
      list(APPEND faults "core/${relative}: ${line}")
    endif()
    if(DEFINED allowed_${folder} AND line MATCHES "\"([a-z0-9]+)/")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
        list(APPEND faults "core/${relative}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run upward:\n  ${text}")
endif()
