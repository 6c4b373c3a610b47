# No include runs upward: the core holds no Qt and each of its folders includes only the folders
# below it. From the bottom: the shared helpers (common), the spread, the switch matrix, the pure
# generation rules (configurations, geometry, generators, depths), the protocol and its files, the
# design view's model, the operations that change a design, their undo records, the resolution,
# the application state, and the flows that work on the whole state (ordering, export, import).
# The recovery files stand on the shared helpers alone.
#   cmake -DSOURCE=<src> -P layering.cmake
cmake_minimum_required(VERSION 3.22)
set(allowed_common common)
set(allowed_spread ${allowed_common} spread)
set(allowed_switchmatrix2 ${allowed_common} switchmatrix2)
set(allowed_generation ${allowed_spread} generation)
set(allowed_protocol ${allowed_generation} switchmatrix2 protocol)
set(allowed_view ${allowed_protocol} view)
set(allowed_design ${allowed_view} design)
set(allowed_edit ${allowed_design} edit)
set(allowed_resolution ${allowed_design} resolution)
set(allowed_recovery ${allowed_common} recovery)
set(allowed_app ${allowed_edit} resolution recovery app)
set(allowed_ordering ${allowed_app} ordering)
set(allowed_export ${allowed_app} export)
set(allowed_import ${allowed_export} import)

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
    if(NOT DEFINED allowed_${folder})
      list(APPEND faults "core/${relative}: the folder ${folder} has no place among the layers")
      break()
    endif()
    if(line MATCHES "\"([a-z0-9]+)/")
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
