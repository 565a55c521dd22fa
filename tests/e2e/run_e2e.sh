#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end run of Konfigurator KAVLO-01 under a virtual X server.
#
#   run_e2e.sh KAVLO01 KAVLO01_SIM BLOCK_CHECK OUT_DIR
#
# Starts Xvfb, the simulated module and the real program, and drives the program with
# real key presses only (xdotool over XTEST): open and cancel the port picker, search for
# the module, edit a few fields, save, write with verification, New, save, read, save. Then checks what the module
# received and the bytes of the saved files. OUT_DIR receives e2e-final.png, or on a
# failure e2e-failure.png and the logs in e2e-failure-logs/.
#
# There is no window manager: the script gives the focus to each window itself (a
# window manager would hand it back to the main window when a dialog closes).
# Exit status: 0 passed, 1 failed, 77 tools missing.
set -uo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: $0 KAVLO01 KAVLO01_SIM BLOCK_CHECK OUT_DIR" >&2
  exit 2
fi
script_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
app_bin=$(realpath "$1") sim_bin=$(realpath "$2") check_bin=$(realpath "$3") out_dir=$(realpath -m "$4")

for tool in Xvfb xdotool xclip xprop xwininfo import convert timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

mkdir -p "$out_dir"
rm -rf "$out_dir/e2e-failure.png" "$out_dir/e2e-failure-logs" "$out_dir/e2e-final.png"
work=$(mktemp -d "${TMPDIR:-/tmp}/kavlo-e2e.XXXXXX")
files=$work/files
state=$work/state
mkdir -p "$files" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

xvfb_pid="" sim_pid="" app_pid=""
# Microseconds since the epoch, whatever the locale's decimal mark.
now_us() { echo "${EPOCHREALTIME//[.,]/}"; }
start_us=$(now_us)
main_window=""

say() {
  local ms=$((($(now_us) - start_us) / 1000))
  printf '[%4d.%03d s] %s\n' $((ms / 1000)) $((ms % 1000)) "$*" >&2
}

stop_process() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    running "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop_process "$app_pid"
  stop_process "$sim_pid"
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 1' INT TERM

