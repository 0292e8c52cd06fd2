#!/bin/sh
# Starts Tessora in the player's own play folder ($XDG_DATA_HOME/tessora, else ~/.local/share/tessora).
# The shipped TileSets, sounds and instructions are copied there when they are missing; a file that is
# already there is never replaced, so scores, levels and the player's own TileSets survive upgrades.
set -eu

bindir=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$bindir")
shipped="$prefix/share/tessora/play"
program="$prefix/lib/tessora/tessora"

# XDG base directories must be absolute; a relative one is ignored.
case "${XDG_DATA_HOME:-}" in
  /*) data=$XDG_DATA_HOME ;;
  *) data="${HOME:?HOME is not set}/.local/share" ;;
esac
play="$data/tessora"

if [ ! -x "$program" ]; then
  echo "tessora: $program is missing; reinstall Tessora" >&2
  exit 1
fi
mkdir -p "$play/sounds"

# Copies one shipped file unless the play folder has it; a copy becomes visible only when complete.
copy_missing() {
  src=$1
  dest=$2
  [ -e "$dest" ] && return 0
  part="$dest.part.$$"
  if cp "$src" "$part"; then
    if [ -e "$dest" ]; then rm -f "$part"; else mv "$part" "$dest"; fi
  else
    rm -f "$part"
    echo "tessora: could not copy $src to $play" >&2
  fi
}

if [ -d "$shipped" ]; then
  for src in "$shipped"/* "$shipped"/sounds/*; do
    [ -f "$src" ] || continue
    copy_missing "$src" "$play/${src#"$shipped"/}"
  done
fi

cd "$play"
exec "$program" "$@"
