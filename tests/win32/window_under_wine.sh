#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kavlo01.exe under wine (on_desktop.sh gives the display, with_modules.sh a simulated
# module on COM1), read and driven from outside by window_driver.exe and typed into with
# real key events (xdotool): the window as it opens, the search, typing, a write with its
# read-back, a read, saving and opening a file whose name and message have č, the port
# dialog, and the guard's question at exit.
#   window_under_wine.sh WINE_RUN KAVLO01_EXE WINDOW_DRIVER_EXE WORK_DIR
set -uo pipefail
wine_run=$1 program=$2 driver=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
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
# The client area's pixels at the display's 96 DPI.
size=$(drive client-size)
[[ $size == 723x549 ]] || fail "the client area at 96 DPI: $size"
# Tab reaches the controls that take input, in the panels' order.
order=$(drive tab-order | tr '\n' ' ')
expected="Edit_GSM1 CheckBox_podv_p_sist_s ComboBox_st_zvonenj Edit_pin Edit_dostop CheckBox_st_zvonenj Edit_trajanje_govorne_zveze UpDown1 "
[[ $order == "$expected" ]] || fail "Tab order: $order"

# Typing: the pointer clicks into the box, one key warms XTEST up, then 60 ms a key (at
# 12 ms wine lost a character of some strings that are not ASCII).
type_into() { # NAME TEXT
  local point
  point=$(drive point "$1") || { fail "no point of $1: $point"; return; }
  # shellcheck disable=SC2086  # "x y"
  xdotool mousemove $point click 1
  xdotool key --delay 60 End
  xdotool type --delay 60 "$2"
}

check "search" command PoisciKAVLO011 expect-text LabelPort "iščem KAVLO-01 ..." 2 \
  expect-text LabelPort "KAVLO-01 je priključen na COM1" 20 \
  expect-text Label1 "Konfiguriranje parametrov KAVLO-01 v2.3" 10

type_into Edit_GSM1 38641123456
check "GSM number 1 typed" expect-text Edit_GSM1 38641123456 5 expect-enabled Edit_GSM2 1 expect-enabled Edit_v1s 1
type_into Edit_v1s "Vlom v učilnico, šola"
check "message 1 typed, c and s for č and š" expect-text Edit_v1s "Vlom v ucilnico, sola" 5
# The codes show their digits only while being edited.
check "codes hidden at start" expect-masked Edit_pin 1 expect-masked Edit_dostop 1
type_into Edit_pin 1234
check "the PIN shown while edited" expect-masked Edit_pin 0
type_into Edit_dostop 5678
check "codes typed" expect-text Edit_pin 1234 5 expect-text Edit_dostop 5678 5 \
  expect-masked Edit_pin 1 expect-masked Edit_dostop 0

# The write: the window answers the desktop's ping during the paced upload; the read-back
# asks the guard's question first (No), then tells the outcome.
check "write" command PrenospodatkovvKAVLO011
for _ in 1 2 3; do
  out=$(drive ping 1000) || fail "during the upload: $out"
  sleep 0.5
done
out=$(drive dialog "*" 20) || fail "write: no question: $out"
[[ $out == *"Konfiguracija ni shranjena."* ]] || fail "write: the guard's question: $out"
check "write: not saved" press No
out=$(drive dialog "*" 20) || fail "write: no outcome: $out"
[[ $out == *"Parametri so bili uspešno vpisani v KAVLO-01!"* ]] || fail "write: the outcome: $out"
check "write: OK" press OK
[[ -s ${KAVLO_SIM_STATE_COM1#Z:}/stored.bin ]] ||
  fail "the module stored no block"

# Saved under a name with č, and opened again after New.
check "save" command Shranikonfiguracijo1 dialog "*" 10 dialog-name "Z:${work//\//\\}\\učilnica" press Save \
  expect-title "Konfigurator KAVLO-01 - [učilnica.kavlo]" 10
[[ $(stat -c %s "$work/učilnica.kavlo" 2>/dev/null) == 256 ]] || fail "save: no 256-byte učilnica.kavlo in $work"
check "new" command Novakonfiguracija1 expect-text Edit_v1s "" 5 expect-text Edit_GSM1 "" 5
check "open" command Odprikonfiguracijo1 dialog "*" 10 dialog-name "Z:${work//\//\\}\\učilnica.kavlo" press Open \
  expect-text Edit_v1s "Vlom v ucilnico, sola" 10 expect-text Edit_GSM1 38641123456 5 \
  expect-title "Konfigurator KAVLO-01 - [učilnica.kavlo]" 5

# Read from the module: the panels are the module's.
check "new before read" command Novakonfiguracija1 expect-text Edit_GSM1 "" 5
check "read" command PrenospodatkovizKAVLO011 expect-text Edit_GSM1 38641123456 20 \
  expect-text Edit_v1s "Vlom v ucilnico, sola" 5

# The port dialog lists COM1, the module's port.
out=$(drive command RonodoloiCOMport1 dialog "Select Serial Port" 20) || fail "port dialog: $out"
check "port dialog's port" text radioCom
check "port dialog: cancel" press Cancel

# The guard at exit: Cancel keeps the window, No ends it.
type_into Edit_v2s x
check "exit, cancelled" command Izhod1 dialog "*" 10 press Cancel wait-window 1
check "exit" command Izhod1 dialog "*" 10 press No expect-gone 10
wait "$window" || fail "kavlo01.exe ended with $?"
exit $((failures > 0))
