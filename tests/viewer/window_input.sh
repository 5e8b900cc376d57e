#!/bin/sh
# The viewer in its SDL window on a virtual X display, used with xdotool as
# a user would:
#   pointer W H WW WH  in the mode W x H, whose window is WW x WH, the host
#                      pointer where the window opens, its moves to the
#                      window's corners, its centre and the quit button, and
#                      back in after leaving it, put
#                      the drawn pointer's hot spot on the mode pixel under
#                      the host pointer (read from the program's Alt+S
#                      screenshots); then the quit button ends the program
#   clicks             ten instant clicks on the About button open the box
#                      ten times (closed with Enter in between)
#   held_key           over a list of slow pictures opened with a quick
#                      Alt+F3 (a multi-image list), PgDn held, then
#                      released, steps at most one picture more than the one
#                      under way at the release
# Skipped (77) without xvfb-run, xdotool or xwd.
# Usage: window_input.sh BUILD_DIR PROBE pointer W H WW WH | clicks | held_key
set -u

if [ "${1:-}" != session ]; then
  build=$1
  window_tools="xvfb-run xdotool xwd"
  . "$(dirname "$0")/window_run_dir.sh"
  shift
  xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" session "$dir" "$build/zoltview" "$@"
  exit $?
fi

# Inside the virtual display.
shift
cd "$1" || exit 2
program=$2 probe=$3 what=$4
shift 4
pid=""
fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  cat out.txt err.txt 2>/dev/null
  exit 1
}

# Starts the viewer in the mode $1 x $2 and waits for its window to take
# the size $3 x $4; sets win, X, Y, WIDTH, HEIGHT.
start() {
  # The program puts its pointer near the top-left corner at the start.
  printf '[VideoMode]\r\n%s,%s\r\n[MousePosition]\r\n0.1,0.1\r\n' "$1" "$2" >REDIDAVA.CFG
  "$program" >out.txt 2>err.txt &
  pid=$!
  win=""
  for i in $(seq 1 100); do
    win=$(xdotool search --name '^ZOLT Viewer$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window"
  for i in $(seq 1 100); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$WIDTH" -eq "$3" ] && [ "$HEIGHT" -eq "$4" ] && break
    sleep 0.1
  done
  [ "$WIDTH" -eq "$3" ] && [ "$HEIGHT" -eq "$4" ] || fail "window ${WIDTH}x$HEIGHT, not $3x$4"
  sleep 0.5
}

# Moves the host pointer to the window point ($1, $2).
move() {
  xdotool mousemove --sync $((X + $1)) $((Y + $2))
  sleep 0.3
}

# The program's screenshot (Alt+S) as the file $1.
shot() {
  rm -f ZOLTVEWR.BMP
  xdotool key alt+s
  for i in $(seq 1 100); do
    [ -f ZOLTVEWR.BMP ] && break
    sleep 0.1
  done
  [ -f ZOLTVEWR.BMP ] || fail "no screenshot"
  mv ZOLTVEWR.BMP "$1"
}

dump() { xwd -id "$win" -silent >"$1" || fail "no window dump"; }

# Waits for the program to end; its status must be 0.
ended() {
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "status $status"
}

case "$what" in
pointer)
  W=$1 H=$2
  # The host pointer where the window opens and then takes the mode's
  # size under it (the screen's centre; nothing moves it before a window
  # exists).
  start "$W" "$H" "$3" "$4"
  shot start.bmp
  eval "$(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/hostx=\1 hosty=\2/')"
  # The screenshot the others are compared with, the pointer well away
  # from every place looked at.
  rx=$((WIDTH / 4)) ry=$((HEIGHT * 3 / 4))
  move "$rx" "$ry"
  shot ref.bmp
  # Window point, name, screenshot (shot.bmp): the pointer must lie on a
  # mode pixel under the window point, exactly the mode's corner at the
  # window's corner, else one that the host pixel covers.
  check() {
    got=$("$probe" pointer "${4:-shot.bmp}" ref.bmp gfx/mouseimg.gif $(($rx * W / WIDTH)) $(($ry * H / HEIGHT))) ||
      fail "$3: pointer not found ($got)"
    set -- "$1" "$2" "$3" $got
    xlo=$(($1 * W / WIDTH)) xhi=$(((($1 + 1) * W + WIDTH - 1) / WIDTH - 1))
    ylo=$(($2 * H / HEIGHT)) yhi=$(((($2 + 1) * H + HEIGHT - 1) / HEIGHT - 1))
    [ "$1" -eq 0 ] && xhi=0
    [ "$1" -eq $((WIDTH - 1)) ] && xlo=$((W - 1))
    [ "$2" -eq 0 ] && yhi=0
    [ "$2" -eq $((HEIGHT - 1)) ] && ylo=$((H - 1))
    echo "$3: window ($1, $2), pointer ($4, $5)"
    [ "$4" -ge "$xlo" ] && [ "$4" -le "$xhi" ] && [ "$5" -ge "$ylo" ] && [ "$5" -le "$yhi" ] ||
      fail "$3: pointer at ($4, $5), not in $xlo..$xhi x $ylo..$yhi"
  }
  at() {
    move "$1" "$2"
    shot shot.bmp
    check "$@"
  }
  check $((hostx - X)) $((hosty - Y)) "at the start" start.bmp
  at 0 0 "top left"
  at $((WIDTH - 1)) 0 "top right"
  at 0 $((HEIGHT - 1)) "bottom left"
  at $((WIDTH - 1)) $((HEIGHT - 1)) "bottom right"
  at $((WIDTH / 2)) $((HEIGHT / 2)) "centre"
  quitx=$(((W - 19) * WIDTH / W)) quity=$((34 * HEIGHT / H))
  # Out of the window below it, back in at another place.
  move $((WIDTH / 2)) $((HEIGHT + 30))
  at $((WIDTH * 630 / 640)) $((HEIGHT * 400 / 480)) "re-entered"
  move $((WIDTH / 2)) $((HEIGHT + 30))
  at "$quitx" "$quity" "quit button"
  xdotool click 1
  ended
  ;;
