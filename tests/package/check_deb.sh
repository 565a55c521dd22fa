#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packs the build tree into its Debian packages with CPack and checks them as a packager
# would: two packings give the same bytes, lintian reports no error and no warning, each
# package holds what it should (kavlo01 suggests kavlo01-sim, which alone holds the
# simulated module), the AppStream metadata, the desktop entry and the MIME type
# validate, and the programs unpacked from them start.
#
#   check_deb.sh BUILD_DIR OUT_DIR VERSION
#
# OUT_DIR receives lintian.txt (every tag, informational ones too).
# Exit status: 0 passed, 1 failed, 77 tools missing.
set -uo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 BUILD_DIR OUT_DIR VERSION" >&2
  exit 2
fi
build=$(realpath "$1") out=$(realpath -m "$2") expected_version=$3

for tool in cpack cmp dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate \
            update-mime-database timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kavlo-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
packages=(kavlo01 kavlo01-sim)

# Packs into $work/$1; the date of the sources comes from the build tree, not from here.
pack() {
  (cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB -B "$work/$1") >"$work/cpack-$1.log" 2>&1 ||
    { cat "$work/cpack-$1.log"; echo "FAIL: cpack"; exit 1; }
  for package in "${packages[@]}"; do
    [[ -f "$work/$1/${package}_${version}_$arch.deb" ]] ||
      { ls "$work/$1"; echo "FAIL: no ${package}_${version}_$arch.deb"; exit 1; }
  done
}
pack first
sleep 1   # a packing that took the time of the clock would now differ
pack second
for package in "${packages[@]}"; do
  deb=${package}_${version}_$arch.deb
  echo "package: $deb"
  cmp "$work/first/$deb" "$work/second/$deb" || fail "two packings of $deb differ"
done
deb() { echo "$work/first/${1}_${version}_$arch.deb"; }

# lintian: informational tags are listed in the README; an error or a warning fails.
lintian --tag-display-limit 0 -I "$(deb kavlo01)" "$(deb kavlo01-sim)" >"$out/lintian.txt" 2>&1
grep -v 'root privileges' "$out/lintian.txt"
if grep -q '^[EW]: ' "$out/lintian.txt"; then fail "lintian reports errors or warnings"; fi

# What each package holds and declares.
dpkg-deb -f "$(deb kavlo01)" Suggests | grep -qx 'kavlo01-sim' || fail "kavlo01 does not suggest kavlo01-sim"
dpkg-deb -f "$(deb kavlo01-sim)" Source | grep -qx 'kavlo01' || fail "kavlo01-sim does not name its source kavlo01"
for package in "${packages[@]}"; do
  dpkg-deb -c "$(deb "$package")" | awk '{print $6}' >"$work/$package.files"
done
for file in ./usr/bin/kavlo01 ./usr/bin/kavlo01-cli ./usr/share/mime/packages/kavlo01.xml; do
  grep -qx "$file" "$work/kavlo01.files" || fail "kavlo01 lacks $file"
done
grep -qx './usr/bin/kavlo01-sim' "$work/kavlo01-sim.files" || fail "kavlo01-sim lacks its program"
grep -q 'kavlo01-sim' "$work/kavlo01.files" && fail "kavlo01 holds files of kavlo01-sim:" \
  $(grep 'kavlo01-sim' "$work/kavlo01.files")
grep -vE '^\./(|usr/?|usr/(bin|share)/?|usr/share/(doc|man)/?|usr/share/man/man1/?)$' "$work/kavlo01-sim.files" |
  grep -v 'kavlo01-sim' && fail "kavlo01-sim holds files of kavlo01"

root=$work/root
for package in "${packages[@]}"; do
  dpkg-deb -x "$(deb "$package")" "$root" || { echo "FAIL: dpkg-deb -x $package"; exit 1; }
done
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $(basename "$metainfo")"
  grep -q "<binary>kavlo01-cli</binary>" "$metainfo" || fail "$(basename "$metainfo") does not provide kavlo01-cli"
  grep -q "<release version=\"$expected_version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" ||
    fail "$(basename "$metainfo") has no release $expected_version with a date"
done
desktop-file-validate "$root/usr/share/applications/kavlo01.desktop" || fail "desktop-file-validate"
for page in kavlo01 kavlo01-cli kavlo01-sim; do
  [[ -f "$root/usr/share/man/man1/$page.1.gz" ]] || fail "no manual page for $page"
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .*$expected_version" ||
    fail "the manual page of $page does not carry the version $expected_version"
done
zcat "$root/usr/share/doc/kavlo01/changelog.gz" | head -n1 | grep -q "^kavlo01 ($expected_version) " ||
  fail "the changelog's entry is not of version $expected_version"

# The MIME type: well-formed, and the shared MIME database built from it names .kavlo.
mime=$root/usr/share/mime/packages/kavlo01.xml
if command -v xmllint >/dev/null; then xmllint --noout "$mime" || fail "xmllint kavlo01.xml"; fi
mkdir -p "$work/mime/packages" && cp "$mime" "$work/mime/packages/"
update-mime-database "$work/mime" || fail "update-mime-database"
grep -q ':application/x-kavlo01:\*\.kavlo$' "$work/mime/globs2" 2>/dev/null || fail "the MIME database has no *.kavlo"
grep -q '<comment xml:lang="sl">Konfiguracija KAVLO-01</comment>\|<comment>Konfiguracija KAVLO-01</comment>' \
  "$work/mime/application/x-kavlo01.xml" 2>/dev/null || fail "the MIME type is not named Konfiguracija KAVLO-01"
grep -q '^MimeType=.*application/x-kavlo01;' "$root/usr/share/applications/kavlo01.desktop" ||
  fail "the desktop entry does not take application/x-kavlo01"

# The unpacked programs start: the window without a display runs until it is ended.
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/kavlo01" >"$work/kavlo01.log" 2>&1
status=$?
if ((status != 124)); then
  cat "$work/kavlo01.log"
  fail "the unpacked kavlo01 ended by itself with status $status instead of running"
fi
cli_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/kavlo01-cli" --version) ||
  fail "the unpacked kavlo01-cli --version"
[[ "$cli_version" == "kavlo01-cli $expected_version" ]] ||
  fail "the unpacked kavlo01-cli --version printed '$cli_version', not 'kavlo01-cli $expected_version'"
"$root/usr/bin/kavlo01-sim" --help | grep -q '^Usage: kavlo01-sim' || fail "the unpacked kavlo01-sim --help"

((failures == 0)) || exit 1
echo "PASS"
