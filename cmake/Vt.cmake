# Helpers shared by every folder: one static library per folder, one GoogleTest binary per library.

set(VT_PCH_QT
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QStringList>
  <QtCore/QMap> <QtCore/QHash> <QtCore/QVariant> <QtCore/QDateTime>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>
  <functional> <memory> <string> <vector> <mutex> <atomic>)

# vt_add_library(<target> [DEPS <libs>...] [PRIVATE_DEPS <libs>...])
# Takes every .cpp/.h of the calling folder (not its tests/).
function(vt_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(${target} PRIVATE ${VT_PCH_QT})
endfunction()

# vt_add_tests(<target> [DEPS <libs>...])
# Takes every .cpp of the calling folder's tests/ into one binary run by CTest.
function(vt_add_tests target)
  if(NOT VT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} vt_test_support GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # The Qt printers go into every test source: a source that saw gtest's default printer for
  # QString and one that saw ours would break the one-definition rule.
  target_precompile_headers(${target} PRIVATE ${VT_PCH_QT} <gtest/gtest.h>
                            "${PROJECT_SOURCE_DIR}/tests/support/printers.h")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
