# SPDX-License-Identifier: GPL-3.0-or-later
# The program for Windows: a windowed executable with its icon and version,
# and one folder that holds everything it loads (cmake --install), which the
# installer and the portable zip carry as it is.
set_target_properties(Qirelo PROPERTIES WIN32_EXECUTABLE ON)

# The icon Explorer, the Start menu and the 方案 files show: the window
# icon's pictures in one .ico.
list(TRANSFORM QIRELO_ICON_SIZES REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/resources/icons/hicolor/qirelo-\\1.png"
  OUTPUT_VARIABLE icon_pictures)
set(QIRELO_ICO ${CMAKE_CURRENT_BINARY_DIR}/qirelo.ico)
find_program(PERL perl REQUIRED)
add_custom_command(OUTPUT ${QIRELO_ICO}
  COMMAND ${PERL} ${CMAKE_CURRENT_SOURCE_DIR}/windows/make-ico.pl ${QIRELO_ICO} ${icon_pictures}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/make-ico.pl ${icon_pictures} VERBATIM)
string(REPLACE "." "," QIRELO_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
configure_file(windows/qirelo.rc.in qirelo.rc @ONLY)
target_sources(Qirelo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/qirelo.rc ${QIRELO_ICO})
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/qirelo.rc PROPERTIES OBJECT_DEPENDS ${QIRELO_ICO})

# The program folder: the program, its modules, and the DLLs they load,
# found by walking their imports (system DLLs aside: only Qt's, the
# libraries' and the compiler's runtime are carried; the names are matched
# in lower case).
set(QIRELO_WINDOWS_DIR ${CMAKE_INSTALL_BINDIR})
install(TARGETS Qirelo qirelo_schedule qirelo_ocr
  RUNTIME DESTINATION ${QIRELO_WINDOWS_DIR} LIBRARY DESTINATION ${QIRELO_WINDOWS_DIR})
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND [[${CMAKE_OBJDUMP}]])
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES [[$<TARGET_FILE:Qirelo>]]
    LIBRARIES [[$<TARGET_FILE:qirelo_schedule>]]
    MODULES [[$<TARGET_FILE:qirelo_ocr>]] [[$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>]]
      [[$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>]] [[$<TARGET_FILE:Qt6::QJpegPlugin>]]
    DIRECTORIES ${QIRELO_WINDOWS_DLL_INDEX}
    PRE_INCLUDE_REGEXES [[^qt6.*\\.dll$]] [[^lib.*\\.dll$]] [[^zlib1\\.dll$]]
    PRE_EXCLUDE_REGEXES [[.*]]
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR missing)
  if(missing)
    message(FATAL_ERROR \"DLLs not found: \${missing}\")
  endif()
  # The files themselves, by their own names.
  set(files)
  foreach(dll IN LISTS dlls)
    file(REAL_PATH \${dll} file)
    list(APPEND files \${file})
  endforeach()
  file(INSTALL \${files} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${QIRELO_WINDOWS_DIR}\")
")
# Qt's plugins: the Windows platform and style, JPEG for photos of a bill;
# qt.conf tells Qt they, and its translations, are in the program's folder.
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin
  LIBRARY DESTINATION ${QIRELO_WINDOWS_DIR}/plugins/platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin
  LIBRARY DESTINATION ${QIRELO_WINDOWS_DIR}/plugins/styles)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QJpegPlugin LIBRARY DESTINATION ${QIRELO_WINDOWS_DIR}/plugins/imageformats)
install(FILES windows/qt.conf DESTINATION ${QIRELO_WINDOWS_DIR})
# Qt's own Chinese texts and Tesseract's Simplified Chinese data, from the
# Windows prefix.
install(FILES ${QIRELO_WINDOWS_QT_TRANSLATIONS} DESTINATION ${QIRELO_WINDOWS_DIR}/translations)
install(FILES ${QIRELO_WINDOWS_TESSDATA}/chi_sim.traineddata DESTINATION ${QIRELO_WINDOWS_DIR}/tessdata)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${QIRELO_WINDOWS_DIR})

# The installer's script, with the product's names; makensis runs on the
# installed folder (./build.sh windows).
configure_file(windows/installer.nsi.in ${PROJECT_BINARY_DIR}/installer.nsi @ONLY)
