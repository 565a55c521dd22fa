#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kavlo01-cli.exe under wine against the modules with_modules.sh started: COM1 and COM2
# answer, COM3 is silent, COM4 answers and is written by the Linux kavlo01-cli in the
# same run, so that the pacing the modules saw stands side by side; last, Ctrl+C.
#   cli_under_wine.sh WINE_RUN CLI_EXE LINUX_CLI STATE_ROOT
set -uo pipefail
wine_run=$1 cli=$2 linux_cli=$3 root=$4
work=$root/work
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Runs the Windows program; its output in $out, its exit code in $rc.
run() { out=$("$wine_run" "$cli" "$@" 2>&1); rc=$?; }
expect() { # WHAT CODE TEXT
  [[ $rc -eq $2 ]] || fail "$1: exit code $rc, expected $2: $out"
  [[ -z $3 || $out == *"$3"* ]] || fail "$1: no \"$3\" in: $out"
}

run --version
expect "--version" 0 "kavlo01-cli "
run ports
expect "ports" 0 "COM1"
[[ $out == *COM4* ]] || fail "ports: no COM4 in: $out"
run version -p COM1
expect "version -p COM1" 0 "2.3"
run version -p COM3
expect "a silent module" 3 ""
# Windows numbers its ports past COM4: one that does not exist cannot be opened, and the
# message says what to check, in Windows' words.
run version -p COM40
expect "a COM number that does not exist" 4 "COM40 ne obstaja: preverite, ali je vmesnik priključen"
[[ $out == *"upravitelju naprav"* ]] || fail "COM40: Device Manager not named in: $out"
run version -p COM0
expect "COM0" 2 "COM0: neznana vrata (številka COM, npr. COM3, kot jo pokaže upravitelj naprav"
# The help speaks of COM numbers only: nothing of Linux's device paths.
for command in write read version; do
  run "$command" --help
  expect "$command --help" 0 "številka COM, npr. COM3, kot jo pokaže upravitelj naprav"
  [[ $out == *KAVLO01_PORTS* || $out == */dev/* || $out == *usb:* ]] && fail "$command --help speaks of Linux: $out"
done
run ports --help
[[ $out == */dev/* ]] && fail "ports --help speaks of Linux: $out"

# The modules' configuration with what a write needs (GSM number 1, the first of the
# list, a PIN and an access code) and the call's duration set.
run read -p COM2 -o "Z:$work/old.json"
expect "read -p COM2" 0 ""
sed -e '0,/^    ""/s//    "38640111222"/' -e 's/"callMinutes": *[0-9]*/"callMinutes": 3/' \
  -e 's/"pin": ""/"pin": "1234"/' -e 's/"accessCode": ""/"accessCode": "5678"/' \
  "$work/old.json" >"$work/new.json"
cmp -s "$work/old.json" "$work/new.json" && fail "no callMinutes to change in: $(head -c 300 "$work/old.json")"

started=$(date +%s%N)
run write -p COM1 -p COM2 --force --backup-dir "Z:$work/backups" "Z:$work/new.json"
expect "write to COM1 and COM2" 0 ""
echo "write to COM1 and COM2 under wine: $(( ($(date +%s%N) - started) / 1000000 )) ms"
backups=$(find "$work/backups" -type f 2>/dev/null | wc -l)
[[ $backups -eq 2 ]] || fail "write: $backups backups, expected 2"
cmp -s "$root/com1/stored.bin" "$root/com2/stored.bin" || fail "COM1 and COM2 store different blocks"
run verify -p COM2 "Z:$work/new.json"
expect "verify -p COM2" 0 ""
run verify -p COM2 "Z:$work/old.json"
expect "verify against the old configuration" 1 ""

# A file name outside the English code page: the arguments are taken as wide text.
run convert "Z:$work/new.json" "Z:$work/šč.kavlo"
expect "convert to šč.kavlo" 0 ""
[[ -s "$work/šč.kavlo" ]] || fail "convert: no šč.kavlo among: $(ls "$work")"
run show "Z:$work/šč.kavlo"
expect "show šč.kavlo" 0 "38640111222"

# The Linux program writes the same file to COM4's module meanwhile the same machine runs.
com4=$(sed -n 's/^PTY //p' "$root/com4.out")
"$linux_cli" write -p "$com4" --force --no-backup "$work/new.json" >"$work/linux.out" 2>&1 ||
  fail "Linux kavlo01-cli write to $com4: $(cat "$work/linux.out")"
cmp -s "$root/com1/stored.bin" "$root/com4/stored.bin" || fail "the Linux program stored another block"

# The pacing the modules saw: the sum of the gaps before bytes 1..256 of each upload.
for n in 1 2 4; do
  total=$(awk '$1 >= 1 && $1 <= 256 { sum += $3 } END { print sum + 0 }' "$root/com$n/upload.log")
  who=$([[ $n -eq 4 ]] && echo "Linux kavlo01-cli" || echo "kavlo01-cli.exe under wine")
  echo "pacing at the module of COM$n ($who): $total us over 256 gaps, floor 3840000 us"
  [[ $total -ge 3840000 ]] || fail "COM$n: the upload took $total us, under 256 x 15 ms"
done
# Ctrl+C (wine turns SIGINT into the console's CTRL_C_EVENT) while COM2 takes its upload
# and COM3's silent module still keeps its backup read waiting: the upload ends whole,
# COM3 gets nothing, and both ports are let go. COM2 holds another configuration before,
# which the command offered for the backup writes back.
# As new.json but with the module's own call duration: a write that needs no --force.
sed -e '0,/^    ""/s//    "38640111222"/' -e 's/"pin": ""/"pin": "1234"/' -e 's/"accessCode": ""/"accessCode": "5678"/' \
  "$work/old.json" >"$work/plain.json"
sed -e 's/"38640111222"/"38640999888"/' "$work/plain.json" >"$work/other.json"
run write -p COM2 --no-backup "Z:$work/other.json"
expect "write another configuration to COM2" 0 ""
uploads_before=$(grep -c STOREPAR "$root/com2/commands.log")
"$wine_run" "$cli" write -p COM2 -p COM3 --backup-dir "Z:$work/old ones" "Z:$work/plain.json" >"$work/ctrl-c.out" 2>&1 &
writer=$!
for _ in $(seq 200); do
  [[ $(grep -c STOREPAR "$root/com2/commands.log") -gt $uploads_before ]] && break
  sleep 0.05
done
sleep 0.3
kill -INT "$writer"
wait "$writer"
rc=$? out=$(cat "$work/ctrl-c.out")
expect "Ctrl+C during a write" 130 "COM2: vpisano, ni preverjeno; varnostna kopija: "
[[ $out == *"COM3: nič ni vpisano"* ]] || fail "Ctrl+C: COM3 not named as untouched in: $out"
[[ $out == *"prekinjeno (Ctrl+C)"* ]] || fail "Ctrl+C: the summary does not name Ctrl+C in: $out"
grep -q STOREPAR "$root/com3/commands.log" 2>/dev/null && fail "Ctrl+C: COM3 got an upload"
run verify -p COM2 "Z:$work/plain.json"
expect "COM2's upload ended whole after Ctrl+C" 0 ""

# The command offered to write the backup back runs as it stands in cmd.exe, the folder's
# space and all.
offered=$(sed -n 's/.*; nazaj jo vpiše: kavlo01-cli //p' "$work/ctrl-c.out" | head -n 1)
[[ $offered == *'"Z:'*' ones'* ]] || fail "the offered command does not quote the backup for cmd.exe: $offered"
printf '@%s %s\r\n' "Z:${cli//\//\\}" "$offered" >"$work/restore.bat"
out=$("$wine_run" cmd /c "Z:${work//\//\\}\\restore.bat" 2>&1)
rc=$?
expect "the offered command in cmd.exe" 0 ""
run verify -p COM2 "Z:$work/other.json"
expect "COM2 holds its configuration from before again" 0 ""
exit $((failures > 0))
