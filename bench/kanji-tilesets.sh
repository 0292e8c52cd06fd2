#!/usr/bin/env bash
# Writes TileSets of the first N kanji among the KanjiVG files (N = 250, 500, 1000 and 2000, as far as
# there are files), each kanji's stroke face against a text face with its code point, made with the
# game's own tool: kanji-set, the form of the shipped kanji TileSets; with a tool that lacks it,
# import-kanjivg for the faces and build for the file.
#   bench/kanji-tilesets.sh BUILD_DIR KANJIVG_DIR OUT_DIR
# Prints the files written, one a line ("N PATH").
set -euo pipefail
build=$1 kanjivg=$2 out=$3
tool=$build/bin/tessora-tool
mkdir -p "$out"
usage=$("$tool" 2>&1 || true)
mapfile -t codes < <(ls "$kanjivg" | sed -n 's/^\([0-9a-f]\{5\}\)\.svg$/\1/p' | sort)
for n in 250 500 1000 2000 2136; do
  [ "${#codes[@]}" -ge "$n" ] || break
  chars=$(for code in "${codes[@]:0:$n}"; do printf "\\U$(printf %08x "0x$code")"; done)
  if [[ $usage == *"  kanji-set "* ]]; then
    for code in "${codes[@]:0:$n}"; do printf "\\U$(printf %08x "0x$code")\tU+%s\n" "${code^^}"; done \
      >"$out/kanji-$n.txt"
    "$tool" kanji-set "$out/kanji-$n.txt" "$kanjivg" "$out/kanji-$n.til" >/dev/null
  else
    "$tool" import-kanjivg "$kanjivg" "$chars" >"$out/faces-$n.json"
    python3 - "$out/faces-$n.json" "$out/kanji-$n.json" "${codes[@]:0:$n}" <<'PY'
import json, sys
faces = json.load(open(sys.argv[1]))
codes = sys.argv[3:]
assert len(faces) == len(codes), (len(faces), len(codes))
groups = [[[face], [{"kind": "text", "textColor": 8388608, "backColor": 16777215, "transparent": 1,
                     "text": "U+" + code.upper()}]] for face, code in zip(faces, codes)]
about = "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0"
json.dump({"about": about, "soundOnClick": False, "groups": groups}, open(sys.argv[2], "w"))
PY
    "$tool" build "$out/kanji-$n.json" "$out/kanji-$n.til" >/dev/null
  fi
  echo "$n $out/kanji-$n.til"
done
