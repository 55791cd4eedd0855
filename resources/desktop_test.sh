#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop reads there: the
# install names the commands that refresh the desktop's caches for that prefix, and they
# build the caches of types, entries and icons there; the desktop entry passes
# desktop-file-validate and names both types, update-mime-database takes the types, the
# desktop's own type lookup (xdg-mime, and gio for files named by their kind) finds a world
# by its name and by its header (also named .txt) and a sentence list likewise, the icons
# sit at every theme size and the metainfo passes appstreamcli.
# Usage: desktop_test.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
data="$work/prefix/share"
[ -x "$work/prefix/bin/vornix" ] || fail "vornix is not installed"
[ -x "$work/prefix/bin/vornix-check" ] || fail "vornix-check is not installed"

# The refresh commands the install prints, run as a user would copy them.
refreshers='update-mime-database\|update-desktop-database\|gtk-update-icon-cache'
sed -n "s/^--   \(\($refreshers\) .*\)$/\1/p" "$work/install.log" >"$work/refresh"
[ "$(wc -l <"$work/refresh")" -eq 3 ] ||
  fail "the install does not name the three refresh commands: $(cat "$work/install.log")"
while read -r -a refresh; do
  "${refresh[@]}" >/dev/null 2>"$work/refresh.log" ||
    fail "${refresh[*]} failed: $(cat "$work/refresh.log")"
done <"$work/refresh"
for cache in mime/mime.cache applications/mimeinfo.cache icons/hicolor/icon-theme.cache; do
  [ -s "$data/$cache" ] || fail "the refresh commands left no $cache"
done
grep -q 'application/x-vornix-world=vornix.desktop' "$data/applications/mimeinfo.cache" ||
  fail "the desktop's cache does not give worlds to vornix.desktop"

desktop-file-validate "$data/applications/vornix.desktop" || fail "the desktop entry is invalid"
grep -qx 'Exec=vornix %F' "$data/applications/vornix.desktop" || fail "Exec is not vornix %F"
grep -qx 'MimeType=application/x-vornix-world;application/x-vornix-sentences;' \
  "$data/applications/vornix.desktop" || fail "MimeType does not name both types"

for size in 16 32 48 64 128 256; do
  for icon in apps/vornix mimetypes/application-x-vornix-world \
              mimetypes/application-x-vornix-sentences; do
    file="$data/icons/hicolor/${size}x${size}/$icon.png"
    [ -f "$file" ] || fail "missing $file"
    file "$file" | grep -q "PNG image data, $size x $size" || fail "$file is not $size x $size"
  done
done

appstreamcli validate --no-net "$data/metainfo/local.vornix.Vornix.metainfo.xml" >/dev/null ||
  fail "the metainfo does not validate"

# The types, from a data home of their own, as a user's desktop finds them.
export XDG_DATA_HOME="$work/home"
export XDG_DATA_DIRS="$work/none"
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_DIRS"
cp "$data/mime/packages/vornix.xml" "$XDG_DATA_HOME/mime/packages/"
cp -r /usr/share/mime/packages/freedesktop.org.xml "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime" 2>"$work/mime.log" ||
  fail "update-mime-database refused the types: $(cat "$work/mime.log")"
[ ! -s "$work/mime.log" ] || fail "update-mime-database warned: $(cat "$work/mime.log")"

# xdg-mime of no particular desktop asks the shared-mime-info database through mimetype,
# which reads the header before the name; gio trusts a name it knows (.txt is text).
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
gio_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
expect_type() {
  local got
  got="$(xdg-mime query filetype "$1")"
  [ "$got" = "$2" ] || fail "xdg-mime: $(basename "$1") is $got, not $2"
  case "$1" in
    *.txt) ;;
    *)
      got="$(gio_type "$1")"
      [ "$got" = "$2" ] || fail "gio: $(basename "$1") is $got, not $2"
      ;;
  esac
}
printf '4.0 \r\nWNDS\r\nWrld\r\n0\r\n1\r\n' >"$work/Board.wld"
cp "$work/Board.wld" "$work/board.txt"
printf '4.0 \nWNDS\nWrld\n0\n1\n' >"$work/lf-board.txt"
printf '4.0 \r\nWNDS\r\nSent\r\n1\r\nP\f' >"$work/List.SEN"
cp "$work/List.SEN" "$work/list.txt"
printf '\0\0\0\002Vnx2\0\0\0\001P\377\377\377\377' >"$work/old-list"
printf 'plain words\n' >"$work/notes.txt"
expect_type "$work/Board.wld" application/x-vornix-world
expect_type "$work/board.txt" application/x-vornix-world
expect_type "$work/lf-board.txt" application/x-vornix-world
expect_type "$work/List.SEN" application/x-vornix-sentences
expect_type "$work/list.txt" application/x-vornix-sentences
expect_type "$work/old-list" application/x-vornix-sentences
expect_type "$work/notes.txt" text/plain
echo "desktop_test: entry, types, icons and metainfo are in order"
