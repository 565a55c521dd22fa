#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with a virtual X display for wine's windows:
#   on_desktop.sh WINEPREFIX COMMAND...
# Xvfb on a free display (1024x768, 24 bits, 96 DPI), DISPLAY set for the command; the
# language pinned, so that wine's own dialogs speak English whatever the machine's. At the
# end the prefix's wine server and everything it runs are stopped, and Xvfb with them.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all
displays=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$displays" 2>/dev/null &
xvfb=$!
finish() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$displays"
}
trap finish EXIT
for _ in $(seq 200); do
  [[ -s $displays ]] && break
  sleep 0.05
done
[[ -s $displays ]] || { echo "on_desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$displays")
# A wine server of the prefix started without a display would put the windows nowhere.
wineserver -k 2>/dev/null || true
status=0
"$@" || status=$?
exit $status
