#!/bin/sh
# Installs the build into a temporary prefix and checks what a packager and the
# desktop check: the validators accept the menu entry, the AppStream metadata and
# the manual pages without a word, every file is where the layout puts it, the
# installed programs print the project's version, and the shell completion works.
#   install_test.sh BUILD_DIR VERSION LIBEXECDIR
# LIBEXECDIR is the installation's folder of private programs (CMAKE_INSTALL_LIBEXECDIR),
# under which the calculator's picture program lies. Exit status 77 (skipped) when a validator is
# missing.
set -u
build=$1
version=$2
libexecdir=$3

for tool in desktop-file-validate appstreamcli man; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is missing (tools/install-deps --test installs it)"
    exit 77
  fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
. "$(dirname "$0")/../support/checks.sh"
executable() { [ -f "$1" ] && [ -x "$1" ]; }
# Runs a command and fails when it fails or says anything on either stream.
silent() {
  said=$("$@" 2>&1)
  status=$?
  [ -n "$said" ] && printf '%s\n' "$said"
  [ "$status" -eq 0 ] && [ -z "$said" ]
}

cmake --install "$build" --prefix "$prefix" > /dev/null || { echo "FAILED: cmake --install"; exit 1; }

id=de.sonnenpfad.sonnenpfad
for file in bin/sonnenpfad bin/sonnenpfad-cli bin/sonnenpfad-start; do
  check "$file is an executable" executable "$prefix/$file"
done
for file in share/sonnenpfad/sonnenpfad.txt share/sonnenpfad/ERDE_1.BIN share/sonnenpfad/CITY.DAT \
  share/sonnenpfad/DETAIL.BIN share/sonnenpfad/UmgebungEssenk.jpg \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/sonnenpfad.svg \
  share/man/man1/sonnenpfad.1 share/man/man1/sonnenpfad-cli.1 share/bash-completion/completions/sonnenpfad-cli \
  share/doc/sonnenpfad/LICENSE share/doc/sonnenpfad/NOTICE.md; do
  check "$file is installed" [ -f "$prefix/$file" ]
done
check "the picture program is an executable" executable "$prefix/$libexecdir/sonnenpfad/sonnenpfad-pictures"
check "bin/ holds the programs only" [ "$(ls "$prefix/bin" | tr '\n' ' ')" = "sonnenpfad sonnenpfad-cli sonnenpfad-start " ]

desktop=$prefix/share/applications/$id.desktop
check "desktop-file-validate accepts the menu entry silently" silent desktop-file-validate "$desktop"
check "the menu entry starts the installed launcher" grep -qx "Exec=\"$prefix/bin/sonnenpfad-start\"" "$desktop"
check "the menu entry names its icon by name" grep -qx "Icon=sonnenpfad" "$desktop"
appstream=$(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1)
check "appstreamcli accepts the metadata" [ $? -eq 0 ]
check "appstreamcli has no error or warning: $appstream" sh -c '! printf "%s\n" "$1" | grep -q "^[EW]:"' - "$appstream"
for page in sonnenpfad sonnenpfad-cli; do
  check "man renders $page(1) without a warning" silent sh -c 'man --warnings -l "$1" > /dev/null' - \
    "$prefix/share/man/man1/$page.1"
done

check "sonnenpfad-cli --version" [ "$("$prefix/bin/sonnenpfad-cli" --version)" = "sonnenpfad-cli $version" ]
check "sonnenpfad --version, without a display" \
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/sonnenpfad" --version)" = "sonnenpfad $version" ]

# The completion, as bash calls it: a word of walk's options, and a zone.
completion=$prefix/share/bash-completion/completions/sonnenpfad-cli
complete_words() {  # complete_words WORD...: what completing the last word offers
  bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _sonnenpfad_cli; echo "${COMPREPLY[*]}"' \
    - "$completion" sonnenpfad-cli "$@"
}
check "completion: walk's options" [ "$(complete_words walk --track)" = "--track --track-format" ]
check "completion: the commands" [ "$(complete_words w)" = "walk walks" ]
check "completion: atlas's options" [ "$(complete_words atlas --lat)" = "--lat-range --lat-step" ]
check "completion: zones" [ "$(complete_words sun --zone Asia/Toky)" = "Asia/Tokyo" ]
check "completion: track formats" [ "$(complete_words walk --track-format g)" = "gpx geojson" ]

# Last, as it moves the installation: the installed calculator draws a picture with
# its picture program, which it finds from its own folder, also once the installation has
# moved; the maps come from the working folder.
moved=$prefix.moved
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$moved" "$work"' EXIT
mv "$prefix" "$moved"
cp "$moved/share/sonnenpfad/ERDE_1.BIN" "$moved/share/sonnenpfad/grenze_1.bin" "$work/"
check "the moved calculator draws a picture" sh -c \
  'cd "$2" && "$1/bin/sonnenpfad-cli" walk --png walk.png --size 64x48 --world-map > /dev/null && [ -s walk.png ]' \
  - "$moved" "$work"

[ "$failures" -eq 0 ]
