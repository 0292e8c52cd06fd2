#!/usr/bin/env bash
# Start-up of the game, from outside the process, to the moment its main window and the "Game Start"
# dialog are drawn with the dialog's level sample, beside the toolkit's own program showing the same two
# windows with the same sample (bench/startup/minimal_window.cpp, "dialog") and its main window alone,
# started turn about under Xvfb: bare, then under a window manager (openbox). The probe finds the
# windows from the server's map events and counts a window as drawn when a few known pixels of it (8,
# those drawn last first) have the colours that a recorded run showed once it had settled
# (startup_probe): under a window manager an unpainted window shows what lies beneath it, not black.
# A second choice of known pixels, from a disjoint grid, is measured in the same turns: an independent
# probe of the same kind, whose ratio must agree within 0.03. For each setting it prints the medians of
# the time and of the peak resident memory at that moment, and the game's figures against the
# toolkit's two windows beside their goals.
#   bench/startup.sh [BUILD_DIR] [RUNS]
# TESSORA_BENCH_DISPLAY=:N names the X display to use; TESSORA_BENCH_CPUS=LIST runs the measured
# programs on those processors (taskset -c); TESSORA_BENCH_SETTINGS="bare openbox" picks the settings.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-15}
settings=${TESSORA_BENCH_SETTINGS:-bare openbox}
work=$(mktemp -d)
# The X server picks a free display itself and writes its number, unless TESSORA_BENCH_DISPLAY names
# one; a server that does not answer (its display was still being let go) is started again. It keeps
# running between the programs (-noreset): a reset after each one could refuse the next connection.
xvfb=
wm=
stop() { if [ -n "$1" ]; then kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; fi; return 0; }
trap 'stop "$wm"; stop "$xvfb"; rm -rf "$work"' EXIT
for attempt in 1 2 3 4 5; do
  rm -f "$work/display"
  if [ -n "${TESSORA_BENCH_DISPLAY:-}" ]; then
    Xvfb "$TESSORA_BENCH_DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    echo "${TESSORA_BENCH_DISPLAY#:}" >"$work/display"
  else
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  fi
  xvfb=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=":$(cat "$work/display")"
  for _ in $(seq 100); do
    kill -0 $xvfb 2>/dev/null || break
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break 2
    sleep 0.05
  done
  stop "$xvfb"
  xvfb=
  sleep 1
  [ "$attempt" = 5 ] && { echo "startup.sh: no X server could be started" >&2; exit 1; }
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
mkdir "$work/play"
cp -r "$build/play/." "$work/play/"
# Settings and the instance lock of their own, so that a game running elsewhere does not count.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

probe="$build/bench/startup_probe"
pin=()
[ -n "${TESSORA_BENCH_CPUS:-}" ] && pin=(taskset -c "$TESSORA_BENCH_CPUS")
# MODE is --record or --against, DIR the recorded pixels of that program in this setting; GRID (0 or
# 3) picks the grid the known pixels come from.
game() { (cd "$work/play" && TESSORA_PROBE_GRID=${3:-0} "$probe" "$1" "$2/game" "Tessora" "Game Start" -- "${pin[@]}" "$build/bin/tessora"); }
dialog() { TESSORA_PROBE_GRID=${3:-0} "$probe" "$1" "$2/dialog" "Minimal" "Game Start" -- "${pin[@]}" "$build/bench/minimal_window" dialog; }
window() { "$probe" "$1" "$2/window" "Minimal" -- "${pin[@]}" "$build/bench/minimal_window"; }

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.1f", (a - b) / 1024}'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN {print (v <= g ? "ok" : "MISSED")}'; }

measure() {
  local setting=$1 ref=$work/ref/$1 out=$work/runs.$1
  mkdir -p "$ref/game" "$ref/dialog" "$ref/window"
  # What each program's windows show once settled, in this setting.
  game --record "$ref" >/dev/null
  dialog --record "$ref" >/dev/null
  window --record "$ref" >/dev/null
  game --record "$ref" 3 >/dev/null
  dialog --record "$ref" 3 >/dev/null
  # One warm-up of each, then the three in turn, so that a change in the machine's load falls on all.
  game --against "$ref" >/dev/null; dialog --against "$ref" >/dev/null; window --against "$ref" >/dev/null
  for _ in $(seq "$runs"); do
    g=$(game --against "$ref"); d=$(dialog --against "$ref"); w=$(window --against "$ref")
    g3=$(game --against "$ref" 3); d3=$(dialog --against "$ref" 3)
    echo "$g $d $w $g3 $d3" >>"$out"
  done
  column() { awk -v c="$1" '{print $c}' "$out" | median; }
  local game_ms game_kib game_faults dialog_ms dialog_kib dialog_faults window_ms window_kib window_faults
  local ratio window_ratio extra
  game_ms=$(column 1); game_kib=$(column 2); game_faults=$(column 3)
  dialog_ms=$(column 4); dialog_kib=$(column 5); dialog_faults=$(column 6)
  window_ms=$(column 7); window_kib=$(column 8); window_faults=$(column 9)
  # The ratio of each turn's pair, then their median: it holds when the machine's speed drifts.
  ratio=$(awk '{print $1 / $4}' "$out" | median)
  window_ratio=$(awk '{print $1 / $7}' "$out" | median)
  local second agreement
  second=$(awk '{print $10 / $13}' "$out" | median)
  agreement=$(awk -v a="$ratio" -v b="$second" 'BEGIN {d = a - b; printf "%.3f", d < 0 ? -d : d}')
  extra=$(difference "$game_kib" "$dialog_kib")
  echo "$setting: start-up until both windows are drawn with the level sample, medians of $runs interleaved runs"
  echo "  (time, peak resident memory, page faults until then):"
  printf '  %-48s %7.1f ms %6s MiB %6d\n' "tessora: main window and Game Start dialog" "$game_ms" "$(mib "$game_kib")" \
    "$game_faults"
  printf '  %-48s %7.1f ms %6s MiB %6d\n' "toolkit: the same two windows with the sample" "$dialog_ms" \
    "$(mib "$dialog_kib")" "$dialog_faults"
  printf '  %-48s %7.1f ms %6s MiB %6d\n' "toolkit: the main window alone" "$window_ms" "$(mib "$window_kib")" \
    "$window_faults"
  printf '  tessora against the main window alone:  %.2fx   %s MiB\n' "$window_ratio" \
    "$(difference "$game_kib" "$window_kib")"
  printf '  %s: start-up against the toolkit'"'"'s two windows:  %.2fx    (goal: at most 1.10x) %s\n' \
    "$setting" "$ratio" "$(verdict "$ratio" 1.10)"
  printf '  %s: peak memory against them:               %s MiB (goal: at most +1 MiB) %s\n' \
    "$setting" "$extra" "$(verdict "$extra" 1.0)"
  printf '  %s: a second probe (other known pixels) says %.2fx: they differ by %s (goal: at most 0.03) %s\n' \
    "$setting" "$second" "$agreement" "$(verdict "$agreement" 0.03)"
}

for setting in $settings; do
  case $setting in
    bare) measure bare ;;
    openbox)
      openbox --sm-disable >/dev/null 2>&1 &
      wm=$!
      # The window manager is up once it has claimed the screen.
      for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
      done
      measure openbox
      stop "$wm"
      wm=
      ;;
    *) echo "startup.sh: unknown setting $setting" >&2; exit 2 ;;
  esac
done
