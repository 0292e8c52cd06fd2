#!/usr/bin/env python3
"""Writes the TileSet sources of content/ (and sounds.tsv) with tessora-tool's authoring aids.

Run by hand when the character lists change; the build uses only the JSON files this writes:
    content/make-sources.py BUILD/bin/tessora-tool KANJIVG_DIR
KANJIVG_DIR holds KanjiVG's kana files (named by code point, e.g. 03042.svg). The Greek letters are
rendered in DejaVu Sans, which must be installed when this runs.
"""
import json
import os
import subprocess
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
STROKE_SIZE = 64
ABOUT_WIDTH = 58  # characters per line of an about text
STROKE_CREDIT = "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0 (http://kanjivg.tagaini.net)."
SHARE_ALIKE = "This TileSet is shared under the same licence."

# Colours are 0x00BBGGRR. Every face of a side shares its colours or style key, so that the game
# treats a click on another face of the same side as a change of mind rather than a mistake.
HIRAGANA_STYLE = 1
KATAKANA_STYLE = 2
HIRAGANA_TEXT = 0x800000  # dark blue
KATAKANA_TEXT = 0x004080  # brown
LOOKALIKE_STYLE = 3
LOOKALIKE_TEXT = 0x600060  # plum
GREEK_INK = 0x206000      # dark green
GREEK_TEXT = 0x602000     # navy

BASIC = [
    ("あ", "ア", "a"), ("い", "イ", "i"), ("う", "ウ", "u"), ("え", "エ", "e"), ("お", "オ", "o"),
    ("か", "カ", "ka"), ("き", "キ", "ki"), ("く", "ク", "ku"), ("け", "ケ", "ke"), ("こ", "コ", "ko"),
    ("さ", "サ", "sa"), ("し", "シ", "shi"), ("す", "ス", "su"), ("せ", "セ", "se"), ("そ", "ソ", "so"),
    ("た", "タ", "ta"), ("ち", "チ", "chi"), ("つ", "ツ", "tsu"), ("て", "テ", "te"), ("と", "ト", "to"),
    ("な", "ナ", "na"), ("に", "ニ", "ni"), ("ぬ", "ヌ", "nu"), ("ね", "ネ", "ne"), ("の", "ノ", "no"),
    ("は", "ハ", "ha"), ("ひ", "ヒ", "hi"), ("ふ", "フ", "fu"), ("へ", "ヘ", "he"), ("ほ", "ホ", "ho"),
    ("ま", "マ", "ma"), ("み", "ミ", "mi"), ("む", "ム", "mu"), ("め", "メ", "me"), ("も", "モ", "mo"),
    ("や", "ヤ", "ya"), ("ゆ", "ユ", "yu"), ("よ", "ヨ", "yo"),
    ("ら", "ラ", "ra"), ("り", "リ", "ri"), ("る", "ル", "ru"), ("れ", "レ", "re"), ("ろ", "ロ", "ro"),
    ("わ", "ワ", "wa"), ("を", "ヲ", "wo"), ("ん", "ン", "n"),
]
# ぢ and づ are read ji and zu like じ and ず: equal texts share one sound, and the game links equal
# texts across groups, so either romanization tile matches either character.
VOICED = [
    ("が", "ガ", "ga"), ("ぎ", "ギ", "gi"), ("ぐ", "グ", "gu"), ("げ", "ゲ", "ge"), ("ご", "ゴ", "go"),
    ("ざ", "ザ", "za"), ("じ", "ジ", "ji"), ("ず", "ズ", "zu"), ("ぜ", "ゼ", "ze"), ("ぞ", "ゾ", "zo"),
    ("だ", "ダ", "da"), ("ぢ", "ヂ", "ji"), ("づ", "ヅ", "zu"), ("で", "デ", "de"), ("ど", "ド", "do"),
    ("ば", "バ", "ba"), ("び", "ビ", "bi"), ("ぶ", "ブ", "bu"), ("べ", "ベ", "be"), ("ぼ", "ボ", "bo"),
    ("ぱ", "パ", "pa"), ("ぴ", "ピ", "pi"), ("ぷ", "プ", "pu"), ("ぺ", "ペ", "pe"), ("ぽ", "ポ", "po"),
]
KANA = BASIC + VOICED
ROMAJI = {c: r for h, k, r in KANA for c in (h, k)}

