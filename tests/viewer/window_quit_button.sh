#!/bin/sh
# The viewer in its SDL window on a virtual X display: a synthetic click on
# the quit button ends the program with status 0, and closing the window
# (SDL turns SIGTERM into the same quit event as the window's close button)
# ends it with status 0 too. Skipped (77) without xvfb-run or xdotool.
# Usage: window_quit_button.sh BUILD_DIR
set -u
build=$1
window_tools="xvfb-run xdotool"
. "$(dirname "$0")/window_run_dir.sh"

cat >"$dir/session.sh" <<'SESSION'
#!/bin/sh
# Runs inside the virtual display: $1 the program, $2 "click" or "close".
cd "$(dirname "$0")"
"$1" >out.txt 2>err.txt &
pid=$!
win=""
for i in $(seq 1 100); do
  win=$(xdotool search --name '^ZOLT Viewer$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window"; kill "$pid"; exit 2; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
if [ "$2" = click ]; then
  # The drawn pointer goes where the host pointer is: the quit button's
  # middle (621, 34 from the top).
  xdotool mousemove $((X + 621)) $((Y + 34)); sleep 0.3
  xdotool mousedown 1; sleep 0.3
  xdotool mouseup 1
else
  kill -TERM "$pid"
fi
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program still runs"; kill -KILL "$pid"; exit 3
fi
wait "$pid"
status=$?
cat out.txt err.txt
exit "$status"
SESSION
chmod +x "$dir/session.sh"

for how in click close; do
  xvfb-run -a -s "-screen 0 1024x768x24" "$dir/session.sh" "$build/zoltview" "$how"
  status=$?
  echo "$how: status $status"
  [ "$status" -eq 0 ] || exit 1
done
exit 0
