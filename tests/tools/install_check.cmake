# Installs the build into a scratch folder with a prefix given only at install
# time and checks what the desktop entry and the programs' places say.
# Run as: cmake -DBUILD_DIR=<build> -DOUT=<scratch folder> -P install_check.cmake
file(REMOVE_RECURSE "${OUT}")
set(prefix "${OUT}/opt/myravia test")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(program mvplayer kestrine sweepo)
  if(NOT EXISTS "${prefix}/bin/${program}")
    message(FATAL_ERROR "${program} is not installed in ${prefix}/bin")
  endif()
endforeach()
set(entry "${prefix}/share/applications/myravia.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${prefix}/bin/mvplayer\" /Play %f")
  message(FATAL_ERROR "the desktop entry says ${exec}")
endif()
file(REMOVE_RECURSE "${OUT}")