fail() {
  say "FAIL: $*"
  if [[ -n "${DISPLAY:-}" ]]; then
    timeout 20 import -window root "$out_dir/e2e-failure.png" 2>/dev/null &&
      say "screenshot: $out_dir/e2e-failure.png"
  fi
  mkdir -p "$out_dir/e2e-failure-logs"
  cp -r "$work"/*.log "$work"/*.out "$work"/*.err "$state" "$files" "$out_dir/e2e-failure-logs/" 2>/dev/null
  say "logs: $out_dir/e2e-failure-logs"
  for log in "$work/app.log" "$work/sim.err"; do
    if [[ -s "$log" ]]; then
      echo "---- tail of $(basename "$log")"
      tail -n 20 "$log"
    fi
  done
  exit 1
}

# A child that has ended stays a zombie until waited for; kill -0 still finds it.
running() {
  local fields
  fields=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  fields=${fields##*) }
  [[ "${fields%% *}" != Z ]]
}
gone() { ! running "$1"; }

# Polls "$@" every 50 ms until it succeeds; fails after the bound. Also fails at once when
# the program, the module or the X server has ended.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  poll_for "$what" "$seconds" "$@" || fail "timed out after ${seconds}s waiting for: $what"
}

# The same, but returns 1 when the bound passes.
poll_for() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$(($(now_us) + seconds * 1000000))
  while ! "$@" >/dev/null; do
    if [[ -n "$app_pid" ]] && ! running "$app_pid"; then
      fail "the program ended while waiting for: $what"
    fi
    if [[ -n "$xvfb_pid" ]] && ! running "$xvfb_pid"; then
      fail "Xvfb ended while waiting for: $what ($(tail -n 3 "$work/xvfb.log" | tr '\n' ' '))"
    fi
    if [[ -n "$sim_pid" ]] && ! running "$sim_pid"; then
      fail "the simulated module ended while waiting for: $what"
    fi
    (($(now_us) <= deadline)) || return 1
    sleep 0.05
  done
}

xd() { timeout 15 xdotool "$@"; }

# ------------------------------------------------------------------- window queries

# Top-level windows of the program that are mapped, by title (an extended regex).
program_windows() { xd search --onlyvisible --name "$1" 2>/dev/null; }

is_dialog() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; }
is_popup() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }

# Message boxes carry the application's title, which always begins with the program's name.
message_box() {
  local w
  for w in $(program_windows '^Konfigurator KAVLO-01'); do
    [[ "$w" != "$main_window" ]] && is_dialog "$w" && { echo "$w"; return 0; }
  done
  return 1
}
has_message_box() { message_box >/dev/null; }
no_message_box() { ! has_message_box; }

# A menu is an override-redirect window; it may carry no title at all.
menu_open() {
  local w
  for w in $(program_windows ''); do
    [[ "$w" != "$main_window" ]] && is_popup "$w" && return 0
  done
  return 1
}
menu_closed() { ! menu_open; }
menu_or_box() { menu_open || has_message_box; }

# The port picker's caption is its own, without the program's name after it.
port_dialog() { program_windows '^Select Serial Port$' | head -n1 | grep .; }
no_port_dialog() { ! program_windows '^Select Serial Port' | grep -q .; }

save_dialog() { program_windows '^Shrani konfiguracijsko datoteko' | head -n1 | grep .; }
no_save_dialog() { ! save_dialog >/dev/null; }

title_is() { [[ "$(xd getwindowname "$main_window" 2>/dev/null)" == "$1" ]]; }
title_or_box() { title_is "$1" || has_message_box; }

# Waits for the caption to become $1 after $2; a message box instead fails the run.
expect_title() {
  wait_for "the caption '$1' after $2" 15 title_or_box "$1"
  if has_message_box; then fail "$2 showed a message box"; fi
}

count_in_log() { grep -c -x "[0-9]* $1" "$state/commands.log" 2>/dev/null || true; }
logged_times() { (($(count_in_log "$1") >= $2)); }

# ------------------------------------------------------------------- input

focus() { xd windowfocus --sync "$1" || fail "cannot give the focus to window $1"; }

# Opens a menu with Alt and its accelerator, then chooses an item by its accelerator.
choose() {
  local menu_key=$1 item_key=$2 what=$3
  say "menu: $what"
  focus "$main_window"
  xd key "alt+$menu_key"
  wait_for "the menu to open on alt+$menu_key" 10 menu_or_box
  if has_message_box; then fail "a message box is open where $what was to be chosen"; fi
  xd key "$item_key"
  wait_for "the menu to close after choosing $what (is the item disabled?)" 10 menu_closed
}

# Answers the message box with Return; returns its window id in $box.
box=""
take_message_box() {
  wait_for "$1" "$2" has_message_box
  box=$(message_box)
}
close_message_box() {
  focus "$box"
  xd key Return
  wait_for "the message box to close" 10 no_message_box
}

# The message box's icon tells information (blue) from error (red): counts the strongly
# blue and strongly red pixels in the icon's corner of a picture of the box (the button
# row below has blue in its icon). Sets $box_colour.
box_colour=""
classify_box() {
  local picture=$1 icon=$work/icon.png red blue
  timeout 20 import -window "$box" "$picture" || fail "cannot take a picture of the message box"
  convert "$picture" -crop 25%x66%+0+0 +repage "$icon"
  red=$(convert "$icon" -fx 'r>0.6 && g<0.35 && b<0.35' -format '%[fx:round(mean*w*h)]' info:)
  blue=$(convert "$icon" -fx 'b>0.6 && r<0.35 && g<0.6' -format '%[fx:round(mean*w*h)]' info:)
  say "message box: $red red and $blue blue pixels"
  if ((red > 20 && red > 4 * blue)); then box_colour=red
  elif ((blue > 20 && blue > 4 * red)); then box_colour=blue
  else box_colour=unknown
  fi
}

# Saves through "Datoteka > Shrani konfiguracijo": the file name goes into the dialog's
# name box, full path typed out.
save_as() {
  local name=$1
  choose d s "Datoteka > Shrani konfiguracijo ($name)"
  wait_for "the save dialog" 15 save_dialog
  local dialog
  dialog=$(save_dialog)
  focus "$dialog"
  xd key ctrl+a
  xd type --delay 20 "$files/$name"
  xd key Return
  wait_for "the save dialog to close" 15 no_save_dialog
  expect_title "Konfigurator KAVLO-01 - [$name.kavlo]" "saving $name"
  [[ -f "$files/$name.kavlo" ]] || fail "$files/$name.kavlo was not written"
}

# Puts TEXT into the box that has the focus and reads the box back through the clipboard
# (select all, copy) until it holds EXPECTED, the text after the box's filter. ASCII is
# typed with real key presses. Other characters have no key in the keymap: xdotool would
# map a spare key for each, which the program may read before or after the map changes
# on a loaded machine, so such text is pasted instead, through the X clipboard and
# Ctrl+V, and goes through the box's filter as a paste does.
type_checked() {
  local text=$1 expected=$2 attempt
  for attempt in 1 2 3; do
    xd key ctrl+a
    if [[ -n $(printf '%s' "$text" | LC_ALL=C tr -d '\000-\177') ]]; then
      printf '%s' "$text" | timeout 5 xclip -i -selection clipboard -t UTF8_STRING
      xd key ctrl+v
    else
      xd type --delay 25 "$text"
    fi
    xd key ctrl+a ctrl+c
    if poll_for "the box to read '$expected'" 5 clipboard_is "$expected"; then
      ((attempt == 1)) || say "'$text' put in at attempt $attempt"
      return 0
    fi
    say "the box holds '$(clipboard)' after '$text': again"
  done
  fail "putting '$text' in never gave '$expected'"
}
clipboard() { timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }
clipboard_is() { [[ "$(clipboard)" == "$1" ]]; }

hex_at() { od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# ------------------------------------------------------------------- start-up

say "starting Xvfb"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "Xvfb to report its display" 20 grep -qs '^[0-9]' "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export LC_ALL=C.UTF-8   # xdotool type reads its text as UTF-8
say "display $DISPLAY"

say "starting the simulated module"
"$sim_bin" --state-dir "$state" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
wait_for "the module's PTY line" 10 grep -qs '^PTY ' "$work/sim.out"
pty=$(sed -n 's/^PTY //p' "$work/sim.out" | head -n1)
say "module on $pty"

say "starting the program"
app_env=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
  QT_QPA_PLATFORM=xcb KAVLO01_PORTS="$pty")
# Under AddressSanitizer: libxkbcommon-x11 (Qt's X keyboard) calls strndup on key names
# that have no terminator, which is legal; strict_string_checks would report it as an
# overflow, so it is turned off for the program (a later option wins).
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  app_env+=(ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0")
fi
# LeakSanitizer takes one suppressions file: the project's and the X ones together.
if [[ -n "${LSAN_OPTIONS:-}" ]]; then
  project_supp=$(sed -n 's/.*suppressions=\([^:]*\).*/\1/p' <<<"$LSAN_OPTIONS")
  cat ${project_supp:+"$project_supp"} "$script_dir/lsan_x11.supp" >"$work/lsan.supp"
  app_env+=(LSAN_OPTIONS="$LSAN_OPTIONS:suppressions=$work/lsan.supp")
fi
(cd "$work" && exec env "${app_env[@]}" "$app_bin") >"$work/app.log" 2>&1 &
app_pid=$!
wait_for "the main window" 60 program_windows '^Konfigurator KAVLO-01$'
main_window=$(program_windows '^Konfigurator KAVLO-01$' | head -n1)
say "main window $main_window"
xd mousemove 0 0   # away from the window: no tooltips over the controls

# ------------------------------------------------------------------- port picker

choose k r "Konfiguracija > Ročno določi COM port"
wait_for "the port dialog captioned 'Select Serial Port' alone" 15 port_dialog
focus "$(port_dialog)"
xd key Escape
wait_for "the port dialog to close" 10 no_port_dialog
say "port dialog cancelled"

# ------------------------------------------------------------------- search

choose k p "Konfiguracija > Poišči KAVLO-01"
wait_for "LDPEE at the module" 30 logged_times LDPEE 1
wait_for "VER? at the module after the search" 30 logged_times 'VER?' 1
say "module found, version asked"

# ------------------------------------------------------------------- edits

# The window opens with the focus in GSM number 1. Tab order: GSM 1, its system box,
# GSM 2, the duplicate box, the ring count, PIN, access code, the listen-in box, the
# duration and its spinner, then message 1 and its recipient boxes.
focus "$main_window"
say "typing GSM number 1, PIN, access code, message 1 and its recipient GSM1"
type_checked '+386 41 123 456' 38641123456
xd key Tab Tab Tab Tab Tab
type_checked '1234' 1234
xd key Tab
type_checked '98 76' 9876
xd key Tab Tab Tab Tab
type_checked 'Vlom v učilnico, šola' 'Vlom v ucilnico, sola'   # the box writes c and s
xd key Tab space
# Back to the message box: menus are then opened with the focus in an edit box.
xd key shift+Tab

# ------------------------------------------------------------------- save

save_as konfiguracija
saved=$files/konfiguracija.kavlo
say "saved $saved"

# ------------------------------------------------------------------- write

getpar_before=$(count_in_log GETPAR)
choose k v "Konfiguracija > Vpis podatkov v KAVLO-01"
wait_for "STOREPAR at the module" 15 logged_times STOREPAR 1
take_message_box "the result of the write" 90
if (($(count_in_log GETPAR) != getpar_before + 1)); then
  fail "a message box came before the read-back GETPAR (the save question after a save?)"
fi
classify_box "$out_dir/e2e-write-result.png"
[[ "$box_colour" == blue ]] || fail "the write's result box is not the information box (icon: $box_colour)"
close_message_box
say "write verified"

[[ -f "$state/stored.bin" ]] || fail "the module stored no block"
"$check_bin" compare "$saved" "$state/stored.bin" ||
  fail "the module's block differs from the saved configuration"

# ------------------------------------------------------------------- New, save

choose d n "Datoteka > Nova konfiguracija"
expect_title "Konfigurator KAVLO-01" "New (the configuration was saved)"
save_as nova

# ------------------------------------------------------------------- read, save

getpar_before=$(count_in_log GETPAR)
choose k b "Konfiguracija > Branje podatkov iz KAVLO-01"
wait_for "GETPAR at the module" 15 logged_times GETPAR $((getpar_before + 1))
expect_title "Konfigurator KAVLO-01" "the read"
save_as prebrano

# ------------------------------------------------------------------- checks

failures=0
check() {
  local what=$1 expected=$2 actual=$3
  if [[ "$expected" == "$actual" ]]; then
    say "ok: $what"
  else
    say "WRONG: $what: expected '$expected', got '$actual'"
    failures=$((failures + 1))
  fi
}
field() {
  local decoded
  decoded=$("$check_bin" show "$1" "$2") || { echo "<cannot decode $1>"; return; }
  awk -v name="$3=" 'index($0, name) == 1 { print substr($0, length(name) + 1) }' <<<"$decoded"
}

check "saved file size" 256 "$(stat -c %s "$saved")"
check "GSM number 1 field at offset 8" "0b 83 46 11 32 54 f6 00" "$(hex_at "$saved" 8 8)"
check "message 1 length byte" 15 "$(hex_at "$saved" 48 1)"
check "message 1 recipients (GSM1)" 08 "$(hex_at "$saved" 49 1)"
check "message 1 text, c and s for č and š" "Vlom v ucilnico, sola " "$(dd if="$saved" bs=1 skip=50 count=22 2>/dev/null)"
check "PIN and access code as the module got them" "1234 9876" \
  "$(dd if="$state/stored.bin" bs=1 count=4 2>/dev/null) $(dd if="$state/stored.bin" bs=1 skip=4 count=4 2>/dev/null)"
check "saved file's checksum" ok "$(field "$saved" file checksum)"
check "saved PIN" 1234 "$(field "$saved" file pin)"
check "saved access code" 9876 "$(field "$saved" file accessCode)"
check "saved GSM number 1" 38641123456 "$(field "$saved" file "gsmNumber[0]")"
check "New: no GSM number 1" "" "$(field "$files/nova.kavlo" file "gsmNumber[0]")"
check "New: no message 1" "" "$(field "$files/nova.kavlo" file "input[0].message")"
check "read from the module: saved again, the same bytes" same \
  "$(cmp -s "$saved" "$files/prebrano.kavlo" && echo same || echo different)"
check "commands the module received" "LDPEE VER? STOREPAR GETPAR GETPAR" \
  "$(cut -d' ' -f2- "$state/commands.log" | tr '\n' ' ' | sed 's/ $//')"
# The module's own per-byte timing test also fires when it was itself a few ms late
# reading one byte on a busy machine; the span of the whole block cannot be shortened
# that way by more than one gap.
check "protocol violations other than byte timing" "" \
  "$(grep -v 'ms after the previous one' "$state/violations.log" 2>/dev/null)"
upload_us=$(awk '$1 >= 1 && $1 <= 256 { sum += $3 } END { print sum + 0 }' "$state/upload.log" 2>/dev/null)
say "upload: 256 gaps took $((upload_us / 1000)) ms"
check "upload paced at 15 ms a byte (256 gaps, one gap of tolerance)" yes \
  "$(((upload_us >= 255 * 15000)) && echo yes || echo "no, $upload_us us")"
((failures == 0)) || fail "$failures check(s) failed"

timeout 20 import -window root "$out_dir/e2e-final.png" && say "screenshot: $out_dir/e2e-final.png"

# ------------------------------------------------------------------- exit

choose d i "Datoteka > Izhod"
ended_pid=$app_pid
app_pid=""   # its end is expected now
wait_for "the program to end" 20 gone "$ended_pid"
wait "$ended_pid"
status=$?
((status == 0)) || fail "the program ended with status $status"
# The program keeps no settings: after a whole session (a search, a write, a read, files
# saved and opened through the dialogs) nothing of it is left in its HOME.
left=$(cd "$work/home" && find . -mindepth 1 ! -type d | sort | tr '\n' ' ' | sed 's/ $//')
[[ -z "$left" ]] || fail "files left in the program's HOME: $left"
say "nothing left in the program's HOME"
say "PASS"
