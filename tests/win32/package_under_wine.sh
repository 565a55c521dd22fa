#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/package-windows on this build's programs, signed with a certificate made here:
# the zip's files, the signatures (osslsigncode verify), and the MSI installed, upgraded
# and removed under wine (msiexec /qn).
#   package_under_wine.sh SOURCE_DIR WINDOWS_BUILD WINE_RUN WORK_DIR
set -uo pipefail
source_dir=$1 build=$2 wine_run=$3 work=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work/out"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KAVLO-01 test signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.err" ||
  { cat "$work/openssl.err" >&2; exit 1; }
KAVLO_WINDOWS_BUILD=$build KAVLO_PACKAGE_OUT=$work/out KAVLO_SIGN_CERT=$work/cert.pem KAVLO_SIGN_KEY=$work/key.pem \
  "$source_dir/scripts/package-windows" >"$work/package.out" 2>&1 ||
  { cat "$work/package.out" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$work/out/kavlo01-$version-win64.zip
msi=$work/out/kavlo01-$version-x64.msi

listed=$(unzip -Z1 "$zip" | tr '\n' ' ')
expected="kavlo01-$version-win64/LICENSE.txt kavlo01-$version-win64/kavlo01-cli.exe kavlo01-$version-win64/kavlo01-cli.sl.txt kavlo01-$version-win64/kavlo01-cli.txt kavlo01-$version-win64/kavlo01.exe kavlo01-$version-win64/kavlo01.txt "
[[ $listed == "$expected" ]] || fail "the zip holds: $listed"
unzip -q "$zip" -d "$work/unzipped"
for file in "$work/unzipped/kavlo01-$version-win64/"*.exe "$msi"; do
  out=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$file" 2>&1) || fail "verify ${file##*/}: $out"
  [[ $out == *"KAVLO-01 test signer"* ]] || fail "${file##*/} is not signed by the test's certificate: $out"
done
# A signature that no longer matches the bytes is caught.
cp "$work/unzipped/kavlo01-$version-win64/kavlo01.exe" "$work/tampered.exe"
printf 'X' | dd of="$work/tampered.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/tampered.exe" >/dev/null 2>&1 &&
  fail "osslsigncode verify accepts a changed program"

# Installed under wine: the programs in Program Files, the Start menu entry, the file type.
export WINEPREFIX=${KAVLO_WINE_PREFIX:?} WINEDEBUG=-all
programs="$WINEPREFIX/drive_c/Program Files/Konfigurator KAVLO-01"
start_menu() { find "$WINEPREFIX/drive_c" -name "Konfigurator KAVLO-01.lnk" 2>/dev/null; }
reg_value() { "$wine_run" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
installed_products() { "$wine_run" reg query "$uninstall_key" /s 2>/dev/null |
  tr -d '\r' | grep -c 'DisplayName *REG_SZ *Konfigurator KAVLO-01'; }
msiexec() { timeout 120 "$wine_run" msiexec "$@" /qn >/dev/null 2>&1; }

# A product left by an earlier run that failed half-way is removed first.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
for code in $("$wine_run" reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -o '{[0-9A-Fa-f-]*}$'); do
  "$wine_run" reg query "$uninstall_key\\$code" /v DisplayName 2>/dev/null | grep -q 'Konfigurator KAVLO-01' &&
    msiexec /x "$code"
done

msiexec /i "Z:${msi//\//\\}" || fail "msiexec /i failed"
for file in kavlo01.exe kavlo01-cli.exe LICENSE.txt kavlo01.txt kavlo01-cli.txt kavlo01-cli.sl.txt; do
  [[ -f "$programs/$file" ]] || fail "installed: no $file in Program Files"
done
[[ -n $(start_menu) ]] || fail "installed: no Start menu entry"
[[ $(reg_value 'HKLM\Software\Classes\.kavlo') == KAVLO01.Konfiguracija ]] || fail "installed: .kavlo has no type"
[[ $(reg_value 'HKLM\Software\Classes\KAVLO01.Konfiguracija') == "Konfiguracija KAVLO-01" ]] ||
  fail "installed: the type is not named"
command=$(reg_value 'HKLM\Software\Classes\KAVLO01.Konfiguracija\shell\open\command')
[[ $command == '"C:\Program Files\Konfigurator KAVLO-01\kavlo01.exe" "%1"' ]] || fail "installed: opens with: $command"
[[ $(installed_products) -eq 1 ]] || fail "installed: $(installed_products) products listed"

# A newer version replaces this one: one product installed afterwards.
mkdir -p "$work/newer"
cp "$work/unzipped/kavlo01-$version-win64/"* "$work/newer/"
cp "$build/win32/kavlo01.ico" "$work/newer/"
(cd "$work/newer" && wixl -a x64 -D Version=99.0.0 -D Stage=. -o ../newer.msi "$source_dir/win32/kavlo01.wxs") ||
  fail "wixl of a newer version"
msiexec /i "Z:${work//\//\\}\\newer.msi" || fail "msiexec /i of a newer version failed"
[[ $(installed_products) -eq 1 ]] || fail "after the upgrade: $(installed_products) products listed"
[[ -f "$programs/kavlo01.exe" ]] || fail "after the upgrade: no kavlo01.exe"

# Removed: nothing is left.
msiexec /x "Z:${work//\//\\}\\newer.msi" || fail "msiexec /x failed"
[[ -e $programs ]] && fail "removed: Program Files still holds $(ls "$programs")"
[[ -z $(start_menu) ]] || fail "removed: the Start menu entry is left: $(start_menu)"
[[ -z $(reg_value 'HKLM\Software\Classes\.kavlo') ]] || fail "removed: .kavlo is still registered"
[[ $(installed_products) -eq 0 ]] || fail "removed: $(installed_products) products still listed"
exit $((failures > 0))
