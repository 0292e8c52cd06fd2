#!/usr/bin/env python3
"""Writes the kanji TileSet sources of content/ (Kanji1, Kanji2, KanjiN5) with tessora-tool.

Run by hand when the kanji lists change; the build uses only the JSON files this writes:
    content/make-kanji-sources.py BUILD/bin/tessora-tool KANJIVG_KANJI_DIR JOYO_TSV
KANJIVG_KANJI_DIR holds KanjiVG's kanji files (named by code point, e.g. 04e00.svg); JOYO_TSV is the
table of the jōyō kanji taken from KANJIDIC2 (literal, codepoint, grade, jlpt_old, strokes, freq,
meanings, on, kun).

Every kanji is a stroke face against an English keyword, one of its KANJIDIC2 meanings: the first,
unless KEYWORD_CHOICES below names another and says why. The keywords are unique within each
TileSet and across Kanji1 and Kanji2 together (equal texts match across groups), and a keyword of
several words is broken into lines so that it is no wider than the face.
"""
import csv
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_sources", os.path.join(HERE, "make-sources.py"))
kana = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(kana)

# A kanji of 18 strokes (曜, 題, 観) still shows every stroke apart at 80 pixels, and 30 tiles of it
# fit the 640 x 440 window.
KANJI_SIZE = 80
KANJI_STYLE = 4
KANJI_INK = 0
KEYWORD_TEXT = 0x404000  # dark teal
# Characters a keyword line may have: the tiles' bold font averages about seven pixels a letter, so
# eleven of the narrower ones stay inside the face; the content test measures every keyword, and a
# word found too wide is named in KEYWORD_CHOICES.
LINE_CHARS = 11
DICTIONARY_CREDIT = ("Kanji meanings: KANJIDIC2, (c) the Electronic Dictionary Research and Development Group "
                     "(EDRDG), CC BY-SA 3.0 (http://www.edrdg.org/edrdg/licence.html).")

# Where the keyword is not the first meaning: kanji, chosen meaning, why.
KEYWORD_CHOICES = {
    "校": ("school", "exam comes first, but 校 is the school of 学校 and of every everyday word"),
    "里": ("league", "ri is the measure's own name, which reads as a romanization; a league is its like"),
    "春": ("spring (season)", "springtime is wider than the tile"),
    "帰": ("arrive at", "homecoming is wider than the tile"),
    "組": ("assemble", "association is wider than the tile, and 会 has it too"),
    "科": ("course", "department is wider than the tile"),
    "直": ("fix", "straightaway is one word too wide for the tile; 直す, to fix, is the everyday word"),
}

# The teaching order: themes of ten, so that levels 10, 20, ... each bring in a theme whole.
KANJI1 = [
    ("numbers", "一二三四五六七八九十"),
    ("amounts and places", "百千円大中小上下左右"),
    ("the days of the week and the sky", "日月火水木金土天空雨"),
    ("the land and what grows on it", "山川田石林森花草竹虫"),
    ("people and the body", "人子女男王目耳口手足"),
    ("colours and things", "白青赤犬貝玉糸車音気"),
    ("doing and being", "見出入休立生早先正力"),
    ("school and town", "学校字文本名年村町夕"),
]
KANJI2 = [
    ("seasons and times of day", "春夏秋冬朝昼夜午今週"),
    ("time and order", "時間分半曜毎回番後前"),
    ("directions", "東西南北内外近遠方角"),
    ("sky, light and colour", "雲雪風晴星光明黄黒色"),
    ("land and water", "海池谷岩原野地園里京"),
    ("animals and food", "牛馬鳥魚羽毛肉米麦茶"),
    ("family", "父母兄弟姉妹親友家自"),
    ("the body", "顔頭首心体声強弱太細"),
    ("speaking and reading", "言話語読書聞歌教記答"),
    ("thinking and counting", "知思考計算数図画絵理"),
    ("moving", "行来帰歩走通止引切交"),
    ("buildings and the town", "門戸店寺社室場市国道"),
    ("making and meeting", "買売作用工会合組公科"),
    ("tools and things", "紙線船刀弓矢丸台万点"),
    ("qualities", "高長広多少新古同当直"),
    ("more words", "何楽活鳴食電汽形元才"),
]
KANJIN5 = [
    ("numbers", "一二三四五六七八九十"),
    ("amounts", "百千万円半分大小長多"),
    ("the days of the week and the sky", "日月火水木金土天空雨"),
    ("directions and places", "上下左右中外前後東西"),
    ("the compass and nature", "南北山川花魚気白高少"),
    ("time", "年時週毎今午先間安古"),
    ("people", "人子女男父母友名生新"),
    ("the body and the senses", "目耳口手足見聞言話語"),
    ("doing", "出入休立行来食飲買読"),
    ("school and the town", "学校書会社国店駅道電"),
    ("more words", "車何本"),
]


