# Shell functions for the tests that drive the Windows build's window programs under Wine on a
# virtual display: waiting for windows with a deadline, screenshots that are checked, closing.
# Source it; the caller sets `shots` (the screenshot folder) and has DISPLAY set.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to 20 s for a visible window with exactly this name, and prints its id.
ui_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .
}

# Waits up to 10 s until a window is gone.
ui_gone() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for a process to end and gives its exit code.
ui_exit_code() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ] && kill -0 "$1" 2>/dev/null; do sleep 0.1; done
  kill -0 "$1" 2>/dev/null && return 124
  local code=0
  wait "$1" || code=$?
  return $code
}

# Keeps a screenshot of a window as $shots/NAME.png once it is the window's size, shows more
# than a flat colour (it has been drawn) and, when an earlier screenshot is named, differs from
# it (what a step should have changed has been drawn); fails when that takes longer than 10 s.
# The window's own picture is taken: under Xvfb a picture of the whole display may still show
# a dialog box that Wine has drawn as a black rectangle.
#   ui_shot NAME WINDOW [EARLIER]
ui_shot() {
  local file="$shots/$1.png" window=$2 before=${3:+$shots/$3.png}
  local deadline=$((SECONDS + 10)) size colours
  while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")" || fail "no window $window"
    xwd -id "$window" -silent | convert xwd:- "$file" || fail "no screenshot $1"
    size=$(identify -format '%wx%h' "$file")
    colours=$(identify -format '%k' "$file")
    if [ "$size" = "${WIDTH}x${HEIGHT}" ] && [ "$colours" -gt 2 ] &&
       { [ -z "$before" ] || ! cmp -s <(convert "$file" rgb:-) <(convert "$before" rgb:-); }; then
      return 0
    fi
    [ $SECONDS -lt $deadline ] || fail "screenshot $1: $size, $colours colours${before:+, as $3}"
    sleep 0.2
  done
}

# Presses keys in a window once it has the focus.
ui_keys() {
  local window=$1; shift
  xdotool windowfocus --sync "$window" key "$@"
}
