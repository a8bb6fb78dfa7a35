#!/usr/bin/env bash
# Starts a window program of the Windows build under Wine, waits for its dialog, keeps a
# screenshot of it, closes it with Alt+F4 and wants exit code 0.
#   window_starts.sh <build folder> <program> <caption>
set -euo pipefail
build=$(cd "$1" && pwd) program=$2 caption=$3
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || exec "$here/../../scripts/wine-session" "$0" "$@"
. "$here/wine_ui.sh"
shots="$build/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT

(cd "$work" && exec "$here/../../cmake/wine-run" "$build/bin/$program.exe") >/dev/null 2>&1 &
pid=$!
main=$(ui_window "$caption") || fail "$program: no dialog \"$caption\""
xdotool windowfocus --sync "$main"
ui_shot "$program-start" "$main"
ui_keys "$main" alt+F4
ui_exit_code $pid || fail "$program: exit code $? after Alt+F4"
pid=
echo "$program: ok"
