#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kavlo01.exe under wine (on_desktop.sh gives the display): the window as it opens, read
# and driven from outside by window_driver.exe.
#   window_under_wine.sh WINE_RUN KAVLO01_EXE WINDOW_DRIVER_EXE
set -uo pipefail
wine_run=$1 program=$2 driver=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
drive() { "$wine_run" "$driver" "$@" 2>&1; }
# Runs the driver's steps; a step that does not hold is a failure named by WHAT.
check() { local what=$1 out; shift; out=$(drive "$@") || fail "$what: $out"; }

"$wine_run" "$program" &
window=$!
check "start" wait-window 60

# The window as it opens: title, labels, the menu's states, the panels' initial states.
check "the first state" \
  expect-text Label1 "Konfiguriranje parametrov KAVLO-01" 1 \
  expect-text LabelPort "" 1 \
  expect-text GroupBox_1 "Sistemske nastavitve" 1 \
  expect-text GroupBox_2 "Digitalni vhodi" 1 \
  expect-enabled Edit_GSM1 1 expect-enabled Edit_GSM2 0 \
  expect-checked CheckBox_G1dsf 1 expect-enabled CheckBox_G1dsf 0 \
  expect-checked CheckBox_podv_p_sist_s 1 expect-checked CheckBox_st_zvonenj 1 \
  expect-text ComboBox_st_zvonenj 1 1 expect-text Edit_trajanje_govorne_zveze 1 1 \
  expect-enabled Edit_v1s 0 expect-text ComboBox_v8cr 1s 1 expect-enabled ComboBox_v8cr 0
# Tab reaches the controls that take input, in the panels' order.
order=$(drive tab-order | tr '\n' ' ')
expected="Edit_GSM1 CheckBox_podv_p_sist_s ComboBox_st_zvonenj Edit_pin Edit_dostop CheckBox_st_zvonenj Edit_trajanje_govorne_zveze UpDown1 "
[[ $order == "$expected" ]] || fail "Tab order: $order"

# Izhod ends the program.
check "exit" command Izhod1 expect-gone 10
wait "$window" || fail "kavlo01.exe ended with $?"
exit $((failures > 0))
