#!/usr/bin/env bash
# Starts the Windows build of mubunpack under Wine on a virtual display with an archive named on
# its command line (quoted by Wine, for its folder holds a blank), keeps screenshots of the list
# and of the list after a resize, extracts the first entry with Ctrl+E through the save dialog,
# closes, and reads the association back from the registry after that start and a second one.
#   mubunpack_window.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
# The display and the prefix come from the suite's one Wine session, started here when the
# caller runs none.
export ORVKIT_WINE_BUILD="$build"
[ -n "${DISPLAY:-}" ] || exec "$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-session" "$0" "$@"
. "$(cd "$(dirname "$0")/../ui" && pwd)/wine_ui.sh"
run="$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run"
shots="$build/screenshots"
work=$(mktemp -d "/tmp/mub window.XXXXXX")
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$shots"

windows_path() { echo "Z:${1//\//\\}"; }

# readme.txt stored, art\textures\a.tga packed (four literals and a copy of them).
/usr/bin/python3 - "$work/t.mub" <<'PY'
import struct, sys
entries = [(b"readme.txt", b"hello from the archive"),
           (b"art\\textures\\a.tga", bytes.fromhex("10FB000008E061626364" "0403FC"))]
offset = 16 + sum(8 + len(name) + 1 for name, _ in entries)
head, data = b"MUB4" + struct.pack(">III", 0, len(entries), 0), b""
for name, body in entries:
    head += struct.pack(">II", offset, len(body)) + name + b"\0"
    offset += len(body)
    data += body
open(sys.argv[1], "wb").write(head + data)
PY

start() {
  (cd "$work" && exec "$run" "$build/bin/mubunpack.exe" "$(windows_path "$work/t.mub")") >/dev/null 2>&1 &
  pid=$!
  main=$(ui_window "MUB Unpacker Tool") || fail "no dialog"
  xdotool windowfocus --sync "$main"
  sleep 1
}

close() {
  # A key pressed while the window is still taking the focus can be lost: Alt+F4 is pressed again
  # until the program has ended.
  sleep 1
  for _ in $(seq 1 10); do
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" 2>/dev/null || true
    xdotool key --window "$main" alt+F4 2>/dev/null || true
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  if kill -0 "$pid" 2>/dev/null; then fail "did not close"; fi
  wait "$pid" || fail "exit code $?"
}

start
xdotool windowfocus --sync "$main" key Down
sleep 0.5
xwd -root -silent | convert xwd:- "$shots/mubunpack-list.png"
xdotool windowsize --sync "$main" 900 600 || true
sleep 1
xwd -root -silent | convert xwd:- "$shots/mubunpack-resized.png"
xdotool windowfocus --sync "$main" key ctrl+e
save=$(ui_window "Extract file") || fail "Ctrl+E showed no save dialog"
xdotool windowfocus --sync "$save"
sleep 2
xwd -root -silent | convert xwd:- "$shots/mubunpack-extract.png"
xdotool key ctrl+a
xdotool type --delay 40 "$(windows_path "$work/one.txt")"
sleep 0.5
xdotool key Return
ui_gone "$save" || fail "the save dialog stayed"
for _ in $(seq 1 50); do [ -f "$work/one.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/one.txt" 2>/dev/null)" = "hello from the archive" ] || fail "extracted bytes differ"
close

expect_value() {   # key value
  got=$("$run" reg query "HKCU\\Software\\Classes\\$1" /ve 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *(Default) *REG_SZ *//p')
  [ "$got" = "$2" ] || fail "registry $1: '$got', expected '$2'"
}
program=$("$run" reg query 'HKCU\Software\Classes\mubfile\DefaultIcon' /ve 2>/dev/null | tr -d '\r' |
          sed -n 's/^ *(Default) *REG_SZ *\(.*\),1$/\1/p')
case "$program" in *mubunpack.exe) ;; *) fail "DefaultIcon names '$program'" ;; esac
for round in first second; do
  expect_value ".mub" "mubfile"
  expect_value "mubfile" ".MUB File"
  expect_value "mubfile\\DefaultIcon" "$program,1"
  expect_value "mubfile\\shell\\open\\command" "\"$program\" \"%1\""
  "$run" reg query 'HKCU\Software\Classes\mubfile\shell\open' >/dev/null 2>&1 || fail "no open key"
  [ $round = second ] && break
  start
  close
done
echo "mubunpack: ok"
