#!/bin/sh
# The launcher's rules for the user's working folder, run against a made-up
# installation: a fake program that notes where and how it was started, and a few
# small map files.
#   launcher_test.sh CONFIGURED_LAUNCHER
set -u
launcher_source=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
. "$(dirname "$0")/../support/checks.sh"
same() { cmp -s "$1" "$2"; }
content() { [ "$(cat "$1")" = "$2" ]; }

prefix=$root/prefix
installed=$prefix/share/sonnenpfad
mkdir -p "$prefix/bin" "$installed"
cp "$launcher_source" "$prefix/bin/sonnenpfad-start"
chmod 755 "$prefix/bin/sonnenpfad-start"
cat > "$prefix/bin/sonnenpfad" <<'PROGRAM'
#!/bin/sh
pwd > "$LAUNCHER_TEST_RECORD"
echo "$*" >> "$LAUNCHER_TEST_RECORD"
PROGRAM
chmod 755 "$prefix/bin/sonnenpfad"
printf 'alpha' > "$installed/A.BIN"
printf 'beta' > "$installed/B.DAT"
printf 'gamma' > "$installed/C.jpg"
printf 'a large file' > "$installed/DETAIL.BIN"
printf 'Titel\n' > "$installed/sonnenpfad.txt"

record=$root/record
start() {  # start [ENVIRONMENT...]: the launcher with only these variables and PATH
  rm -f "$record"
  env -i PATH="$PATH" LAUNCHER_TEST_RECORD="$record" "$@" "$prefix/bin/sonnenpfad-start" --tempo max \
    > "$root/out" 2> "$root/err"
}

home=$root/home
work=$home/.local/share/sonnenpfad

# The first start: the small map files, not DETAIL.BIN nor the title text.
start HOME="$home"
check "first start: status 0" [ $? -eq 0 ]
check "first start: the program runs in the working folder with the options" \
  content "$record" "$(printf '%s\n--tempo max' "$work")"
for name in A.BIN B.DAT C.jpg; do check "first start: $name copied" same "$installed/$name" "$work/$name"; done
check "DETAIL.BIN is read from the installation, not copied" [ ! -e "$work/DETAIL.BIN" ]
check "the title text is not copied" [ ! -e "$work/sonnenpfad.txt" ]
check "first start: silent" [ ! -s "$root/err" ]

# Updated, changed by the user, deleted, cut short, written by the program.
printf 'alpha 2' > "$installed/A.BIN"
printf 'beta, mine' > "$work/B.DAT"
printf 'beta 2' > "$installed/B.DAT"
rm "$work/C.jpg"
printf 'picture' > "$work/sonnenpfad01.bmp"
start HOME="$home"
check "an unchanged copy follows the installed file" content "$work/A.BIN" "alpha 2"
check "the user's change is kept" content "$work/B.DAT" "beta, mine"
check "a deleted copy comes back" same "$installed/C.jpg" "$work/C.jpg"
check "the program's own file is left alone" content "$work/sonnenpfad01.bmp" "picture"
printf 'gam' > "$work/C.jpg"
: > "$work/A.BIN"
start HOME="$home"
check "a copy cut short is copied again" same "$installed/C.jpg" "$work/C.jpg"
check "an empty copy is copied again" same "$installed/A.BIN" "$work/A.BIN"
check "the user's change stays kept" content "$work/B.DAT" "beta, mine"

# A copy that fails (beyond a file size limit, as on a full disk) leaves the old
# copy whole and no temporary file; the program still starts.
head -c 100000 /dev/zero > "$installed/A.BIN"
(trap '' XFSZ; ulimit -f 20; start HOME="$home")
check "a failed copy keeps the old copy" content "$work/A.BIN" "alpha 2"
no_temporary_copy() {
  for file in "$work"/.A.BIN.*; do [ -e "$file" ] && return 1; done
  return 0
}
check "a failed copy leaves no temporary file" no_temporary_copy
check "a failed copy is named on the standard error" grep -q "A.BIN" "$root/err"
check "a failed copy still starts the program" [ -s "$record" ]
start HOME="$home"
check "the next start copies it" same "$installed/A.BIN" "$work/A.BIN"

# XDG_DATA_HOME: absolute counts, relative is ignored.
start HOME="$home" XDG_DATA_HOME="$root/xdg"
check "an absolute XDG_DATA_HOME holds the working folder" same "$installed/B.DAT" "$root/xdg/sonnenpfad/B.DAT"
(cd "$root" && start HOME="$home" XDG_DATA_HOME=relative)
check "a relative XDG_DATA_HOME is ignored" [ ! -e "$root/relative" ]
check "a relative XDG_DATA_HOME: the folder under HOME" content "$record" "$(printf '%s\n--tempo max' "$work")"

# Without HOME: one German line and status 1, and the program does not start.
start
status=$?
check "without HOME: status 1" [ "$status" -eq 1 ]
check "without HOME: one line" [ "$(wc -l < "$root/err")" -eq 1 ]
check "without HOME: it says so" grep -q "HOME ist nicht gesetzt" "$root/err"
check "without HOME: no program" [ ! -e "$record" ]

[ "$failures" -eq 0 ]
