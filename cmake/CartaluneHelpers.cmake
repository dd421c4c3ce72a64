# Every source folder is one library whose sources are the .cpp files it
# holds, its sub-folders included; adding a file needs no edit of a build file.
function(cartalune_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# One test executable per source folder, registered with ctest.
# Usage: cartalune_test(NAME <name> DIR <dir> LIBS <libs...>)
function(cartalune_test)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${T_NAME} ${_srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    CARTALUNE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CARTALUNE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    CARTALUNE_PROGRAM_DIR="${CARTALUNE_PROGRAM_DIR}"
    CARTALUNE_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    BUILD_RPATH "${CARTALUNE_PROGRAM_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
