#!/usr/bin/env bash
# Starts the Windows builds of soundgrab and modelgrab under Wine on a virtual display, keeps a
# screenshot of each dialog with its menu bar, opens a stream with Ctrl+O, starts a save of
# the first item with Ctrl+S (the prompt answered, the folder picker cancelled), and closes the
# dialog, which must end the program with exit code 0.
#   window_programs.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || exec "$here/../../scripts/wine-session" "$0" "$@"
. "$here/../ui/wine_ui.sh"
run="$here/../../cmake/wine-run"
shots="$build/screenshots"
work=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$shots"

"$run" "$build/bin/write_fixtures.exe" "$work" >/dev/null

check() {   # program caption stream
  program=$1 caption=$2 stream=$3
  out="$work/$program-out"
  mkdir -p "$out"
  (cd "$out" && exec "$run" "$build/bin/$program.exe") >/dev/null 2>&1 &
  pid=$!
  main=$(ui_window "$caption") || fail "$program: no dialog"
  xdotool windowfocus --sync "$main"
  ui_shot "$program-dialog" "$main"

  ui_keys "$main" ctrl+o
  open=$(ui_window "Open Stream") || fail "$program: Ctrl+O showed no open-file dialog"
  xdotool windowfocus --sync "$open"
  # The file name box takes keys once the dialog is drawn.
  ui_shot "$program-open" "$open" "$program-dialog"
  xdotool type --delay 40 "Z:${work//\//\\}\\$stream.manifest"
  xdotool key Return
  ui_gone "$open" || fail "$program: the open-file dialog stayed"
  ui_keys "$main" Down
  ui_shot "$program-list" "$main" "$program-dialog"
  xdotool key ctrl+s
  prompt=$(ui_window "Select Location") || fail "$program: Ctrl+S showed no prompt"
  ui_keys "$prompt" Return
  ui_gone "$prompt" || fail "$program: the prompt stayed"
  # The folder picker opens in the current directory, the output folder.
  picker=$(ui_window "Browse for Folder") || fail "$program: no folder picker"
  ui_shot "$program-picker" "$picker" "$program-list"
  # The picker fills its folder tree before it takes keys; Escape is pressed until it is gone.
  deadline=$((SECONDS + 30))
  while xdotool search --onlyvisible --name '^Browse for Folder$' >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "$program: the folder picker stayed"
    xdotool windowfocus --sync "$picker" key Escape 2>/dev/null || true
    sleep 0.5
  done
  # A cancelled folder choice writes nothing.
  [ -z "$(ls -A "$out")" ] || fail "$program: files written after a cancelled folder choice"
  ui_keys "$main" alt+F4
  ui_exit_code $pid || fail "$program: exit code $? after Alt+F4"
  pid=
  echo "$program: ok"
}

check soundgrab "Sound Grabber" audio
check modelgrab "Model Grabber" art
