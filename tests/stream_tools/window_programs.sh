#!/usr/bin/env bash
# Starts the Windows builds of soundgrab and modelgrab under Wine on a virtual display, keeps a
# screenshot of each dialog with its menu bar, opens a stream with Ctrl+O, starts a save of
# the first item with Ctrl+S (the prompt answered, the folder picker cancelled), and closes the
# dialog, which must end the program with exit code 0.
#   window_programs.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
run="$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run"
shots="$build/screenshots"
work=$(mktemp -d)
trap 'kill ${pid:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$shots"

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 57 99); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then break; fi
  done
  Xvfb ":$n" -screen 0 1024x768x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  sleep 1
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits for a window with the exact name, and prints its id.
window() {
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits until a window is gone.
gone() {
  for _ in $(seq 1 100); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

"$run" "$build/bin/write_fixtures.exe" "$work" >/dev/null

check() {   # program caption stream
  program=$1 caption=$2 stream=$3
  out="$work/$program-out"
  mkdir -p "$out"
  (cd "$out" && exec "$run" "$build/bin/$program.exe") >/dev/null 2>&1 &
  pid=$!
  main=$(window "$caption") || fail "$program: no dialog"
  xdotool windowfocus --sync "$main"
  sleep 0.5
  sleep 1
  xwd -root -silent | convert xwd:- "$shots/$program-dialog.png"

  xdotool windowfocus --sync "$main" key ctrl+o
  open=$(window "Open Stream") || fail "$program: Ctrl+O showed no open-file dialog"
  xdotool windowfocus --sync "$open"
  sleep 0.3
  xdotool type --delay 40 "Z:${work//\//\\}\\$stream.manifest"
  sleep 1
  xdotool key Return
  gone "$open" || fail "$program: the open-file dialog stayed"
  xdotool windowfocus --sync "$main" key Down
  sleep 0.3
  xwd -root -silent | convert xwd:- "$shots/$program-list.png"
  xdotool key ctrl+s
  prompt=$(window "Select Location") || fail "$program: Ctrl+S showed no prompt"
  sleep 0.5
  xdotool windowfocus --sync "$prompt"
  sleep 0.3
  xdotool key Return
  gone "$prompt" || fail "$program: the prompt stayed"
  sleep 2
  # The folder picker opens in the current directory, the output folder.
  picker=$(window "Browse for Folder") || fail "$program: no folder picker"
  # The picker fills its folder tree before it takes keys; Escape is pressed until it is gone.
  sleep 2
  xwd -root -silent | convert xwd:- "$shots/$program-picker.png"
  for _ in $(seq 1 30); do
    xdotool search --onlyvisible --name '^Browse for Folder$' >/dev/null 2>&1 || break
    xdotool windowfocus --sync "$picker" key Escape 2>/dev/null || true
    sleep 1
  done
  gone "$picker" || fail "$program: the folder picker stayed"
  # A cancelled folder choice writes nothing.
  [ -z "$(ls -A "$out")" ] || fail "$program: files written after a cancelled folder choice"
  xdotool windowfocus --sync "$main" key alt+F4
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "$program: did not close"; fi
  wait "$pid" || fail "$program: exit code $?"
  echo "$program: ok"
}

check soundgrab "Sound Grabber" audio
check modelgrab "Model Grabber" art
