#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the build's wine prefix ready for the Windows programs and their windows:
#   wine-prefix.sh WINEPREFIX
# A new prefix is made by wineboot under a time limit, without Mono or Gecko; wine's own
# fonts go into its Fonts folder (Tahoma and Marlett, which the windows' captions and the
# frames' glyphs need); windows are left to wine rather than the X window manager, so that
# closing one does not stall and each has its caption; no visual theme. Every output goes
# to /dev/null: wine's background processes would otherwise keep the caller's pipes open.
set -eu
WINEPREFIX=$1
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=d"
exec </dev/null >/dev/null 2>&1
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  timeout 300 wineboot -u || true
  wineboot -s || true
  timeout 60 wineserver -w || wineserver -k || true
fi
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in /usr/share/wine/fonts/*; do
  [ -e "$fonts/${font##*/}" ] || cp "$font" "$fonts/"
done
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /d 0 /f
# Shut down, so that the server writes the registry as it exits (a killed one may not).
wineboot -s || true
timeout 60 wineserver -w || wineserver -k || true
