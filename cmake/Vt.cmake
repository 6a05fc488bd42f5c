# Helpers shared by every folder: one static library per folder, one GoogleTest binary per library.

# The warnings every target of the project is built with; CI builds with
# CMAKE_COMPILE_WARNING_AS_ERROR=ON, so the tree stays free of them.
add_library(vt_warnings INTERFACE)
target_compile_options(vt_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
# A unity build includes each source into a batch file, so GCC takes a test fixture in a source's
# anonymous namespace for one in a header and warns of its tests' linkage. Clang has no such
# warning and reports the option itself as unknown.
if(CMAKE_UNITY_BUILD)
  target_compile_options(vt_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# Test code is compiled with light optimisation in the optimised builds: it only drives the
# libraries, which keep the build type's full optimisation, and at -O3 the test sources took about
# a third of a fresh build. The tests' precompiled headers are made with the same level, as GCC
# uses a precompiled header only under the options it was made with.
set(VT_TEST_OPTIMISATION $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)

set(VT_PCH_QT
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QStringList>
  <QtCore/QMap> <QtCore/QHash> <QtCore/QVariant> <QtCore/QDateTime>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>
  <functional> <memory> <string> <vector> <mutex> <atomic>)

# What the form and control code of the widget libraries includes nearly everywhere: parsing
# these took a second or two of every such source.
set(VT_PCH_WIDGETS
  <QtCore/QObject> <QtCore/QPointer> <QtCore/QTimer> <QtCore/QRegularExpression>
  <QtGui/QPainter> <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QFontMetrics>
  <QtGui/QImage> <QtGui/QPixmap>
  <QtWidgets/QWidget> <QtWidgets/QApplication> <QtWidgets/QFrame> <QtWidgets/QLayout>
  <QtWidgets/QStyle> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QComboBox>
  <QtWidgets/QPushButton> <QtWidgets/QToolButton> <QtWidgets/QScrollBar> <QtWidgets/QMenu>
  <QtWidgets/QAbstractItemView> <QtWidgets/QHeaderView> <QtWidgets/QDialog>
  <QtWidgets/QMessageBox>)

# Four precompiled headers: for libraries and for test binaries, each without and with Qt Widgets.
# Each is made once by a small target of its own and reused by the others: a header per target
# cost a few hundred megabytes of disk and some seconds of compiling each.
function(vt_pch_owner owner)
  if(TARGET ${owner})
    return()
  endif()
  set(src "${PROJECT_BINARY_DIR}/${owner}.cpp")
  if(NOT EXISTS "${src}")
    file(WRITE "${src}" "// The owner of a shared precompiled header; it has nothing of its own.\n")
  endif()
  add_library(${owner} STATIC "${src}")
  target_link_libraries(${owner} PRIVATE vt_warnings Qt6::Core)
  set(headers ${VT_PCH_QT})
  if(owner MATCHES "_widgets$")
    target_link_libraries(${owner} PRIVATE Qt6::Gui Qt6::Widgets)
    list(APPEND headers ${VT_PCH_WIDGETS})
  endif()
  if(owner MATCHES "^vt_pch_tests")
    target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
    list(APPEND headers <gtest/gtest.h> "${PROJECT_SOURCE_DIR}/tests/support/printers.h")
    target_compile_options(${owner} PRIVATE ${VT_TEST_OPTIMISATION})
  endif()
  target_precompile_headers(${owner} PRIVATE ${headers})
endfunction()

# vt_use_pch(<target> [TESTS])
# Gives a target the shared precompiled header of the libraries, or with TESTS that of the tests;
# a target that links Qt Widgets, itself or through one of our libraries, gets the one with the
# widgets. Call it after the target's links are set.
function(vt_use_pch target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  set(widgets OFF)
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib STREQUAL "Qt6::Widgets")
      set(widgets ON)
    elseif(lib MATCHES "^vt_" AND TARGET ${lib})
      get_target_property(linked ${lib} VT_WIDGETS)
      if(linked)
        set(widgets ON)
      endif()
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY VT_WIDGETS ${widgets})
  set(owner vt_pch)
  if(ARG_TESTS)
    set(owner vt_pch_tests)
    target_compile_options(${target} PRIVATE ${VT_TEST_OPTIMISATION})
  endif()
  if(widgets)
    string(APPEND owner _widgets)
  endif()
  vt_pch_owner(${owner})
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# vt_add_library(<target> [DEPS <libs>...] [PRIVATE_DEPS <libs>...] [SUBDIRS <folders>...])
# Takes every .cpp/.h of the calling folder (not its tests/) and of the SUBDIRS named, a folder
# per concern of a larger library.
function(vt_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SUBDIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(dir IN LISTS ARG_SUBDIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} vt_warnings)
  vt_use_pch(${target})
endfunction()

# vt_add_tests(<target> [DEPS <libs>...] [DIR <folder>] [ONE_TEST])
# Takes every .cpp of the calling folder's tests/ (or of DIR, relative to the calling folder) into
# one binary run by CTest, each test case as a CTest test of its own. With ONE_TEST the whole
# binary is one CTest test, so its cases share what a suite starts once (a spreadsheet office);
# it counts as skipped when a case was skipped.
function(vt_add_tests target)
  if(NOT VT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "ONE_TEST" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} vt_test_support GTest::gtest GTest::gmock
                        vt_warnings)
  # Where the tests' data files are; __FILE__ may be relative to the build (ccache's base_dir).
  target_compile_definitions(${target} PRIVATE VT_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # The Qt printers go into every test source: a source that saw gtest's default printer for
  # QString and one that saw ours would break the one-definition rule.
  vt_use_pch(${target} TESTS)
  if(ARG_ONE_TEST)
    add_test(NAME ${target} COMMAND ${target})
    # All its cases in one process (about 90 s for the office's suite on a quiet machine): the
    # bound leaves room for a loaded one.
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  endif()
endfunction()

# vt_embed_version(<target> PRODUCT_VERSION <text> [FILE_VERSION <text>] [PRODUCT_NAME <text>]
#                  [COMPANY_NAME <text>] [FILE_DESCRIPTION <text>] [INTERNAL_NAME <text>]
#                  [ORIGINAL_FILENAME <text>] [LANGUAGE <8 hex digits>])
# Gives an executable the version resource a Windows build carries in .rsrc: after each link,
# vt_vsversion writes the VS_VERSIONINFO block and objcopy puts it into the file's ".vtversion"
# section, a non-loaded section that stripping keeps and platform/win's reader finds.
# FILE_VERSION defaults to PRODUCT_VERSION, INTERNAL_NAME to the target's name and
# ORIGINAL_FILENAME to its file name.
function(vt_embed_version target)
  set(keys PRODUCT_VERSION FILE_VERSION PRODUCT_NAME COMPANY_NAME FILE_DESCRIPTION INTERNAL_NAME
           ORIGINAL_FILENAME LANGUAGE)
  cmake_parse_arguments(ARG "" "${keys}" "" ${ARGN})
  if(NOT ARG_PRODUCT_VERSION)
    message(FATAL_ERROR "vt_embed_version(${target}): PRODUCT_VERSION is required")
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "vt_embed_version(${target}): objcopy (binutils) was not found")
  endif()
  if(NOT ARG_FILE_VERSION)
    set(ARG_FILE_VERSION "${ARG_PRODUCT_VERSION}")
  endif()
  if(NOT ARG_INTERNAL_NAME)
    set(ARG_INTERNAL_NAME "${target}")
  endif()
  if(NOT ARG_ORIGINAL_FILENAME)
    set(ARG_ORIGINAL_FILENAME "$<TARGET_FILE_NAME:${target}>")
  endif()

  set(args)
  foreach(pair IN ITEMS CompanyName:COMPANY_NAME FileDescription:FILE_DESCRIPTION
                        FileVersion:FILE_VERSION InternalName:INTERNAL_NAME
                        OriginalFilename:ORIGINAL_FILENAME ProductName:PRODUCT_NAME
                        ProductVersion:PRODUCT_VERSION)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 key)
    if(DEFINED ARG_${key} AND NOT "${ARG_${key}}" STREQUAL "")
      list(APPEND args --set "${name}=${ARG_${key}}")
    endif()
  endforeach()
  if(ARG_LANGUAGE)
    list(APPEND args --lang "${ARG_LANGUAGE}")
  endif()

  set(block "${CMAKE_CURRENT_BINARY_DIR}/${target}.vtversion")
  add_dependencies(${target} vt_vsversion)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND vt_vsversion --out "${block}" ${args}
    COMMAND "${CMAKE_OBJCOPY}" --remove-section .vtversion --add-section ".vtversion=${block}"
            --set-section-flags .vtversion=noload,readonly "$<TARGET_FILE:${target}>"
    COMMENT "Embedding version ${ARG_PRODUCT_VERSION} into ${target}"
    VERBATIM)
endfunction()

# vt_rtti_link(<target> <id>...)
# Keeps the class registry's blocks VT_RTTI_REGISTRATION(<id>) of a library in every program that
# links it: a block in a file of its own is referenced by nothing, so a static library would drop it.
function(vt_rtti_link target)
  foreach(id IN LISTS ARGN)
    target_link_options(${target} INTERFACE "LINKER:--undefined=vt_rtti_link_${id}")
  endforeach()
endfunction()
