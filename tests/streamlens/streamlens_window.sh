#!/usr/bin/env bash
# Starts the Windows build of streamlens under Wine on a virtual display, opens a stream with
# Ctrl+O, selects a texture and keeps a screenshot of its preview, saves it with Ctrl+S, selects
# an audio asset and saves it, each through the real save dialog, compares both files with the
# ones the native build writes, and closes the dialog, which must end the program with 0. Then
# it shows the preview's drawing in a top-level window and keeps a screenshot of it.
#   streamlens_window.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
# The display and the prefix come from the suite's one Wine session, started here when the
# caller runs none.
export ORVKIT_WINE_BUILD="$build"
[ -n "${DISPLAY:-}" ] || exec "$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-session" "$0" "$@"
. "$(cd "$(dirname "$0")/../ui" && pwd)/wine_ui.sh"
run="$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run"
shots="$build/screenshots"
work=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$shots"

# The Windows name of a file of the work folder.
winpath() { local p="Z:$work/$1"; echo "${p//\//\\}"; }

# Answers a file dialog with a path typed over the name it offers.
answer() {   # title path
  dialog=$(ui_window "$1") || fail "no dialog \"$1\""
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  sleep 0.5
  xdotool key Return
  ui_gone "$dialog" || fail "the dialog \"$1\" stayed"
}

# Waits for a saved file and compares it with the expected one.
saved() {   # name
  for _ in $(seq 1 100); do [ -s "$work/out/$1" ] && break; sleep 0.1; done
  cmp "$work/out/$1" "$work/expected/$1" || fail "$1 differs from the native build's"
}

"$run" "$build/bin/write_lens_fixtures.exe" "$work" >/dev/null
mkdir -p "$work/out"
(cd "$work/out" && exec "$run" "$build/bin/streamlens.exe") >/dev/null 2>&1 &
pid=$!
main=$(ui_window "Stream Lens") || fail "no dialog"
xdotool windowfocus --sync "$main"
sleep 1

xdotool windowfocus --sync "$main" key ctrl+o
answer "Open Stream" "$(winpath lens.manifest)"
# The first item, the 200 x 120 texture.
xdotool windowfocus --sync "$main" key Down
sleep 2
xwd -root -silent | convert xwd:- "$shots/streamlens-texture.png"

xdotool windowfocus --sync "$main" key ctrl+s
answer "Save texture" "$(winpath out/sky.dds)"
saved sky.dds

# The fourth item, the audio asset.
xdotool windowfocus --sync "$main" key Down Down Down
sleep 1
xwd -root -silent | convert xwd:- "$shots/streamlens-audio.png"
xdotool windowfocus --sync "$main" key ctrl+s
answer "Save Audio File" "$(winpath out/hum.wav)"
saved hum.wav

xdotool windowfocus --sync "$main" key alt+F4
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "did not close"; fi
wait "$pid" || fail "exit code $?"

# The preview's own drawing in a top-level window of the pane's size at the top-left corner of
# the display: the 200 x 120 picture at the quad's top-left, the rest of the 256 x 128 quad and
# of the pane black.
"$run" "$build/bin/preview_window.exe" >/dev/null 2>&1 &
pid=$!
ui_window "Stream Lens preview" >/dev/null || fail "no preview window"
sleep 3
xwd -root -silent | convert xwd:- -crop 557x577+0+0 "$shots/streamlens-preview.png"
# Inside the picture, in the padding, and beyond the quad.
pixel() { convert "$shots/streamlens-preview.png" -format "%[pixel:p{$1,$2}]" info:; }
[ "$(pixel 100 60)" != "srgb(0,0,0)" ] || fail "no picture at the top-left of the preview"
[ "$(pixel 230 60)" = "srgb(0,0,0)" ] || fail "the padding beside the picture is not black"
[ "$(pixel 400 300)" = "srgb(0,0,0)" ] || fail "the pane beyond the quad is not black"
wait "$pid" || fail "the preview window ended with $?"
echo "streamlens: ok"
