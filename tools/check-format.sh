#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source differs from what clang-format makes of it, or when
# a source file lacks its licence line. Prints the differences.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
while IFS= read -r file; do
  if ! clang-format --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
    status=1
  fi
done < <(git ls-files '*.cpp' '*.h')

missing=$(git ls-files '*.cpp' '*.h' '*.in' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '*.ui' '*.qrc' \
            '*.style' '.ci/run' | while IFS= read -r file; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$file"
done)
if [ -n "$missing" ]; then
  echo "No SPDX-License-Identifier line at the top of:" >&2
  echo "$missing" >&2
  status=1
fi
exit $status
