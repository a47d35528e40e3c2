# GoogleTest for both targets, and one helper that adds a test program.
include(GoogleTest)

if(WIN32)
  # Windows programs run under Wine through a wrapper that brings up one Xvfb and one
  # wineserver per build folder on first use (see scripts/wine-env.sh).
  set(ZEV_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
  set(ZEV_WINEARCH ${ZEV_EDITION})
  configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                 WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()

# An installed GoogleTest first (the machine's own, or one that CMAKE_PREFIX_PATH names); the
# cross builds find none for their target and build it from Debian's sources instead.
find_package(GTest QUIET)
set(ZEV_GTEST_FROM "installed package ${GTest_DIR}")
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gtest_main)
  set(ZEV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${ZEV_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest: no installed package and no sources in ${ZEV_GTEST_SOURCE}"
                        " (set GTest_DIR or ZEV_GTEST_SOURCE)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${ZEV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(ZEV_GTEST_FROM "built from ${ZEV_GTEST_SOURCE}")
endif()
message(STATUS "GoogleTest: ${ZEV_GTEST_FROM}")

# zev_add_test(NAME name SOURCES ... [LIBS ...] [SERIAL])
# Builds one GoogleTest program and registers its cases with ctest. On Windows every case
# runs under Wine and needs the shared Wine environment. SERIAL cases run alone: they need
# the foreground, which test programs running side by side would take from them.
function(zev_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  zev_target_options(${T_NAME})
  if(WIN32)
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120 LABELS wine ${serial})
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 LABELS native ${serial})
  endif()
endfunction()

if(WIN32)
  add_test(NAME wine.start COMMAND ${CMAKE_COMMAND} -E env ZEV_WINEARCH=${ZEV_WINEARCH}
                                   bash ${PROJECT_SOURCE_DIR}/scripts/wine-env.sh start ${ZEV_WINE_STATE})
  add_test(NAME wine.stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-env.sh stop ${ZEV_WINE_STATE})
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
endif()
