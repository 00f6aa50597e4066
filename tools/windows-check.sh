#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer tried under Wine, in the run's Wine prefix:
#   windows-check.sh INSTALLER WINDOW_PROBE
# installs it silently; checks the program folder, the Start menu entry and
# the 方案 file type; opens a 方案 file as a double-click does (through the
# file type) on a virtual display and waits for its schedule window; then
# uninstalls and checks that nothing of it is left.
set -euo pipefail
installer=$1
probe=$2
: "${WINEPREFIX:?a Wine prefix}"
. "$(dirname "$0")/virtual-display.sh"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; stop_virtual_display; rm -rf "$work"' EXIT
fail() {
  echo "windows-check: $*" >&2
  exit 1
}

# Wine's desktop process is started on the display the programs will show
# on: the one running now knows none.
start_virtual_display "$work"
wineserver -k 2>/dev/null || true
wine "$installer" /S
folder="$WINEPREFIX/drive_c/Program Files/Qirelo"
for f in Qirelo.exe qirelo_schedule.dll qirelo_ocr.dll uninstall.exe qt.conf plugins/platforms/qwindows.dll \
  translations/qtbase_zh_CN.qm tessdata/chi_sim.traineddata; do
  [ -f "$folder/$f" ] || fail "not installed: $f"
done
entry=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/*' -name '*.lnk' | head -1)
[ -n "$entry" ] || fail "no Start menu entry"
command=$(wine reg query 'HKLM\Software\Classes\Qirelo.Scenario\shell\open\command' /ve 2>/dev/null | tr -d '\r')
case "$command" in
  *'Program Files\Qirelo\Qirelo.exe" "%1"'*) ;;
  *) fail "方案 files do not open the program: $command" ;;
esac
echo "installed: $(cd "$folder" && find . -type f | wc -l) files, $(du -sh "$folder" | cut -f1); ${entry##*/}"

# A double-click: the shell opens the file by its type.
sample="$work/样例.qirelo"
cp "$(dirname "$0")/../tests/data/sample.qirelo" "$sample"
"$probe" --shows "还款明细 — 样例方案" wine start /wait /unix "$sample" || fail "a 方案 file opened no schedule window"
wineserver -k 2>/dev/null || true
echo "a 方案 file opened as by a double-click: its schedule window shows"

wine "$folder/uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once.
for _ in $(seq 120); do
  [ -e "$folder" ] || break
  sleep 0.5
done
[ ! -e "$folder" ] || fail "left after uninstalling: $(cd "$folder" && find . | head)"
[ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/*' -name '*.lnk')" ] || fail "Start menu entry left"
if wine reg query 'HKLM\Software\Classes\Qirelo.Scenario' >/dev/null 2>&1; then
  fail "the 方案 file type is left"
fi
echo "uninstalled: nothing left"