# The combined sounds: a kana of the i row and a small ya, yu or yo, read as one syllable.
YOON_ROWS = [("き", "キ", "ky"), ("し", "シ", "sh"), ("ち", "チ", "ch"), ("に", "ニ", "ny"), ("ひ", "ヒ", "hy"),
             ("み", "ミ", "my"), ("り", "リ", "ry"), ("ぎ", "ギ", "gy"), ("じ", "ジ", "j"), ("び", "ビ", "by"),
             ("ぴ", "ピ", "py")]
YOON = [(h + sh, k + sk, stem + vowel) for h, k, stem in YOON_ROWS
        for sh, sk, vowel in (("ゃ", "ャ", "a"), ("ゅ", "ュ", "u"), ("ょ", "ョ", "o"))]

# What espeak-ng is given instead of the kana, where its reading of them is wrong: its Japanese voice
# reads りゅ and りょ as rya-u and rya-o, so these two are given as its phonemes (between [[ ]]), the
# same r and y that it says in りゃ, then the vowel alone.
SPOKEN = {"ryu": "[[r`_j'u]]", "ryo": "[[r`_j'o]]"}

# Kana that learners confuse, the most confused first; each family is dealt onto one Screen. The
# kana of the last families are told apart by their script, or by their size, from a kana of the
# same sound. へ and ヘ are left out: their strokes are drawn alike to within a pixel, so a player
# could only guess which tile is which.
LOOKALIKE_FAMILIES = ["シツソンノ", "クケタ", "ウワフヲラ", "コユロエ", "チテ", "スヌマアメナ", "ぬめあお", "わねれ", "るろ",
                      "さちきらう", "はほけまもモ", "いりリこ", "ルレ", "かカ", "やゃヤせセ", "ばぱ", "ビピ", "つっ"]
SMALL = {"っ": "つ", "ゃ": "や"}
TWIN = {c: t for h, k, _ in KANA for c, t in ((h, k), (k, h))}


def lookalike_label(c, family):
    """A kana's romanization, with its script where its twin of the other script is in the family
    (he (hira), he (kata)), or "small" for a small kana, on a second line so that the label stays
    within the tile; the sound is that of the romanization, the text before the space."""
    if c in SMALL:
        return ROMAJI[SMALL[c]] + " \n(small)"
    if TWIN.get(c) in family:
        return ROMAJI[c] + (" \n(hira)" if "\u3040" <= c <= "\u309f" else " \n(kata)")
    return ROMAJI[c]


# Capitalised names, so that their sounds never share a file with a romanization ("mu", "pi", "chi").
GREEK = [
    ("Αα", "Alpha", "άλφα"), ("Ββ", "Beta", "βήτα"), ("Γγ", "Gamma", "γάμμα"), ("Δδ", "Delta", "δέλτα"),
    ("Εε", "Epsilon", "έψιλον"), ("Ζζ", "Zeta", "ζήτα"), ("Ηη", "Eta", "ήτα"), ("Θθ", "Theta", "θήτα"),
    ("Ιι", "Iota", "γιώτα"), ("Κκ", "Kappa", "κάπα"), ("Λλ", "Lambda", "λάμδα"), ("Μμ", "Mu", "μι"),
    ("Νν", "Nu", "νι"), ("Ξξ", "Xi", "ξι"), ("Οο", "Omicron", "όμικρον"), ("Ππ", "Pi", "πι"),
    ("Ρρ", "Rho", "ρο"), ("Σσ", "Sigma", "σίγμα"), ("Ττ", "Tau", "ταυ"), ("Υυ", "Upsilon", "ύψιλον"),
    ("Φφ", "Phi", "φι"), ("Χχ", "Chi", "χι"), ("Ψψ", "Psi", "ψι"), ("Ωω", "Omega", "ωμέγα"),
]


def tool(tool_path, *args):
    return json.loads(subprocess.run([tool_path, *args], check=True, capture_output=True, text=True).stdout)


def strokes(tool_path, kanjivg, chars, style):
    """One face for each entry of chars; an entry of several characters (a kana and a small one) is one face."""
    faces = tool(tool_path, "import-kanjivg", "--size", str(STROKE_SIZE), "--style-key", str(style), "--combine",
                 kanjivg, *chars)
    assert len(faces) == len(chars)
    # The symbol's own text: the learning record knows it by this in every TileSet that deals it.
    return [{**face, "symbol": c} for face, c in zip(faces, chars)]


