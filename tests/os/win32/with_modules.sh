#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine with COM1, COM2, ... mapped to simulated modules:
#   with_modules.sh SIM WINE_RUN WINEPREFIX STATE_ROOT 'OPTIONS OF COM1' ['OPTIONS OF COM2' ...] -- COMMAND...
# Each module is the Linux kavlo01-sim with its options and --state-dir STATE_ROOT/comN;
# the command (a Linux one: WINE_RUN runs Windows programs) finds that folder's Windows
# name (Z:...) in KAVLO_SIM_STATE_COMn and the module's pseudo-terminal in
# STATE_ROOT/comN.out ("PTY /dev/pts/N"). Wine
# reads its ports (HKLM\Software\Wine\Ports) when its server starts, so the server is
# stopped after they are set: no other wine program of the prefix may run meanwhile.
set -euo pipefail
sim=$1 wine_run=$2 prefix=$3 root=$4
shift 4
options=()
while [[ $# -gt 0 && $1 != -- ]]; do options+=("$1"); shift; done
[[ $# -gt 1 ]] || { echo "usage: with_modules.sh SIM WINE_RUN WINEPREFIX STATE_ROOT OPTIONS... -- PROGRAM..." >&2; exit 2; }
shift

rm -rf "$root"
mkdir -p "$root"
pids=()
stop_modules() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait || true
}
trap stop_modules EXIT

for i in "${!options[@]}"; do
  n=$((i + 1))
  # shellcheck disable=SC2086  # a module's options are words
  "$sim" --state-dir "$root/com$n" ${options[i]} >"$root/com$n.out" 2>"$root/com$n.err" &
  pids+=($!)
  pty=""
  for _ in $(seq 200); do
    pty=$(sed -n 's/^PTY //p' "$root/com$n.out")
    [[ -n $pty ]] && break
    sleep 0.05
  done
  if [[ -z $pty ]]; then
    echo "with_modules: the module of COM$n did not start" >&2
    cat "$root/com$n.err" >&2
    exit 1
  fi
  "$wine_run" reg add 'HKLM\Software\Wine\Ports' /v "COM$n" /d "$pty" /f >/dev/null 2>&1
  export "KAVLO_SIM_STATE_COM$n=Z:$root/com$n"
done
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix wineserver -w 2>/dev/null || true

status=0
"$@" || status=$?
# Wine hands a paced upload's bytes to the terminal bunched: the module's complaints of a
# short gap are counted, not failed (the bytes and the upload's whole time are checked
# by the program). Any other complaint fails.
pacing='^upload byte [0-9]+ came .* after the previous one'
for i in "${!options[@]}"; do
  n=$((i + 1))
  log=$root/com$n/violations.log
  [[ -f $log ]] || continue
  short=$(grep -cE "$pacing" "$log" || true)
  [[ $short -eq 0 ]] || echo "with_modules: COM$n: $short bytes of uploads came sooner than paced"
  if grep -vqE "$pacing" "$log"; then
    echo "with_modules: the module of COM$n saw the protocol broken:" >&2
    grep -vE "$pacing" "$log" >&2
    status=1
  fi
done
exit $status
