#!/usr/bin/env bash
# Checks the built Debian package from the inside:
#   package_check.sh files DEB_DIR        the shipped desktop entry, metainfo and icons
#   package_check.sh starts DEB_DIR PROBE the installed program starts headless and
#                                         shows its main window, which then closes
set -euo pipefail
mode=$1
deb=$(ls "$2"/*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
id=com.qirelo.MortgageCalculator

case "$mode" in
  files)
    desktop-file-validate "$root/usr/share/applications/$id.desktop"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
    grep -qx 'Name\[zh_CN\]=Qirelo房贷按揭计算器' "$root/usr/share/applications/$id.desktop"
    for size in 16 22 24 32 48 64 128 256; do
      test -s "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
    done
    test -s "$root/usr/share/icons/hicolor/scalable/apps/$id.svg"
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
    dpkg-deb -f "$deb" Depends | grep -q 'fonts-wqy-microhei'
    ;;
  starts)
    export XDG_RUNTIME_DIR="$root/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    xvfb-run -a "$3" --close "Qirelo房贷按揭计算器" "$root/usr/bin/Qirelo"
    ;;
esac