clicks)
  start 640 480 640 480
  move $((640 - 47)) 34  # the About button's middle
  dump base.xwd
  # Pixels of the window that differ from base.xwd, polled for up to 3 s
  # until the count is above ($1 = gt) or below ($1 = lt) $2.
  until_differs() {
    for j in $(seq 1 30); do
      dump now.xwd
      n=$("$probe" differs base.xwd now.xwd)
      [ "$n" -"$1" "$2" ] && return 0
      sleep 0.1
    done
    return 1
  }
  opened=0
  for i in $(seq 1 10); do
    xdotool click 1
    until_differs gt 2000 && opened=$((opened + 1))
    xdotool key Return
    until_differs lt 50 || fail "click $i: the box did not close"
  done
  echo "clicks: $opened of 10 opened the About box"
  [ "$opened" -eq 10 ] || fail "clicks lost"
  kill -TERM "$pid"
  ended
  ;;
held_key)
  "$probe" pictures . 9 8000 6000 || fail "cannot write the pictures"
  start 640 480 640 480
  cx=320 cy=260  # inside the shown picture
  move "$cx" "$cy"
  # A quick Alt+F3 opens the multi-image dialog, which offers the first
  # file, pic1.jpg; its Open button takes it.
  xdotool key alt+F3
  sleep 0.5
  move 437 354
  xdotool click 1
  shown() { dump now.xwd; "$probe" picture now.xwd "$cx" "$cy"; }
  for i in $(seq 1 100); do
    [ "$(shown)" -eq 1 ] && break
    sleep 0.3
  done
  [ "$(shown)" -eq 1 ] || fail "the first picture is not shown"
  xdotool keydown Next
  sleep 1.2
  # The picture on the screen is read just after the release: a dump and its
  # reading take long enough for a picture to be finished meanwhile, which
  # read before the release would count as a step after it.
  xdotool keyup Next
  at_release=$(shown)
  last=0 now=$(shown)
  while [ "$now" -ne "$last" ]; do
    sleep 2
    last=$now now=$(shown)
  done
  echo "held PgDn: picture $at_release shown at the release, $now at the end"
  [ "$at_release" -ge 2 ] || fail "PgDn stepped nothing"
  [ $((now - at_release)) -le 2 ] || fail "PgDn went on stepping after the release"
  kill -TERM "$pid"
  ended
  ;;
*) fail "what: $what" ;;
esac
exit 0
