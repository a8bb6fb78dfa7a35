#!/usr/bin/env bash
# Starts the Windows builds of missionforge and radarforge under Wine on a virtual display, keeps
# a screenshot of each dialog, checks that Enter and Escape leave it open, and closes it with
# Alt+F4, which must end the program with exit code 0.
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

for entry in "missionforge:Mission Forge" "radarforge:Radar Forge"; do
  program=${entry%%:*}
  caption=${entry#*:}
  (cd "$work" && exec "$run" "$build/bin/$program.exe") >/dev/null 2>&1 &
  pid=$!
  main=$(window "$caption") || fail "$program showed no dialog"
  xdotool windowfocus --sync "$main"
  sleep 1
  xwd -root -silent | convert xwd:- "$shots/$program-dialog.png"

  xdotool key Return Escape
  sleep 0.5
  xdotool search --onlyvisible --name "^$caption\$" >/dev/null || fail "Enter or Escape closed $program"

  # Without a window manager the display may not hand the focus over at once; a key sent before
  # it is lost, so the close is asked for again until the program has ended.
  for _ in $(seq 1 5); do
    xdotool windowfocus --sync "$main" key alt+F4 2>/dev/null || true
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  if kill -0 "$pid" 2>/dev/null; then fail "$program did not close"; fi
  wait "$pid" || fail "$program: exit code $?"
  echo "$program: ok"
done