def text(t, color):
    return {"kind": "text", "textColor": color, "backColor": 0xFFFFFF, "transparent": 1, "text": t}


def about(*paragraphs):
    # The Game Start dialog shows the about text without word wrap: break the lines here. A paragraph
    # given as a list keeps its lines as they are.
    return "\r\n\r\n".join("\r\n".join(p if isinstance(p, list) else textwrap.wrap(p, ABOUT_WIDTH))
                             for p in paragraphs)


def format_json(value, indent=0):
    """One key a line for objects; short lists, number lists and face lists of strokes kept compact."""
    pad, inner = " " * indent, " " * (indent + 2)
    flat = json.dumps(value, ensure_ascii=False)
    flat_ok = (not isinstance(value, (list, dict))
               or (isinstance(value, list) and all(isinstance(e, (int, float)) or
                                                   (isinstance(e, list) and all(isinstance(n, (int, float)) for n in e))
                                                   for e in value))
               or (len(flat) <= 72 and not (isinstance(value, list) and value and isinstance(value[0], str))))
    if flat_ok:
        return flat
    if isinstance(value, dict):
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + format_json(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + format_json(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def write(name, source):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(format_json(source) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tool_path, kanjivg = sys.argv[1], sys.argv[2]
    hira = strokes(tool_path, kanjivg, [k[0] for k in KANA], HIRAGANA_STYLE)
    kata = strokes(tool_path, kanjivg, [k[1] for k in KANA], KATAKANA_STYLE)

    write("HiraDemo.json", {
        "about": about("HiraDemo: the first 15 hiragana, a i u e o, ka ki ku ke ko, sa shi su se so, in gojūon order, "
                       "each drawn stroke by stroke and matched with its Hepburn romanization.",
                       "Click a tile to hear it spoken; double-click a hiragana to see its strokes "
                       "drawn in writing order.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "groups": [[[hira[i]], [text(KANA[i][2], HIRAGANA_TEXT)]] for i in range(15)],
    })
    write("Hiragana.json", {
        "about": about("Hiragana: the 46 basic hiragana in gojūon order, then the 25 with dakuten and handakuten "
                       "(ga ... po), each matched with its Hepburn romanization. The level is the number of "
                       "characters dealt, from the start.",
                       "ji and zu are written two ways (じ ぢ, ず づ); either romanization tile matches either "
                       "character.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "groups": [[[hira[i]], [text(KANA[i][2], HIRAGANA_TEXT)]] for i in range(len(KANA))],
    })
    write("Katakana.json", {
        "about": about("Katakana: the 46 basic katakana in gojūon order, then the 25 with dakuten and handakuten "
                       "(ga ... po), each matched with its Hepburn romanization.",
                       "ji and zu are written two ways (ジ ヂ, ズ ヅ); either romanization tile matches either "
                       "character.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "groups": [[[kata[i]], [text(KANA[i][2], KATAKANA_TEXT)]] for i in range(len(KANA))],
    })
    # Each kana speaks its sound when clicked, as the romanizations of the other sets do.
    def spoken(face, name):
        return {**face, "sound": name}
    write("KanaPairs.json", {
        "about": about("KanaPairs: each hiragana matched with the katakana of the same sound, the 46 basic ones "
                       "and then the 25 with dakuten and handakuten. No romanizations: read them yourself, "
                       "and click a kana to hear it.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "groups": [[[spoken(hira[i], KANA[i][2])], [spoken(kata[i], KANA[i][2])]] for i in range(len(KANA))],
    })
    hira_yoon = strokes(tool_path, kanjivg, [y[0] for y in YOON], HIRAGANA_STYLE)
    kata_yoon = strokes(tool_path, kanjivg, [y[1] for y in YOON], KATAKANA_STYLE)
    combined = ("Each face draws the two kana in writing order, first every stroke of the big one, then every "
                "stroke of the small one, which stands to its right and lower, as in print.")
    write("HiraganaYoon.json", {
        "about": about("HiraganaYoon: the 33 combined sounds (yōon) written in hiragana, a kana of the i row "
                       "followed by a small ゃ, ゅ or ょ: kya kyu kyo, sha shu sho, cha chu cho, nya nyu nyo, "
                       "hya hyu hyo, mya myu myo, rya ryu ryo, gya gyu gyo, ja ju jo, bya byu byo, pya pyu "
                       "pyo, each matched with its Hepburn romanization.",
                       combined + " Learn the Hiragana set first.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "groups": [[[hira_yoon[i]], [text(YOON[i][2], HIRAGANA_TEXT)]] for i in range(len(YOON))],
    })
    write("KatakanaYoon.json", {
        "about": about("KatakanaYoon: the 33 combined sounds (yōon) written in katakana, a kana of the i row "
                       "followed by a small ャ, ュ or ョ: kya kyu kyo, sha shu sho, cha chu cho, nya nyu nyo, "
                       "hya hyu hyo, mya myu myo, rya ryu ryo, gya gyu gyo, ja ju jo, bya byu byo, pya pyu "
                       "pyo, each matched with its Hepburn romanization.",
                       combined + " Learn the Katakana set first.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "groups": [[[kata_yoon[i]], [text(YOON[i][2], KATAKANA_TEXT)]] for i in range(len(YOON))],
    })

    alike_chars = [c for family in LOOKALIKE_FAMILIES for c in family]
    assert len(alike_chars) == len(set(alike_chars)), "a kana in two families"
    alike = dict(zip(alike_chars, strokes(tool_path, kanjivg, alike_chars, LOOKALIKE_STYLE)))
    family_lines, level = [], 0
    for family in LOOKALIKE_FAMILIES:
        level += len(family)
        labels = ", ".join(" ".join(lookalike_label(c, family).split()) for c in family)
        family_lines.append(f"level {level}:  {' '.join(family)}   ({labels})")
    write("LookAlikes.json", {
        "about": about("LookAlikes: families of kana that learners confuse, each kana matched with its Hepburn "
                       "romanization. The families follow one another, the most confused first, so that the "
                       "levels below bring in whole families, and every family is dealt onto one Screen:",
                       family_lines,
                       "Begin at level 5 and play until you make no mistakes, then go on to the next family's "
                       "level. Double-click a kana to see it written: look-alikes often differ most in the "
                       "direction of a stroke (the last stroke of シ and ン rises, that of ツ and ソ falls).",
                       "Where a family holds one kana in both scripts, its romanization says which script "
                       "it is (ka (hira) for か, ka (kata) for カ); a small kana is matched with its "
                       "romanization and \"small\" (tsu (small) for っ). へ and ヘ are not here: they are drawn alike "
                       "to within a pixel, and only the words around them tell them apart.",
                       STROKE_CREDIT + " " + SHARE_ALIKE),
        "soundOnClick": True,
        "rowPairs": True,
        "groups": [[[alike[c] for c in family], [text(lookalike_label(c, family), LOOKALIKE_TEXT) for c in family]]
                   for family in LOOKALIKE_FAMILIES],
    })

    greek = tool(tool_path, "render-glyphs", "--font", "DejaVu Sans", "--size", "30", "--color", str(GREEK_INK),
                 *[g[0] for g in GREEK])
    write("Greek.json", {
        "about": about("Greek: the 24 letters of the Greek alphabet, capital and small, matched with their names, "
                       "in alphabetical order. Click a name to hear it spoken in Greek.",
                       "Letters drawn from the DejaVu Sans font (free licence, see dejavu-fonts.github.io)."),
        "soundOnClick": True,
        "groups": [[[greek[i]], [text(GREEK[i][1], GREEK_TEXT)]] for i in range(len(GREEK))],
    })

    # The sounds the text faces name, and what espeak-ng says for each: name, voice, text.
    lines, seen = [], set()
    for hira_char, _, name in KANA + YOON:
        if name not in seen:
            seen.add(name)
            lines.append(f"{name}\tja\t{SPOKEN.get(name, hira_char)}")
    for _, name, spoken in GREEK:
        lines.append(f"{name}\tel\t{spoken}")
    with open(os.path.join(HERE, "sounds.tsv"), "w", encoding="utf-8") as f:
        f.write("# name<TAB>espeak-ng voice<TAB>text spoken; written by make-sources.py\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
