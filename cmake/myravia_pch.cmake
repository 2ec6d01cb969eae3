# Precompiled headers for the Qt-heavy targets. A header is parsed once per
# kind of target and reused: GCC refuses a header compiled for a library
# (-fPIC) in a program (-fPIE), so libraries, Qt test programs and Qt-free test
# programs each have an owner whose header the others take over.
option(MYRAVIA_PCH "Precompile the Qt and GoogleTest headers (GCC only)" ON)
if(MYRAVIA_PCH AND (NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR MYRAVIA_FUZZ))
  # Clang compares every macro of the command line with the header's.
  set(MYRAVIA_PCH OFF)
endif()

set(MYRAVIA_PCH_STD <string> <vector> <memory> <functional> <algorithm> <map> <optional> <filesystem>)
set(MYRAVIA_PCH_QT <QObject> <QString> <QWidget> <QApplication> <QDialog> <QLabel> <QPushButton>
    <QVBoxLayout> <QHBoxLayout> <QPainter> <QImage> <QTimer> <QPointer> <QDir> <QFile> <QUrl>
    <QMessageBox> <QMenu>)

function(_myravia_pch_owner owner kind)
  if(TARGET ${owner})
    return()
  endif()
  set(source "${CMAKE_BINARY_DIR}/pch/${owner}.cpp")
  if(kind STREQUAL "library")
    file(WRITE "${source}.in" "// Holds the shared precompiled header.\n")
    configure_file("${source}.in" "${source}" COPYONLY)
    add_library(${owner} STATIC "${source}")
    target_link_libraries(${owner} PUBLIC Qt6::Widgets)
    target_precompile_headers(${owner} PRIVATE ${MYRAVIA_PCH_STD} ${MYRAVIA_PCH_QT})
  else()
    file(WRITE "${source}.in" "// Holds the shared precompiled header.\nint main() { return 0; }\n")
    configure_file("${source}.in" "${source}" COPYONLY)
    add_executable(${owner} EXCLUDE_FROM_ALL "${source}")
    if(kind STREQUAL "qt_test")
      target_link_libraries(${owner} PRIVATE Qt6::Widgets GTest::gtest)
      target_precompile_headers(${owner} PRIVATE <gtest/gtest.h> ${MYRAVIA_PCH_STD} ${MYRAVIA_PCH_QT})
    else()
      target_link_libraries(${owner} PRIVATE GTest::gtest)
      target_precompile_headers(${owner} PRIVATE <gtest/gtest.h> ${MYRAVIA_PCH_STD})
    endif()
  endif()
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endfunction()

# kind: library (a static library on Qt Widgets), qt_test or test (a test program).
function(myravia_precompile target kind)
  if(NOT MYRAVIA_PCH)
    return()
  endif()
  set(owner myravia_pch_${kind})
  _myravia_pch_owner(${owner} ${kind})
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
