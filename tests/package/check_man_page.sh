#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a program's manual pages and its --help name the same long options.
#
#   check_man_page.sh PROGRAM MAN_DIR
#
# The options in --help: those of the program and of every subcommand whose own --help
# works (a word at the start of an indented line of the program's --help is tried as
# one). The options of a manual page: every --name outside its EXAMPLES, which may show
# other programs. Every page named after the program under MAN_DIR counts, translations
# in subfolders included; each must name every option of --help and no other.
# Exit status: 0 in step, 1 not.
set -uo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 PROGRAM MAN_DIR" >&2
  exit 2
fi
program=$1 man_dir=$2
name=$(basename "$program")
# The window prints its help without a display too.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

long_options() { grep -oE -- '(^|[^A-Za-z0-9-])--[a-z][a-z0-9-]*' | sed 's/^[^-]*//' | sort -u; }

help=$("$program" --help) || { echo "FAIL: $name --help ended with an error"; exit 1; }
all_help=$help
while read -r word; do
  if sub=$("$program" "$word" --help 2>/dev/null); then all_help+=$'\n'$sub; fi
done < <(sed -n 's/^  \([a-z][a-z0-9-]*\)\( .*\)\?$/\1/p' <<<"$help" | sort -u)
from_help=$(long_options <<<"$all_help")
if [[ -z "$from_help" ]]; then
  echo "FAIL: $name --help names no long option"
  exit 1
fi

mapfile -t pages < <(find "$man_dir" -name "$name.1" -o -name "$name.1.in" | sort)
if [[ ${#pages[@]} -eq 0 ]]; then
  echo "FAIL: no manual page $name.1 under $man_dir"
  exit 1
fi

failures=0
for page in "${pages[@]}"; do
  # roff's \- is a dash, \fB... a font change; comments and EXAMPLES do not count.
  from_page=$(sed -e '/^\.\\"/d' -e '/^\.SH "\?EXAMPLES/,/^\.SH/{/^\.SH "\?EXAMPLES/d;/^\.SH/!d}' \
                  -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' "$page" | long_options)
  missing=$(comm -23 <(echo "$from_help") <(echo "$from_page"))
  extra=$(comm -13 <(echo "$from_help") <(echo "$from_page"))
  if [[ -n "$missing" ]]; then
    echo "FAIL: $page lacks what $name --help lists:" $missing
    failures=$((failures + 1))
  fi
  if [[ -n "$extra" ]]; then
    echo "FAIL: $page names what $name --help does not list:" $extra
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "PASS: ${#pages[@]} page(s) of $name and its --help name the same options:" $from_help
