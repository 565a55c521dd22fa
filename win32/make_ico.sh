#!/bin/sh
# SPDX-License-Identifier: MIT
# Packs PNG pictures into one Windows icon file (each image stored as PNG, which Windows
# Vista and later read):   make_ico.sh OUT.ico PICTURE.png...
# Each picture's size is read from its PNG header; the same pictures give the same bytes.
set -eu
out=$1
shift
# Little-endian numbers as bytes.
u16() { printf "$(printf '\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
u32() { u16 $(($1 & 65535)); u16 $(($1 >> 16 & 65535)); }
# A big-endian 32-bit number of the PNG header at byte offset $2.
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
{
  u16 0; u16 1; u16 $#
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    width=$(be32 "$png" 16)
    height=$(be32 "$png" 20)
    size=$(wc -c <"$png")
    # 256 and more is written as 0.
    printf "$(printf '\\%03o\\%03o' $((width & 255)) $((height & 255)))"
    u16 0; u16 1; u16 32; u32 "$size"; u32 "$offset"
    offset=$((offset + size))
  done
  cat "$@"
} >"$out"
