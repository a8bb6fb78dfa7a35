#!/usr/bin/env bash
# The Windows builds of missionforge and radarforge under Wine: Enter and Escape leave each dialog
# open (neither closes a generator), with a screenshot after them; Alt+F4 then ends the program
# with exit code 0.
#   window_programs.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || exec "$here/../../scripts/wine-session" "$0" "$@"
. "$here/../ui/wine_ui.sh"
shots="$build/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT

for entry in "missionforge:Mission Forge" "radarforge:Radar Forge"; do
  program=${entry%%:*} caption=${entry#*:}
  (cd "$work" && exec "$here/../../cmake/wine-run" "$build/bin/$program.exe") >/dev/null 2>&1 &
  pid=$!
  main=$(ui_window "$caption") || fail "$program: no dialog \"$caption\""
  ui_keys "$main" Return Escape
  sleep 0.5
  ui_window "$caption" >/dev/null || fail "Enter or Escape closed $program"
  ui_shot "$program-after-keys" "$main"
  ui_keys "$main" alt+F4
  ui_exit_code $pid || fail "$program: exit code $? after Alt+F4"
  pid=
  echo "$program: ok"
done
