#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the built Debian package from the inside:
#   package_check.sh files DEB_DIR        the shipped desktop entry, metainfo and icons
#   package_check.sh starts DEB_DIR PROBE the installed program starts headless and
#                                         shows its main window, which then closes
#   package_check.sh module DEB_DIR CHECK MODULE_DIR
#                                         the installed schedule module loads and
#                                         shows a schedule
# The application id, the product name and the icon sizes come from the build
# (QIRELO_APP_ID, QIRELO_PRODUCT_NAME, QIRELO_ICON_SIZES).
set -euo pipefail
mode=$1
deb=$(ls "$2"/*.deb | head -n 1)
root=$(mktemp -d)
id=$QIRELO_APP_ID
name=$QIRELO_PRODUCT_NAME

case "$mode" in
  files)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    # Hints count too: desktop-file-validate prints them but still succeeds.
    hints=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1)
    [ -z "$hints" ] || { echo "$hints" >&2; exit 1; }
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
    grep -qxF "Name[zh_CN]=$name" "$root/usr/share/applications/$id.desktop"
    for size in $QIRELO_ICON_SIZES; do
      test -s "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
    done
    test -s "$root/usr/share/icons/hicolor/scalable/apps/$id.svg"
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
    dpkg-deb -f "$deb" Depends | grep -q 'fonts-wqy-microhei'
    ;;
  starts)
    . "$(dirname "$0")/../tools/virtual-display.sh"
    trap 'stop_virtual_display; rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    start_virtual_display "$root"
    export XDG_RUNTIME_DIR="$root/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    "$3" --close "$name" "$root/usr/bin/Qirelo"
    ;;
  module)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    QT_QPA_PLATFORM=offscreen "$3" "$root/usr/$4"
    ;;
esac
