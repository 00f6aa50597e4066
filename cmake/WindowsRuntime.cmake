# SPDX-License-Identifier: GPL-3.0-or-later
# Where the DLLs the Windows program loads are on this machine: Qt's and the
# readers' (one prefix), and the compiler's runtime. The package copies them
# from there; the tests under Wine find them there.
set(QIRELO_WINDOWS_DLL_DIRS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(dir ${path} DIRECTORY)
  get_filename_component(dir ${dir} REALPATH)
  list(APPEND QIRELO_WINDOWS_DLL_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES QIRELO_WINDOWS_DLL_DIRS)
# CMake looks up a Windows program's imports by their names in lower case,
# which on this machine's file system finds no Qt6Core.dll: an index of
# those DLLs by that name, links to the files themselves.
set(QIRELO_WINDOWS_DLL_INDEX ${PROJECT_BINARY_DIR}/windows-dlls)
file(REMOVE_RECURSE ${QIRELO_WINDOWS_DLL_INDEX})
file(MAKE_DIRECTORY ${QIRELO_WINDOWS_DLL_INDEX})
foreach(dir IN LISTS QIRELO_WINDOWS_DLL_DIRS)
  file(GLOB dlls ${dir}/*.dll)
  foreach(dll IN LISTS dlls)
    get_filename_component(name ${dll} NAME)
    string(TOLOWER ${name} name)
    file(CREATE_LINK ${dll} ${QIRELO_WINDOWS_DLL_INDEX}/${name} SYMBOLIC)
  endforeach()
endforeach()
# Qt's Chinese texts and Tesseract's data, put in the prefix beside them.
set(QIRELO_WINDOWS_QT_TRANSLATIONS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_zh_CN.qm)
set(QIRELO_WINDOWS_TESSDATA ${QT6_INSTALL_PREFIX}/share/tessdata)

# The tests run under Wine through a script (the search path's semicolons
# cannot stand in CMake's list of the emulator's arguments): those folders
# as Wine's search path, drive Z: being the machine's root; Tesseract's data
# from the prefix; Qt's offscreen platform, which on Windows reads its fonts
# from a folder, given the Chinese font the Linux runs see (Wine keeps the
# host's QT_ variables from Windows programs and passes WINEQT_ ones on as
# QT_); and a UTF-8 locale, not Chinese, as Wine maps file names through it.
set(QIRELO_TEST_FONT_DIR /usr/share/fonts/truetype/wqy CACHE PATH "Fonts for the window tests under Wine")
list(TRANSFORM QIRELO_WINDOWS_DLL_DIRS PREPEND "Z:" OUTPUT_VARIABLE wine_dirs)
list(JOIN wine_dirs ";" wine_path)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/wine-run CONTENT "#!/bin/sh
export WINEPATH='${wine_path}' TESSDATA_PREFIX='${QIRELO_WINDOWS_TESSDATA}'
export WINEQT_QPA_FONTDIR='${QIRELO_TEST_FONT_DIR}' LANG=C.UTF-8 LC_ALL=C.UTF-8
exec wine \"$@\"
")
file(CHMOD ${PROJECT_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
