#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packs the build tree into its Debian package with CPack and checks the package as a
# packager would: lintian reports no error, the AppStream metadata and the desktop entry
# validate, and the program unpacked from it starts.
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

for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate timeout; do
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

(cd "$build" && cpack -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$work/packages/kavlo01_${version}_$(dpkg --print-architecture).deb
[[ -n "$version" && -f "$deb" ]] || { ls "$work/packages"; echo "FAIL: no kavlo01_${version}_*.deb"; exit 1; }
echo "package: $(basename "$deb")"

# lintian: warnings are listed in the README; an error fails.
lintian --tag-display-limit 0 -I "$deb" >"$out/lintian.txt" 2>&1
grep -v 'root privileges' "$out/lintian.txt"
if grep -q '^E: ' "$out/lintian.txt"; then fail "lintian reports errors"; fi

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $(basename "$metainfo")"
done
desktop-file-validate "$root/usr/share/applications/kavlo01.desktop" || fail "desktop-file-validate"
for page in kavlo01 kavlo01-cli kavlo01-sim; do
  [[ -f "$root/usr/share/man/man1/$page.1.gz" ]] || fail "no manual page for $page"
done

# The unpacked program starts without a display and is still running when ended.
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/kavlo01" >"$work/kavlo01.log" 2>&1
status=$?
if ((status != 124)); then
  cat "$work/kavlo01.log"
  fail "the unpacked kavlo01 ended by itself with status $status instead of running"
fi
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/kavlo01-cli" --version) ||
  fail "the unpacked kavlo01-cli --version"
[[ "$version" == "kavlo01-cli $expected_version" ]] ||
  fail "the unpacked kavlo01-cli --version printed '$version', not 'kavlo01-cli $expected_version'"
"$root/usr/bin/kavlo01-sim" --help | grep -q '^Usage: kavlo01-sim' || fail "the unpacked kavlo01-sim --help"

((failures == 0)) || exit 1
echo "PASS"
