#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the built Debian package from the inside:
#   package_check.sh files DEB_DIR        the shipped desktop entry, metainfo and icons
#   package_check.sh starts DEB_DIR PROBE the installed program starts headless and
#                                         shows its main window, which then closes
#   package_check.sh module DEB_DIR CHECK MODULE_DIR
#                                         the installed schedule module loads and
#                                         shows a schedule
#   package_check.sh opens DEB_DIR PROBE  the installed program, given a 方案 file,
#                                         opens it in the schedule window
#   package_check.sh mime DEB_DIR         the 方案 file type, as a desktop sees it
#                                         once the package is in place: the file's
#                                         type, and the program that opens it
# The application id, the product name, the icon sizes and the 方案 file type
# come from the build (QIRELO_APP_ID, QIRELO_PRODUCT_NAME, QIRELO_ICON_SIZES,
# QIRELO_SCENARIO_MIME_TYPE, QIRELO_SCENARIO_SUFFIX).
set -euo pipefail
mode=$1
deb=$(ls "$2"/*.deb | head -n 1)
root=$(mktemp -d)
id=$QIRELO_APP_ID
name=$QIRELO_PRODUCT_NAME

# A small 方案 file, as the program writes one (the Windows installer's
# check opens the same).
write_sample() {
  local file="$1/样例.$QIRELO_SCENARIO_SUFFIX"
  cp "$(dirname "$0")/data/sample.qirelo" "$file"
  echo "$file"
}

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
    grep -qxF "MimeType=$QIRELO_SCENARIO_MIME_TYPE;" "$root/usr/share/applications/$id.desktop"
    grep -q "type=\"$QIRELO_SCENARIO_MIME_TYPE\"" "$root/usr/share/mime/packages/$id.xml"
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
  opens)
    . "$(dirname "$0")/../tools/virtual-display.sh"
    trap 'stop_virtual_display; rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    start_virtual_display "$root"
    export XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/config"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    sample=$(write_sample "$root")
    "$3" --shows "还款明细 — 样例方案" "$root/usr/bin/Qirelo" "$sample"
    ;;
  mime)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    # What the package's triggers do on a real system, here in its own root.
    update-mime-database "$root/usr/share/mime"
    update-desktop-database "$root/usr/share/applications"
    export XDG_DATA_DIRS="$root/usr/share" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config"
    export XDG_CONFIG_DIRS="$root/config" HOME="$root"
    sample=$(write_sample "$root")
    # GLib reads the database as file managers do (xdg-mime asks gio).
    type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$sample")
    [ "$type" = "$QIRELO_SCENARIO_MIME_TYPE" ] || { echo "a 方案 file reads as '$type'" >&2; exit 1; }
    default=$(env -u XDG_CURRENT_DESKTOP xdg-mime query default "$QIRELO_SCENARIO_MIME_TYPE")
    [ "$default" = "$id.desktop" ] || { echo "方案 files open with '$default'" >&2; exit 1; }
    echo "$sample: $type, opened by $default"
    ;;
esac
