#!/usr/bin/env python3
"""Writes the word TileSet sources of content/ (Words1, Words2, WordsN5 and their Meanings sets) and
the word lists they are made from (content/words/*.tsv), with tessora-tool word-set.

Run by hand when the rule or the kanji sets change; the build uses only the JSON files this writes:
    content/make-word-sources.py BUILD/bin/tessora-tool KANJIVG_KANA_DIR KANJIVG_KANJI_DIR JOYO_TSV EDICT_TSV
EDICT_TSV is EDICT's table of common words (word, reading, pos, glosses); JOYO_TSV the table of the
joyo kanji from KANJIDIC2, for the kanji's frequency ranks.

The choosing rule, for a set whose kanji are K (Words1: Kanji1's; Words2: Kanji1's and Kanji2's, less
the words of Words1; WordsN5: KanjiN5's):
  - a common EDICT word of two or three characters, written with K's kanji and hiragana only, that
    begins with a kanji and has no character twice (一一 is a way of writing, not a word to learn);
  - one reading: a word that EDICT's common words give two readings (今日: きょう, こんにち) is left
    out, since its tile could not say which one is meant;
  - no proper names, abbreviations, expressions or counters, by the tags of its first sense, and no
    word whose first gloss begins with a capital (a name: China, Shikoku);
  - its meaning is its first gloss without what stands in brackets, at most MEANING_CHARS long, and
    no two words of a set share a reading or a meaning (the later one is left out: equal texts match
    across groups);
  - the words whose rarest kanji is most frequent come first (KANJIDIC2's frequency rank), then the
    shorter, then EDICT's order; the first WORDS_PER_SET of them are taken.
They are then dealt by theme: a word stands with the theme of its first kanji of the set's own kanji
list (for Words2, of Kanji2's), in the themes' order, so that a level brings in the words of a theme.

Each word is paired with its reading in WordsN and with its meaning in WordsN Meanings, rather than
one set whose levels alternate: a Screen then asks one question, every reading tile in one font and
colour (alike, so a change of mind within the side is no mistake), and the record schedules the word's
reading and its meaning as the two things a learner learns apart.
"""
import csv
import importlib.util
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, file):
    found = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


kanji_sets = load("make_kanji_sources", "make-kanji-sources.py")
kana = kanji_sets.kana

WORDS_PER_SET = 150
MEANING_CHARS = 18
LEFT_OUT_TAGS = ("n-pr", "abbr", "exp", "ctr", "suf", "pref", "arch", "obs", "rare", "X", "vulg", "sl")
WORD_CREDIT = ("Words: EDICT, (c) the Electronic Dictionary Research and Development Group (EDRDG), CC BY-SA 3.0 "
               "(http://www.edrdg.org/edrdg/licence.html).")
# espeak-ng, which speaks the kana's sounds, reads no kanji (its Japanese voice says "Chinese letter"
# for 日本), and given the kana alone it says each syllable without the word's own accent: the
# readings are left silent rather than taught wrong.
NO_SOUND = ("No sounds: the speech synthesizer that speaks the kana cannot read kanji, and from the kana "
            "alone it says each syllable without the word's own accent, so these words are not spoken; "
            "say them yourself.")


def is_hiragana(c):
    return "\u3041" <= c <= "\u3096"


def meaning_of(glosses):
    first = glosses.split("; ")[0]
    first = re.sub(r"\s*\([^)]*\)", "", first).strip()
    # A gloss that is a fragment ("one large ...") or a bare number says nothing a tile can teach.
    # A gloss with a capital is a name (China, Shikoku, the National Diet), which the tags do not
    # always mark.
    if "..." in first or first.isdigit() or not 0 < len(first) <= MEANING_CHARS or first[0].isupper():
        return None
    return first


def choose(rows, readings, kanji, own, freq, taken_words):
    allowed = set(kanji)
    candidates = []
    for order, r in enumerate(rows):
        word = r["word"]
        tags = re.findall(r"[\w-]+", r["pos"])
        if not (2 <= len(word) <= 3) or word in taken_words or len(set(word)) != len(word):
            continue
        if word[0] not in allowed or not all(c in allowed or is_hiragana(c) for c in word):
            continue
        if not any(c in own for c in word) or len(readings[word]) != 1 or any(t in LEFT_OUT_TAGS for t in tags):
            continue
        meaning = meaning_of(r["glosses"])
        if meaning is None:
            continue
        rarest = max(freq.get(c, 9999) for c in word if c in allowed)
        candidates.append((rarest, len(word), order, word, r["reading"], meaning))
    candidates.sort()
    chosen, seen_readings, seen_meanings = [], set(), set()
    for _, _, _, word, reading, meaning in candidates:
        if reading in seen_readings or meaning.lower() in seen_meanings:
            continue
        seen_readings.add(reading)
        seen_meanings.add(meaning.lower())
        chosen.append((word, reading, meaning))
        if len(chosen) == WORDS_PER_SET:
            break
    return chosen


