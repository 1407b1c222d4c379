#!/usr/bin/env bash
# tests/e2e/desktop/check-install.sh BUILD_DIR [hardened|not-hardened]
#
# The install and the package as a Linux desktop takes them: `cmake --install` into a
# temporary DESTDIR gives the binary, a desktop file that desktop-file-validate passes,
# the hicolor icons at their sizes, AppStream metadata that appstreamcli passes, the
# manual page and the copyright; `cpack -G DEB` gives a package whose Depends names
# libpulse0 and libmpg123-0, that lintian passes with no error, and whose binary is
# hardened (PIE, BIND_NOW, RELRO) unless the build is "not-hardened" (the sanitizers').
set -euo pipefail

build=$(cd "${1:?usage: check-install.sh BUILD_DIR [hardened|not-hardened]}" && pwd)
hardening=${2:-hardened}
work=$(mktemp -d "${TMPDIR:-/tmp}/corvanta-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; exit 1; }

[ -x "$root/usr/bin/corvanta" ] && pass "bin/corvanta" || fail "no executable usr/bin/corvanta"

desktop=$root/usr/share/applications/corvanta.desktop
if [ -f "$desktop" ] && out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
  pass "desktop-file-validate"
else
  fail "desktop-file-validate: ${out:-no desktop file}"
fi
for line in 'Exec=corvanta %U' 'Icon=corvanta' 'Categories=AudioVideo;Audio;Player;' 'StartupWMClass=corvanta'; do
  grep -qxF "$line" "$desktop" 2>/dev/null && pass "desktop file: $line" || fail "desktop file lacks $line"
done
grep -q '^MimeType=.*audio/mpeg;' "$desktop" && pass "desktop file: audio/mpeg" || fail "desktop file lacks audio/mpeg"

metainfo=$root/usr/share/metainfo/org.corvanta.Corvanta.metainfo.xml
if [ -f "$metainfo" ] && appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1; then
  pass "appstreamcli validate"
else
  cat "$work/as.log" 2>/dev/null; fail "appstreamcli validate"
fi

for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/corvanta.png
  got=$(identify -format '%wx%h' "$icon" 2>/dev/null || true)
  [ "$got" = "${size}x${size}" ] && pass "icon ${size}px" || fail "icon ${size}x${size}: '$got'"
done

man=$root/usr/share/man/man1/corvanta.1.gz
if gzip -t "$man" 2>/dev/null && zcat "$man" | grep -q '^\.TH CORVANTA 1'; then
  pass "man page"
else
  fail "no gzipped man page corvanta.1"
fi
grep -q 'License: MIT' "$root/usr/share/doc/corvanta/copyright" 2>/dev/null && pass "copyright" ||
  fail "no copyright naming the licence"

# The package, made into the work folder so that the build tree keeps no .deb.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/corvanta_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libpulse0 libmpg123-0; do
  [[ ", $depends," == *", $lib"[,\ ]* ]] && pass "Depends names $lib" || fail "Depends lacks $lib: $depends"
done
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
  grep '^E: ' "$work/lintian.log"; fail "lintian reports errors"
else
  pass "lintian: no errors ($(grep -c '^W: ' "$work/lintian.log" || true) warnings)"
fi
dpkg-deb -x "$deb" "$work/unpacked"
bin=$work/unpacked/usr/bin/corvanta
if [ "$hardening" = hardened ]; then
  readelf -h "$bin" | grep -q 'DYN (Position-Independent' && pass "PIE" || fail "the binary is not PIE"
  readelf -d "$bin" | grep -q 'BIND_NOW' && pass "BIND_NOW" || fail "the binary lacks BIND_NOW (-z now)"
  readelf -lW "$bin" | grep -q 'GNU_RELRO' && pass "RELRO" || fail "the binary lacks RELRO"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
