#!/usr/bin/env bash
# The windows of the game, end to end, beside the toolkit's program drawing the same cells: each is
# opened by its menu keys typed through XTEST on an X server of its own (Xvfb under openbox), and timed
# from the key to the moment a few known pixels of the window, read from the screen, show
# (bench/xbench/xbench.cpp; Review Due's Screen, dealt in the main window, by eight lines across it),
# with the 2,136-kanji TileSet (bench/kanji-tilesets.sh) and a record in
# which every pair has been reviewed (bench/xbench/make_bench_record.cpp). Prints each window's median
# beside the toolkit's, with the goals: within one 60 Hz frame (16.7 ms) and within 1.5x the toolkit.
#   bench/xbench.sh [BUILD_DIR] [RUNS]
# TESSORA_BENCH_KANJI names a folder holding kanji-2136.til and kanji-2136.txt (made when missing);
# TESSORA_BENCH_DISPLAY=:N names the display; TESSORA_BENCH_CPUS=LIST pins the measured programs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-9}
work=$(mktemp -d)
xvfb=
wm=
stop() { if [ -n "$1" ]; then kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; fi; return 0; }
trap 'stop "$wm"; stop "$xvfb"; rm -rf "$work"' EXIT

kanji=${TESSORA_BENCH_KANJI:-}
if [ -z "$kanji" ] || [ ! -f "$kanji/kanji-2136.til" ]; then
  kanjivg=${TESSORA_KANJIVG_KANJI_DIR:-$here/../shared/data/kanjivg-kanji}
  [ -d "$kanjivg" ] || kanjivg=$here/../../shared/data/kanjivg-kanji
  [ -d "$kanjivg" ] || { echo "xbench.sh: no KanjiVG kanji files (TESSORA_KANJIVG_KANJI_DIR)" >&2; exit 1; }
  kanji=$work/kanji
  bash "$here/bench/kanji-tilesets.sh" "$build" "$kanjivg" "$kanji" >/dev/null
fi

if [ -n "${TESSORA_BENCH_DISPLAY:-}" ]; then
  Xvfb "$TESSORA_BENCH_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  display=$TESSORA_BENCH_DISPLAY
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=":$(cat "$work/display")"
fi
xvfb=$!
for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/tessora" "$XDG_DATA_HOME"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

mkdir "$work/play"
cp -r "$build/play/." "$work/play/"
cp "$kanji/kanji-2136.til" "$work/play/"
"$build/bench/make_bench_record" "$work/play/kanji-2136.til" >/dev/null
printf '[Defaults]\nSoundForDemo=0\nTileSetForDemo=kanji-2136.til\nPlayerName=\n' >"$XDG_CONFIG_HOME/tessora/TESSORA.INI"
pin=()
[ -n "${TESSORA_BENCH_CPUS:-}" ] && pin=(taskset -c "$TESSORA_BENCH_CPUS")

# LABEL|KEYS|WINDOW|CLOSE (bench/xbench/xbench.cpp).
scenarios() {
  cat <<'LINES'
your progress|alt+g p|Your Progress|Escape
your weak symbols|alt+g w|Your Weak Symbols|alt+F4
write the symbols|alt+g r|Write the Symbols|Escape
pen in write the symbols|alt+g r|Write the Symbols|Escape
type the answers|alt+g t|Type the Answers|Escape
LINES
}
game_extra='start|@Game_Start Return|-|-'
(cd "$work/play" && { echo "$game_extra"; scenarios; echo 'review due, first screen|alt+g d|=|-'; } |
  "$build/bench/xbench" "$runs" "Tessora" -- "${pin[@]}" "$build/bin/tessora") >"$work/game.txt" 2>"$work/game.err" || true
{ scenarios; echo 'review due, first screen|alt+g d|=|-'; } |
  "$build/bench/xbench" "$runs" "Minimal" -- "${pin[@]}" "$build/bench/xbench_toolkit" "$kanji/kanji-2136.txt" \
  >"$work/toolkit.txt" 2>"$work/toolkit.err" || true

echo "windows opened by their keys, from the key to the last known pixel on the screen, medians of $runs"
echo "(2,136-kanji TileSet, every pair reviewed; milliseconds: median, fastest, slowest):"
printf '  %-26s %24s %24s\n' "" "tessora" "toolkit"
while read -r line; do
  label=${line% missing}
  label=$(echo "$line" | sed -E 's/ (missing|[0-9.]+ [0-9.]+ [0-9.]+)$//')
  game=$(grep -F "$label " "$work/game.txt" | head -1 | sed "s/^$label //")
  tool=$(grep -F "$label " "$work/toolkit.txt" | head -1 | sed "s/^$label //")
  printf '  %-26s %24s %24s\n' "$label" "${game:-missing}" "${tool:-missing}"
  g=$(echo "$game" | awk '{print $1}'); t=$(echo "$tool" | awk '{print $1}')
  if [[ $g =~ ^[0-9.]+$ ]]; then
    awk -v l="$label" -v g="$g" 'BEGIN {printf "  %s: %.2f ms (goal: within one 60 Hz frame, 16.7 ms) %s\n", l, g, g <= 16.7 ? "ok" : "MISSED"}'
    if [[ $t =~ ^[0-9.]+$ ]]; then
      awk -v l="$label" -v g="$g" -v t="$t" 'BEGIN {printf "  %s: %.2fx the toolkit (goal: at most 1.5x) %s\n", l, g / t, g / t <= 1.5 ? "ok" : "MISSED"}'
    fi
  fi
done <"$work/toolkit.txt"
sed 's/^/  tessora: /' "$work/game.err" | grep -v 'XDG_RUNTIME_DIR\|propagateSizeHints' || true
sed 's/^/  toolkit: /' "$work/toolkit.err" | grep -v 'XDG_RUNTIME_DIR\|propagateSizeHints' || true
echo "  review due from a finished Review Game: not measured (the driver cannot yet finish a Game)"
