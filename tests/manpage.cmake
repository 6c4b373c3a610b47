# The manual page in the repository is the one written from qv-protocol's own --help texts.
#   cmake -DSCRIPT=<write-manpage.sh> -DPROGRAM=<qv-protocol> -DPAGE=<qv-protocol.1> -DOUT=<file>
#         -P manpage.cmake
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND bash ${SCRIPT} ${PROGRAM} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed: ${status}")
endif()
file(READ ${PAGE} committed)
file(READ ${OUT} written)
if(NOT committed STREQUAL written)
  message(FATAL_ERROR "packaging/qv-protocol.1 is out of step with qv-protocol --help; write it "
                      "anew with: scripts/write-manpage.sh build/qv-protocol > "
                      "packaging/qv-protocol.1")
endif()
