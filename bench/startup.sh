#!/usr/bin/env bash
# Start-up time of the game, from outside the process, to the first painted frame of the main window
# and the open "Game Start" dialog, under Xvfb: the median of 10 runs, beside a minimal Qt window.
#   bench/startup.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
display=":$((200 + RANDOM % 50))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
play=$(mktemp -d)
cp -r "$build/play/." "$play/"
export XDG_CONFIG_HOME=$play/config

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() {
  for _ in $(seq 10); do "$build/bench/startup_probe" "$@"; done | median
}

game=$(cd "$play" && measure "Tessora" "Game Start" -- "$build/bin/tessora")
minimal=$(measure "Minimal" -- "$build/bench/minimal_window")
echo "start-up to first painted frame (median of 10):"
echo "  tessora, main window and Game Start dialog: $game ms"
echo "  minimal Qt window:                          $minimal ms"
rm -rf "$play"
