#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# layers_check.sh CALC_DIR MODULE=USED… : every include of calc/ by a module
# names itself or a module below it (USED, and what those use in turn), and
# no file of calc/ includes Qt.
set -euo pipefail
calc_dir=$1
shift
declare -A uses
for arg in "$@"; do
  uses[${arg%%=*}]=${arg#*=}
done

# below MODULE: the modules MODULE may include, itself included.
below() {
  local out=$1 next
  for next in ${uses[$1]//,/ }; do
    out="$out $(below "$next")"
  done
  echo "$out"
}

status=0
for module in "${!uses[@]}"; do
  allowed=" $(below "$module") "
  while IFS=: read -r file _ included; do
    target=${included#*\"calc/}
    target=${target%%/*}
    if [[ $allowed != *" $target "* ]]; then
      echo "${file#"$calc_dir"/} reaches ${target}: $included" >&2
      status=1
    fi
  done < <(grep -Hn '#include "calc/' "$calc_dir/$module"/* || true)
done
if grep -rln '#include <Q' "$calc_dir"; then
  echo "calc/ includes Qt" >&2
  status=1
fi
exit $status