def by_theme(words, themes):
    theme_of = {k: i for i, (_, chars) in enumerate(themes) for k in chars}
    def theme(word):
        return min(theme_of[c] for c in word if c in theme_of)
    ordered = sorted(words, key=lambda w: theme(w[0]))  # stable: the rule's order within a theme
    lines, level = [], 0
    for i, (name, _) in enumerate(themes):
        count = sum(1 for w in ordered if theme(w[0]) == i)
        if count:
            level += count
            lines.append(f"level {level}:  {name}")
    return ordered, lines


def about_text(title, what, partner, level_lines):
    return kana.about(
        f"{title}: {what}, each drawn stroke by stroke in a line of print and matched with its {partner}. "
        "They come by theme, the theme of the word's first kanji, so that these levels bring in a theme whole:",
        level_lines,
        "Double-click a word to see it written stroke by stroke, a character at a time.",
        NO_SOUND,
        kana.STROKE_CREDIT + " " + WORD_CREDIT + " " + kana.SHARE_ALIKE)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    tool_path, kana_dir, kanji_dir, joyo, edict = sys.argv[1:]
    table = kanji_sets.read_table(joyo)
    freq = {k: int(r["freq"]) if r["freq"] else 9999 for k, r in table.items()}
    with open(edict, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    readings = {}
    for r in rows:
        readings.setdefault(r["word"], set()).add(r["reading"])

    k1 = "".join(t for _, t in kanji_sets.KANJI1)
    k2 = "".join(t for _, t in kanji_sets.KANJI2)
    n5 = "".join(t for _, t in kanji_sets.KANJIN5)
    words1 = choose(rows, readings, k1, set(k1), freq, set())
    words2 = choose(rows, readings, k1 + k2, set(k2), freq, {w for w, _, _ in words1})
    wordsn5 = choose(rows, readings, n5, set(n5), freq, set())

    # One folder of KanjiVG files for kana and kanji alike, as word-set reads them.
    with tempfile.TemporaryDirectory() as both:
        for d in (kana_dir, kanji_dir):
            for name in os.listdir(d):
                if name.endswith(".svg") and not os.path.exists(os.path.join(both, name)):
                    os.symlink(os.path.abspath(os.path.join(d, name)), os.path.join(both, name))
        os.makedirs(os.path.join(HERE, "words"), exist_ok=True)
        for name, words, themes, what in (
                ("Words1", words1, kanji_sets.KANJI1, "common words written with the kanji of Kanji1 and kana"),
                ("Words2", words2, kanji_sets.KANJI2,
                 "common words written with the kanji of Kanji1 and Kanji2 and kana, each with a kanji of Kanji2"),
                ("WordsN5", wordsn5, kanji_sets.KANJIN5, "common words written with the kanji of KanjiN5 and kana")):
            ordered, level_lines = by_theme(words, themes)
            list_path = os.path.join(HERE, "words", f"{name}.tsv")
            with open(list_path, "w", encoding="utf-8") as f:
                f.write(f"# {name}: word<TAB>reading<TAB>meaning, written by make-word-sources.py from EDICT's\n"
                        f"# common words. {WORD_CREDIT}\n")
                for w in ordered:
                    f.write("\t".join(w) + "\n")
            for suffix, flag, partner in (("", [], "reading"), ("Meanings", ["--meanings"], "meaning")):
                out = os.path.join(both, name + suffix + ".til")
                subprocess.run([tool_path, "word-set", *flag, list_path, both, out], check=True)
                dumped = json.loads(subprocess.run([tool_path, "dump", out], check=True, capture_output=True,
                                                   text=True).stdout)
                title = name + (" Meanings" if suffix else "")
                kana.write(f"{name}{suffix}.json", {
                    "about": about_text(title, f"{len(ordered)} {what}", partner, level_lines),
                    "soundOnClick": False,
                    "groups": dumped["groups"],
                })


if __name__ == "__main__":
    main()
