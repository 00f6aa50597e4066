# SPDX-License-Identifier: GPL-3.0-or-later
# Where the program goes when installed, and the Debian package made from the
# same rules (cmake --install, cpack -G DEB).
set(resources ${PROJECT_SOURCE_DIR}/resources)

# The menu entry and the software-centre description, named by the
# application id and filled with the product's name and version.
set(desktop_entry ${CMAKE_CURRENT_BINARY_DIR}/${QIRELO_APP_ID}.desktop)
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${QIRELO_APP_ID}.metainfo.xml)
# The 方案 file type; Debian's shared-mime-info trigger rebuilds the
# database when the package puts it in place.
set(mime_type ${CMAKE_CURRENT_BINARY_DIR}/${QIRELO_APP_ID}.xml)
configure_file(${resources}/desktop/app.desktop.in ${desktop_entry} @ONLY)
configure_file(${resources}/desktop/app.metainfo.xml.in ${metainfo} @ONLY)
configure_file(${resources}/desktop/app.mime.xml.in ${mime_type} @ONLY)

install(TARGETS Qirelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS qirelo_schedule LIBRARY DESTINATION ${QIRELO_MODULE_DIR} RUNTIME DESTINATION ${QIRELO_MODULE_DIR})
install(TARGETS qirelo_ocr LIBRARY DESTINATION ${QIRELO_MODULE_DIR})
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${mime_type} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size IN LISTS QIRELO_ICON_SIZES)
  install(FILES ${resources}/icons/hicolor/qirelo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QIRELO_APP_ID}.png)
endforeach()
install(FILES ${resources}/icons/qirelo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QIRELO_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qirelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Qirelo软件")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Housing-loan calculator comparing two repayment plans")
set(CPACK_PACKAGE_DESCRIPTION "A desktop mortgage calculator in Chinese: from the price per square metre, the
floor area, the borrowed share and the number of monthly periods it computes
side by side the equal-instalment and the decreasing repayment plan, with
exact, reproducible figures.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Qirelo <maintainers@qirelo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the executable links come from dpkg-shlibdeps; the platform
# plugin and a font with Chinese glyphs are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
# 对账 reads scans with Tesseract's Simplified Chinese data.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tesseract-ocr-chi-sim")
include(CPack)
