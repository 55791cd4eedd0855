#!/usr/bin/env bash
# Builds the Debian package as `cpack -G DEB` does (into a folder of its own) and checks it
# with dpkg-deb: the program, the checker, the desktop entry, the types, the icons at every
# theme size, the metainfo (which appstreamcli accepts), the manual pages, the changelog and
# the copyright file are in it, and its Depends come from dpkg-shlibdeps (Qt's and the C
# library's packages, with versions). Then Debian's own checker, lintian, must find neither
# an error nor a warning (as root it says on stderr that it should not run so; no failure).
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/vornix_*.deb)
[ -f "${debs[0]}" ] || fail "no vornix_*.deb: $(ls "$work/out")"
deb="${debs[0]}"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/vornix /usr/bin/vornix-check /usr/share/applications/vornix.desktop \
         /usr/share/mime/packages/vornix.xml \
         /usr/share/metainfo/local.vornix.Vornix.metainfo.xml \
         /usr/share/man/man1/vornix.1.gz /usr/share/man/man1/vornix-check.1.gz \
         /usr/share/doc/vornix/changelog.gz /usr/share/doc/vornix/copyright; do
  grep -qx "$f" "$work/contents" || fail "$f is not in the package"
done
for size in 16 32 48 64 128 256; do
  for icon in apps/vornix mimetypes/application-x-vornix-world \
              mimetypes/application-x-vornix-sentences; do
    f="/usr/share/icons/hicolor/${size}x${size}/$icon.png"
    grep -qx "$f" "$work/contents" || fail "$f is not in the package"
  done
done
if grep -E '_test$|_bench$|mdi_demo' "$work/contents"; then fail "test programs are packaged"; fi

[ "$(dpkg-deb -f "$deb" Package)" = vornix ] || fail "the package is not called vornix"
depends="$(dpkg-deb -f "$deb" Depends)"
names="$(tr ',' '\n' <<<"$depends" | awk '{print $1}')"
for lib in libc6 libqt6widgets6 libqt6network6 libqt6printsupport6 libstdc++6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
grep -q '(>= ' <<<"$depends" || fail "Depends carries no versions (not from dpkg-shlibdeps)"

maintainer="$(dpkg-deb -f "$deb" Maintainer)"
[ "$maintainer" = "Vornix maintainers <maintainers@vornix.invalid>" ] ||
  fail "the Maintainer is $maintainer"

dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/local.vornix.Vornix.metainfo.xml" \
  >/dev/null || fail "the packaged metainfo does not validate"
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup --test installs it)"
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" ||
  fail "lintian finds errors or warnings: $(cat "$work/lintian.log")"
echo "package_test: $(basename "$deb"), Depends: $depends"
tags="$(tr '\n' ' ' <"$work/lintian.log")"
echo "package_test: lintian: ${tags:-no tags}"
