#!/usr/bin/env bash
# Starts the Windows build of imagedeclare under Wine on a virtual display, keeps screenshots of
# its dialog, types a folder into the field and presses Generate XML (one generation through the
# real dialog), checks that Enter and Escape leave the dialog open, opens and cancels the folder
# picker, and closes the dialog, which must end the program with exit code 0.
#   window_program.sh <build folder>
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

shot() { xwd -root -silent | convert xwd:- "$shots/imagedeclare-$1.png"; }

# Waits until a file exists.
appears() {
  for _ in $(seq 1 100); do [ -e "$1" ] && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$work/images" "$work/blocked/b.xml"
: > "$work/images/Lake.TGA"
: > "$work/images/R&D.tga"
: > "$work/blocked/a.tga"
: > "$work/blocked/b.tga"
windows_path() { echo "Z:${1//\//\\}"; }

(cd "$work" && exec "$run" "$build/bin/imagedeclare.exe") >/dev/null 2>&1 &
pid=$!
main=$(ui_window "Image Declaration Tool") || fail "no dialog"
xdotool windowfocus --sync "$main"
sleep 1
shot dialog

# The focus starts on Generate XML, the first control; Tab leads to the folder field.
xdotool windowfocus --sync "$main" key Tab
sleep 0.3
xdotool type --delay 30 "$(windows_path "$work/images")"
sleep 0.3
xdotool key alt+g
appears "$work/images/Lake.xml" || fail "Generate XML wrote no Lake.xml"
appears "$work/images/R&D.xml" || fail "Generate XML wrote no R&D.xml"
sleep 0.5
shot generated
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<AssetDeclaration xmlns="urn:orvane:mod-kit:asset-declaration" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\r\n  <Texture id="Lake" File="Lake.TGA" />\r\n</AssetDeclaration>\r\n' |
  cmp - "$work/images/Lake.xml" || fail "Lake.xml differs"
if command -v xmllint >/dev/null; then
  xmllint --noout "$work/images/Lake.xml" "$work/images/R&D.xml" || fail "declarations are no XML"
fi

# A declaration that cannot be made shows on the status label.
xdotool key Tab  # into the field, its text selected
xdotool type --delay 30 "$(windows_path "$work/blocked")"
sleep 0.3
xdotool key alt+g
appears "$work/blocked/a.xml" || fail "Generate XML wrote no a.xml"
sleep 0.5
shot failed

# Enter and Escape do nothing.
xdotool key Return Escape
sleep 0.5
xdotool search --onlyvisible --name '^Image Declaration Tool$' >/dev/null || fail "Enter or Escape closed the dialog"

xdotool key alt+b
picker=$(ui_window "Browse for Folder") || fail "Browse showed no folder picker"
sleep 2
shot picker
for _ in $(seq 1 30); do
  xdotool search --onlyvisible --name '^Browse for Folder$' >/dev/null 2>&1 || break
  xdotool windowfocus --sync "$picker" key Escape 2>/dev/null || true
  sleep 1
done
xdotool search --onlyvisible --name '^Browse for Folder$' >/dev/null 2>&1 && fail "the folder picker stayed"
sleep 0.5
shot cancelled

xdotool windowfocus --sync "$main" key alt+F4
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "did not close"; fi
wait "$pid" || fail "exit code $?"
echo "imagedeclare: ok"
