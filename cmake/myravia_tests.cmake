# Registers a test program under tests/: its cases are named after the folder
# ("swf.host." for tests/swf/host), every case has a TIMEOUT so that a stalling
# server or an unanswered dialog fails the case instead of holding up the run,
# and programs that need Qt get the offscreen platform and the Qt main().
#
#   myravia_add_test_program(<name>
#     SOURCES <files...>
#     LIBRARIES <targets...>
#     [QT]                         needs a QApplication: Qt main(), offscreen platform
#     [OWN_MAIN]                   the program has its own main()
#     [TIMEOUT <seconds>]          per case, 60 unless given
#     [DISCOVERY_TIMEOUT <seconds>])
function(myravia_add_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "QT;OWN_MAIN" "TIMEOUT;DISCOVERY_TIMEOUT"
                        "SOURCES;LIBRARIES")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  if(NOT ARG_DISCOVERY_TIMEOUT)
    set(ARG_DISCOVERY_TIMEOUT 60)
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "." prefix "${folder}.")

  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  if(ARG_QT)
    if(NOT ARG_OWN_MAIN)
      target_link_libraries(${name} PRIVATE myravia_gtest_qt_main)
    endif()
    myravia_precompile(${name} qt_test)
  else()
    # Their own sources have no classes for moc.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    if(NOT ARG_OWN_MAIN)
      target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
  endif()
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  endif()

  # Programs without a QApplication are the fast ones: "ctest -L fast" runs
  # them, the target myravia_fast_tests builds them (scripts/test.sh --sanitize-fast).
  if(ARG_QT)
    set(label qt)
  else()
    set(label fast)
    if(NOT TARGET myravia_fast_tests)
      add_custom_target(myravia_fast_tests)
    endif()
    add_dependencies(myravia_fast_tests ${name})
  endif()

  # One variable per test only: gtest_discover_tests splits a list value apart.
  set(properties TIMEOUT ${ARG_TIMEOUT} LABELS ${label})
  if(ARG_QT)
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${prefix}" DISCOVERY_TIMEOUT ${ARG_DISCOVERY_TIMEOUT}
    PROPERTIES ${properties})
endfunction()
