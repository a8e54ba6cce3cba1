find_package(GTest REQUIRED)
include(GoogleTest)

set(BRENN_FIXTURES ${CMAKE_SOURCE_DIR}/tests/fixtures)

# brenn_add_gtest(name SOURCES ... LIBS ...): a GoogleTest program of the Qt-free core.
# Labelled "core" so the sanitizer run can pick the core tests alone.
function(brenn_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE BRENN_FIXTURES="${BRENN_FIXTURES}"
        BRENN_APP_DIR="${BRENN_APP_DIR}" BRENN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "core;${ARG_LABELS}" ENVIRONMENT "LANG=C.UTF-8")
endfunction()

# brenn_add_qtest(name SOURCES ... LIBS ...): a test of the Qt side, run offscreen.
function(brenn_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test GTest::gtest)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE BRENN_FIXTURES="${BRENN_FIXTURES}"
        BRENN_APP_DIR="${BRENN_APP_DIR}" BRENN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "qt;${ARG_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()

# brenn_add_fuzz(name SOURCES ... LIBS ... INCLUDES ...): a libFuzzer entry, built only when the compiler
# is clang (the gcc builds run the matching unit tests instead). Parser sources listed in SOURCES are
# compiled in so the fuzzer sees their coverage. Each entry is also a test labelled "fuzz" that runs it
# for BRENN_FUZZ_SECONDS from its seed inputs in tests/fuzz/seeds/<name>; what it finds on the way goes
# to fuzz-corpus/<name> in the build folder, never into the seeds. The target "fuzz" builds them all.
set(BRENN_FUZZ_SECONDS 5 CACHE STRING "How long each libFuzzer entry runs as a test")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_custom_target(fuzz)
endif()
function(brenn_add_fuzz name)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${ARG_INCLUDES})
    target_compile_features(${name} PRIVATE cxx_std_20)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
    add_dependencies(fuzz ${name})
    set_property(GLOBAL APPEND PROPERTY BRENN_FUZZ_SOURCES ${ARG_SOURCES})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name})
        message(FATAL_ERROR "libFuzzer entry ${name} has no seed inputs in tests/fuzz/seeds/${name}")
    endif()
    set(found ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${found})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=${BRENN_FUZZ_SECONDS} -print_final_stats=1 ${found}
        ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name})
    set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
