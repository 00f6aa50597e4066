#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Succeeds when this kernel runs 32-bit x86 programs (some virtual machines'
# kernels are built without that). Needs gcc with -m32 (g++-multilib).
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'int main() { return 0; }\n' >"$probe/p.c"
gcc -m32 -o "$probe/p" "$probe/p.c" 2>/dev/null && "$probe/p" 2>/dev/null
