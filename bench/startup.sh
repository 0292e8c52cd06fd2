#!/usr/bin/env bash
# Start-up of the game, from outside the process, to the first painted frame of the main window and
# the open "Game Start" dialog, under Xvfb, beside a minimal Qt main window with a menu bar (and a
# bare Qt widget, and the main window beside a dialog of the toolkit's widgets for the same controls)
# started in the same run, turn about: the medians of the time and of the peak resident memory at that
# frame, and the game's figures against the main window's (the goals) and against the main window with
# that dialog (what the game adds to the toolkit's own cost of its two windows).
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-15}
work=$(mktemp -d)
# The X server picks a free display itself and writes its number, unless TESSORA_BENCH_DISPLAY names
# one; a server that does not answer (its display was still being let go) is started again. It keeps
# running between the programs (-noreset): a reset after each one could refuse the next connection.
xvfb=
trap 'if [ -n "$xvfb" ]; then kill $xvfb 2>/dev/null && wait $xvfb 2>/dev/null; fi; rm -rf "$work"' EXIT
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
  kill $xvfb 2>/dev/null && wait $xvfb 2>/dev/null
  sleep 1
  [ "$attempt" = 5 ] && { echo "startup.sh: no X server could be started" >&2; exit 1; }
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
mkdir "$work/play"
cp -r "$build/play/." "$work/play/"
# Settings and the instance lock of their own, so that a game running elsewhere does not count.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

probe="$build/bench/startup_probe"
game() { (cd "$work/play" && "$probe" "Tessora" "Game Start" -- "$build/bin/tessora"); }
window() { "$probe" "Minimal" -- "$build/bench/minimal_window"; }
bare() { "$probe" "Minimal" -- "$build/bench/minimal_window" bare; }
dialog() { "$probe" "Minimal" "Game Start" -- "$build/bench/minimal_window" dialog; }

# One warm-up of each, then the four in turn, so that a change in the machine's load falls on all.
game >/dev/null; window >/dev/null; bare >/dev/null; dialog >/dev/null
for _ in $(seq "$runs"); do
  g=$(game); w=$(window); b=$(bare); d=$(dialog)
  echo "$g $w $b $d" >>"$work/runs"
done

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
column() { awk -v c="$1" '{print $c}' "$work/runs" | median; }
game_ms=$(column 1); game_kib=$(column 2)
window_ms=$(column 3); window_kib=$(column 4)
bare_ms=$(column 5); bare_kib=$(column 6)
dialog_ms=$(column 7); dialog_kib=$(column 8)
# The ratio of each turn's pair, then their median: it holds when the machine's speed drifts.
ratio=$(awk '{print $1 / $3}' "$work/runs" | median)
dialog_ratio=$(awk '{print $7 / $3}' "$work/runs" | median)
game_dialog_ratio=$(awk '{print $1 / $7}' "$work/runs" | median)
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.1f", (a - b) / 1024}'; }
extra=$(difference "$game_kib" "$window_kib")

echo "start-up to the first painted frame, medians of $runs interleaved runs (time, peak resident memory):"
printf '  %-44s %7.1f ms %7s MiB\n' "tessora: main window and Game Start dialog" "$game_ms" "$(mib "$game_kib")"
printf '  %-44s %7.1f ms %7s MiB\n' "minimal Qt main window with a menu bar" "$window_ms" "$(mib "$window_kib")"
printf '  %-44s %7.1f ms %7s MiB\n' "bare Qt widget" "$bare_ms" "$(mib "$bare_kib")"
printf '  %-44s %7.1f ms %7s MiB\n' "minimal main window and a dialog like it" "$dialog_ms" "$(mib "$dialog_kib")"
printf '  that dialog against the main window alone:  %.2fx   %s MiB\n' "$dialog_ratio" \
  "$(difference "$dialog_kib" "$window_kib")"
printf '  tessora against the main window with it:    %.2fx   %s MiB\n' "$game_dialog_ratio" \
  "$(difference "$game_kib" "$dialog_kib")"
printf '  start-up against the main window:  %.2fx   (goal: at most 1.15x)\n' "$ratio"
printf '  peak memory against it:            %s MiB (goal: at most +3 MiB)\n' "$extra"
