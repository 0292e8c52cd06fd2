#!/usr/bin/env bash
# Builds the Debian package with scripts/package and checks it as an installer would see it: its
# name, version and dependencies, the files it installs, and that what it installs works: the
# extracted tool reads an extracted TileSet, the program carries the package's version in its About
# box, and the desktop entry and the software-centre metadata validate.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-deb appstreamcli desktop-file-validate gzip lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-package: $tool is missing (scripts/setup --dev installs dpkg-dev, appstream, desktop-file-utils and lintian)" >&2
    exit 1
  fi
done

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

version=$(sed -n 's/^project(Tessora VERSION \([^ ]*\) .*/\1/p' "$here/CMakeLists.txt")
subrelease=$(sed -n 's/^set(TESSORA_SUBRELEASE "\(.*\)")/\1/p' "$here/CMakeLists.txt")
arch=$(dpkg --print-architecture)
if [ -z "$version" ] || [ -z "$subrelease" ]; then
  echo "check-package: no version in CMakeLists.txt" >&2
  exit 1
fi

deb=$(bash "$here/scripts/package" | tail -n 1)
[ "$(basename "$deb")" = "tessora_${version}_${arch}.deb" ] || fail "the package is $deb, not tessora_${version}_${arch}.deb"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessora ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the build's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"
depends=", $(field Depends),"
# From dpkg-shlibdeps (the libraries the programs link), then what the program needs at run time.
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-2.0-0 libc6 libstdc++6 \
  fonts-dejavu-core fonts-liberation2 "fonts-ipafont-gothic | fonts-noto-cjk" xdg-utils; do
  case "$depends" in
    *", $dep"[\ ,]*) ;;
    *) fail "Depends lacks $dep: $depends" ;;
  esac
done

# The files, from the listing.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
expected=(
  /usr/games/tessora /usr/bin/tessora-tool /usr/lib/tessora/tessora
  /usr/share/tessora/play/Instructions.doc
  /usr/share/applications/org.tessora.Tessora.desktop
  /usr/share/metainfo/org.tessora.Tessora.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/tessora.svg
  /usr/share/man/man6/tessora.6.gz /usr/share/man/man1/tessora-tool.1.gz
  /usr/share/doc/tessora/copyright /usr/share/doc/tessora/changelog.gz
  /usr/share/doc/tessora/KanjiVG.txt /usr/share/doc/tessora/KANJIDIC2.txt
)
for size in 16 32 48 64 128 256; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/tessora.png"); done
for source in "$here"/content/*.json; do expected+=("/usr/share/tessora/play/$(basename "$source" .json).til"); done
for name in clack01 pop01 thanks $(grep -v '^#' "$here/content/sounds.tsv" | cut -f 1); do
  expected+=("/usr/share/tessora/play/sounds/$name.wav")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
while read -r path; do
  case "$path" in
    /usr/ | /usr/*) ;;
    *) fail "the package installs outside /usr: $path" ;;
  esac
done <<<"$listing"
grep -q -e '\.SC$' -e '\.DLE$' -e 'TESSORA\.INI$' <<<"$listing" && fail "the package carries a player's file"

# What it installs, extracted.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
usr=$root/usr
dump=$("$usr/bin/tessora-tool" dump "$usr/share/tessora/play/HiraganaYoon.til") ||
  fail "the extracted tessora-tool cannot dump the extracted HiraganaYoon.til"
grep -q '^{"status": 0,' <<<"$dump" || fail "the extracted HiraganaYoon.til does not read cleanly"
grep -q 'Stroke data: KanjiVG' <<<"$dump" || fail "the extracted HiraganaYoon.til lacks the stroke data's credit"
grep -q 'KANJIDIC2' "$usr/share/doc/tessora/copyright" || fail "the copyright file does not name KANJIDIC2"
grep -q 'Attribution-ShareAlike 3.0' "$usr/share/doc/tessora/KANJIDIC2.txt" ||
  fail "the package lacks the licence of KANJIDIC2"
grep -aqF "(version $version, subrelease $subrelease)" "$usr/lib/tessora/tessora" ||
  fail "the About box does not show version $version, subrelease $subrelease"
appstreamcli validate --no-net "$usr/share/metainfo/org.tessora.Tessora.metainfo.xml" >&2 ||
  fail "the metadata does not validate"
grep -qF "<release version=\"$version\"" "$usr/share/metainfo/org.tessora.Tessora.metainfo.xml" ||
  fail "the metadata's release is not $version"
desktop-file-validate "$usr/share/applications/org.tessora.Tessora.desktop" >&2 ||
  fail "the desktop entry does not validate"
for page in man6/tessora.6.gz man1/tessora-tool.1.gz; do
  gzip -dc "$usr/share/man/$page" | head -n 1 | grep -qF "\"Tessora $version\"" ||
    fail "$page does not carry version $version"
done
grep -q '^Categories=.*\bGame;' "$usr/share/applications/org.tessora.Tessora.desktop" ||
  fail "the desktop entry's categories lack Game"
grep -q '<screenshot type="default">' "$usr/share/metainfo/org.tessora.Tessora.metainfo.xml" ||
  fail "the metadata has no screenshot"
# The launcher, found where Debian's games are, starts the installed program.
grep -qF 'lib/tessora/tessora' "$usr/games/tessora" || fail "/usr/games/tessora does not start the program"
# lintian finds no error, and the hardening it looks for is there.
lintian_out=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1) || true
echo "$lintian_out" >&2
grep -q '^E: ' <<<"$lintian_out" && fail "lintian reports errors"
for tag in hardening-no-fortify-functions hardening-no-bindnow hardening-no-relro; do
  grep -q " $tag " <<<"$lintian_out" && fail "lintian: $tag"
done
# Each PNG icon is as large as the folder it is in says (PNG: width and height at bytes 16 to 23).
for size in 16 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/tessora.png
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  w=$((w1 << 24 | w2 << 16 | w3 << 8 | w4))
  h=$((h1 << 24 | h2 << 16 | h3 << 8 | h4))
  if [ "$w" != "$size" ] || [ "$h" != "$size" ]; then fail "the ${size}x${size} icon is $w x $h"; fi
done

if [ "$failures" -gt 0 ]; then
  echo "check-package: $failures check(s) failed for $deb" >&2
  exit 1
fi
echo "check-package: $deb is whole"