def read_table(path):
    with open(path, encoding="utf-8", newline="") as f:
        return {row["literal"]: row for row in csv.DictReader(f, delimiter="\t")}


def wrap(keyword):
    """The keyword broken into at most two lines of LINE_CHARS characters, at spaces or after hyphens,
    or None when it does not fit."""
    lines = []
    for word in keyword.replace("-", "- ").split(" "):
        joint = "" if lines and lines[-1].endswith("-") else " "
        if lines and len(lines[-1]) + len(joint) + len(word) <= LINE_CHARS:
            lines[-1] += joint + word
        else:
            lines.append(word)
    return "\n".join(lines) if all(len(line) <= LINE_CHARS for line in lines) and len(lines) <= 2 else None


def choose_keywords(table, kanji, taken):
    """A keyword for each kanji: the first meaning that fits and is not taken, else KEYWORD_CHOICES'."""
    chosen = {}
    for k in kanji:
        meanings = table[k]["meanings"].split("; ")
        if k in KEYWORD_CHOICES:
            keyword = KEYWORD_CHOICES[k][0]
            assert keyword in meanings, (k, keyword)
        else:
            keyword = meanings[0]
        text = wrap(keyword)
        if text is None or keyword in taken:
            others = [m for m in meanings if wrap(m) is not None and m not in taken]
            sys.exit(f"{k}: the keyword '{keyword}' is {'taken' if text else 'too long'}; "
                     f"name another in KEYWORD_CHOICES, one of {others}")
        taken.add(keyword)
        chosen[k] = text
    return chosen


def check_set(table, themes, expected):
    kanji = "".join(t for _, t in themes)
    assert len(kanji) == len(set(kanji)) == len(expected), (len(kanji), len(set(kanji)), len(expected))
    assert set(kanji) == set(expected), (set(kanji) ^ set(expected))
    return kanji


def about_text(title, what, themes):
    lines, level = [], 0
    for name, chars in themes:
        level += len(chars)
        lines.append(f"level {level}:  {name}")
    choices = [f"{k} {v[0]} ({v[1]})" for k, v in KEYWORD_CHOICES.items() if k in "".join(t for _, t in themes)]
    paragraphs = [
        f"{title}: {what}, each drawn stroke by stroke and matched with an English keyword, one of its "
        "KANJIDIC2 meanings. They come in themes of ten, so that each level of ten brings in a theme whole:",
        lines,
        "Double-click a kanji to see its strokes drawn in writing order. The keyword is the first meaning "
        "the dictionary gives" + (", except: " + "; ".join(choices) + "." if choices else "."),
        kana.STROKE_CREDIT + " " + DICTIONARY_CREDIT + " " + kana.SHARE_ALIKE,
    ]
    return kana.about(*paragraphs)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    tool_path, kanjivg, joyo = sys.argv[1:]
    table = read_table(joyo)
    grade1 = check_set(table, KANJI1, [k for k, r in table.items() if r["grade"] == "1"])
    grade2 = check_set(table, KANJI2, [k for k, r in table.items() if r["grade"] == "2"])
    n5 = check_set(table, KANJIN5, [k for k, r in table.items() if r["jlpt_old"] == "4"])

    # One keyword for a kanji in every set: Kanji1 and Kanji2 share one pool, so no keyword repeats
    # across them, and KanjiN5 keeps their keywords for the kanji it shares with them.
    grades_taken = set()
    keywords = choose_keywords(table, grade1 + grade2, grades_taken)
    keywords.update(choose_keywords(table, [k for k in n5 if k not in keywords],
                                    {keywords[k].replace("\n", " ") for k in n5 if k in keywords}))
    assert len({keywords[k] for k in n5}) == len(n5)

    faces = kana.tool(tool_path, "import-kanjivg", "--size", str(KANJI_SIZE), "--style-key", str(KANJI_STYLE),
                      "--color", str(KANJI_INK), kanjivg, *sorted(set(grade1 + grade2 + n5)))
    face_of = dict(zip(sorted(set(grade1 + grade2 + n5)), faces))
    for name, themes, kanji, what in (
            ("Kanji1", KANJI1, grade1, "the 80 kanji of the first school year"),
            ("Kanji2", KANJI2, grade2, "the 160 kanji of the second school year"),
            ("KanjiN5", KANJIN5, n5, "the 103 kanji of the old JLPT level 4 (the present N5)")):
        kana.write(f"{name}.json", {
            "about": about_text(name, what, themes),
            "soundOnClick": False,
            "groups": [[[face_of[k]], [kana.text(keywords[k], KEYWORD_TEXT)]] for k in kanji],
        })


if __name__ == "__main__":
    main()
