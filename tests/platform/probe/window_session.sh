#!/usr/bin/env bash
# Drives the window probe inside an X server (run under xvfb-run): waits
# for its window, captures it, moves and clicks the mouse, types, and
# captures it again with the cursor shown; the probe records the session.
# usage: window_session.sh PROBE OUTDIR
set -u
probe=$1 out=$2
# In sanitizer builds: the X, D-Bus and GL libraries keep a few blocks until
# exit, which the leak checker would count against the probe.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$probe" "$out" --scale 2 --record "$out/session.rec" >"$out/probe.out" 2>&1 &
pid=$!
for _ in $(seq 200); do [ -f "$out/ready" ] && break; sleep 0.05; done
sleep 0.3
eval "$(xdotool search --name '^KINEMAX$' getwindowgeometry --shell)"
echo "$X $Y $WIDTH $HEIGHT" >"$out/geometry"
# Screen pixel (x, y) of the 2x window lies at the centre of its 2x2 square.
at() { xdotool mousemove $((X + 2 * $1 + 1)) $((Y + 2 * $2 + 1)); sleep 0.2; }
step() { "$@"; sleep 0.2; }

xwd -name KINEMAX -silent -out "$out/hidden.xwd"
at 100 50
step xdotool click 1
step xdotool click 3
step xdotool type --delay 50 'Ab1'
step xdotool key --delay 50 Up Home KP_Home Return BackSpace Tab shift+Tab
step xdotool key S
at 150 120
sleep 0.2
xwd -name KINEMAX -silent -out "$out/cursor.xwd"
step xdotool key W
xdotool getmouselocation --shell >"$out/pointer"
step xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill "$pid" 2>/dev/null
wait "$pid"
echo $? >"$out/status"
