# Proves that a host check fails, naming the name, when the templates lose a definition
# that generated scripts refer to. Run with cmake -P and these variables:
#   SOURCE   the template root (data/converters)     WORK     a scratch folder
#   MATRIX   the hosts_matrix program                 FILE     a file below the template root
#   FIND     text of FILE to replace (empty: delete FILE)      REPLACE  its replacement
#   CHECK_PROGRAM, CHECK_SCRIPT  the check to run     NODE_PATH  module folder for node checks
#   EXPECT   a regular expression the check's report must match
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}/converters")
set(target "${WORK}/converters/${FILE}")
if(NOT EXISTS "${target}")
    message(FATAL_ERROR "${FILE} is not among the templates")
endif()
if(FIND STREQUAL "")
    file(REMOVE "${target}")
else()
    file(READ "${target}" text)
    string(FIND "${text}" "${FIND}" at)
    if(at LESS 0)
        message(FATAL_ERROR "'${FIND}' is not in ${FILE}")
    endif()
    string(REPLACE "${FIND}" "${REPLACE}" text "${text}")
    file(WRITE "${target}" "${text}")
endif()

execute_process(COMMAND "${MATRIX}" "${WORK}/converters" "${WORK}/out" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "hosts_matrix failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=${NODE_PATH}" "${CHECK_PROGRAM}" "${CHECK_SCRIPT}"
                        "${WORK}/out"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE report)
string(REGEX MATCHALL "FAIL[^\n]*" fails "${report}")
list(LENGTH fails count)
if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed although the templates lack it:\n${report}")
endif()
if(NOT report MATCHES "${EXPECT}")
    message(FATAL_ERROR "the check failed without naming it (${EXPECT}):\n${report}")
endif()
list(GET fails 0 first)
message(STATUS "the check fails as it should (${count} reports), e.g. ${first}")
file(REMOVE_RECURSE "${WORK}")
