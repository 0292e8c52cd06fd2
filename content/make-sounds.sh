#!/usr/bin/env bash
# Makes the game's sounds in OUTDIR: every name in sounds.tsv spoken by espeak-ng and cut to its
# voice, the match sounds clack01.wav and pop01.wav, and thanks.wav for the Scores window.
#   make-sounds.sh SOUNDS.tsv OUTDIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SOUNDS.tsv OUTDIR" >&2
  exit 2
fi
list=$1
out=$2
for tool in espeak-ng sox soxi; do
  if ! command -v "$tool" >/dev/null; then
    echo "make-sounds.sh: $tool is missing (scripts/setup installs espeak-ng and sox)" >&2
    exit 1
  fi
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One spoken sound: NAME VOICE TEXT. espeak-ng exits 0 even when it wrote nothing, so the file is
# checked; the silence it leaves at both ends is cut, unless that would leave nothing.
speak() {
  local name=$1 voice=$2 text=$3 raw="$work/$1.raw.wav" cut="$work/$1.wav"
  if ! [[ $name =~ ^[A-Za-z0-9_-]+$ ]]; then
    echo "make-sounds.sh: bad sound name '$name'" >&2
    return 1
  fi
  espeak-ng -v "$voice" -w "$raw" -- "$text"
  if [ ! -s "$raw" ]; then
    echo "make-sounds.sh: espeak-ng wrote no sound for '$name' ($voice: $text)" >&2
    return 1
  fi
  sox "$raw" "$cut" silence 1 0.005 1% reverse silence 1 0.005 1% reverse
  if [ ! -s "$cut" ] || [ "$(soxi -s "$cut")" -lt 2000 ]; then cp "$raw" "$cut"; fi
  mv "$cut" "$out/$name.wav"
}
export -f speak
export work out

{
  grep -v '^#' "$list" | grep -v '^[[:space:]]*$'
  printf 'thanks\tja\tありがとう\n'
} | tr '\t' '\n' | xargs -d '\n' -n 3 -P 4 bash -c 'speak "$@"' speak

# A short wooden clack: a burst of band-limited noise that dies away at once.
sox -q -n -r 22050 -c 1 -b 16 "$work/clack01.wav" synth 0.045 pinknoise band 1400 900 \
  fade l 0 0.045 0.044 norm -4
# A soft pop: a low sine falling in pitch, faded in and out.
sox -q -n -r 22050 -c 1 -b 16 "$work/pop01.wav" synth 0.09 sine 520:140 fade q 0.004 0.09 0.07 norm -8
mv "$work/clack01.wav" "$work/pop01.wav" "$out/"
