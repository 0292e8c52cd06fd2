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

# Where the keyword is not the first meaning: kanji, chosen meaning, why. The first meanings below
# were read as a learner would and found misleading ("league" reads as a sports league) or weak.
KEYWORD_CHOICES = {
    "校": ("school", "exam comes first, but 校 is the school of 学校 and of every everyday word"),
    "里": ("parent's home", "league reads as a sports league, ri as a romanization, and village is 村's; "
           "里 is the home of 里帰り"),
    "春": ("spring (season)", "springtime is wider than the tile"),
    "帰": ("homecoming", "arrive at hides that 帰る is to go back home; the word is broken at home- to fit"),
    "組": ("assemble", "association is wider than the tile, and 会 has it too"),
    "科": ("course", "department is wider than the tile"),
    "直": ("fix", "straightaway is one word too wide for the tile; 直す, to fix, is the everyday word"),
    "細": ("slender", "dainty is a rare word for 細い, thin; slender says it"),
    "安": ("cheap", "relax is not what 安い says: cheap, and safe in 安全"),
    "計": ("measure", "plot reads as a story's plot; 計 measures, as in 時計 and 計る"),
    "矢": ("arrow", "dart reads as the pub game; 矢 is an arrow"),
    "記": ("account", "scribe is a person; 記 is what is written down, an account, as in 日記"),
    "通": ("pass through", "traffic is one use; 通る is to pass through"),
    "市": ("city", "market is an old sense; 市 is a city, as in 市長"),
    "楽": ("comfort", "music is the sense of 音楽 only; 楽 is ease and comfort, as in 楽な"),
    "中": ("middle", "in reads as the English preposition, too short to recall anything by"),
    "空": ("sky", "empty is a sense learners meet later; 空 is first the sky"),
    "円": ("yen", "circle hides the commonest word 円 is, the money"),
    "光": ("light", "ray is narrow; 光 is light"),
    "答": ("answer", "solution reads as a liquid; 答え is an answer"),
    "話": ("talk", "tale is a story only; 話す is to talk"),
    "画": ("picture", "brush-stroke is a counter's sense; 画 is the picture of 映画 and 画家"),
    "原": ("original", "meadow is a rare English word, and field would stand beside 野's plains; 原 is the "
           "original of 原文 and the cause of 原因"),
    "絵": ("painting", "picture is 画's now; 絵 is a painting or drawing"),
    "太": ("thick", "plump reads as a person's build; 太い is thick"),
    "岩": ("rock", "boulder is narrow; 岩 is rock"),
    "元": ("origin", "beginning is 始め's; 元 is the origin, as in 元気 and 地元"),
}

# How a keyword is shown where it would be wider than the tile as one word: broken after a hyphen.
TILE_TEXTS = {"homecoming": "home-\ncoming"}

# Pairs of kanji whose keywords a learner could take one for the other: they are never dealt onto one
# Screen, so each stands in another group of ten (the content test lists them too).
NEAR_SYNONYMS = [("空", "天"), ("昼", "午"), ("先", "前"), ("画", "絵")]

# The teaching order: themes of ten, so that levels 10, 20, ... each bring in a theme whole.
KANJI1 = [
    ("numbers", "一二三四五六七八九十"),
    ("amounts and places", "百千円大中小上下左右"),
    ("the days of the week, the evening and the sky", "日月火水木金土夕空雨"),
    ("the land and what grows on it", "山川田石林森花草竹虫"),
    ("people and the body", "人子女男王目耳口手足"),
    ("colours and things", "白青赤犬貝玉糸車音気"),
    ("doing and being", "見出入休立生早先正力"),
    ("school, the town and the heavens", "学校字文本名年村町天"),
]
KANJI2 = [
    ("seasons and times of day", "春夏秋冬朝昼夜曜今週"),
    ("time and order", "時間分半午毎回番後前"),
    ("directions", "東西南北内外近遠方角"),
    ("sky, light and colour", "雲雪風晴星光明黄黒色"),
    ("land and water", "海池谷岩原野地園里京"),
    ("animals and food", "牛馬鳥魚羽毛肉米麦茶"),
    ("family", "父母兄弟姉妹親友家自"),
    ("the body", "顔頭首心体声強弱太細"),
    ("speaking and reading", "言話語読書聞歌教記答"),
    ("thinking and counting", "知思考計算数図画点理"),
    ("moving", "行来帰歩走通止引切交"),
    ("buildings and the town", "門戸店寺社室場市国道"),
    ("making and meeting", "買売作用工会合組公科"),
    ("tools and things", "紙線船刀弓矢丸台万絵"),
    ("qualities", "高長広多少新古同当直"),
    ("more words", "何楽活鳴食電汽形元才"),
]
KANJIN5 = [
    ("numbers", "一二三四五六七八九十"),
    ("amounts", "百千万円半分大小長多"),
    ("the days of the week, the weather and the sky", "日月火水木金土気空雨"),
    ("directions and places", "上下左右中外前後東西"),
    ("the compass, nature and the heavens", "南北山川花魚天白高少"),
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
        text = TILE_TEXTS.get(keyword) or wrap(keyword)
        if text is None or keyword in taken:
            others = [m for m in meanings if wrap(m) is not None and m not in taken]
            sys.exit(f"{k}: the keyword '{keyword}' is {'taken' if text else 'too long'}; "
                     f"name another in KEYWORD_CHOICES, one of {others}")
        taken.add(keyword)
        chosen[k] = text
    return chosen


def check_set(table, themes, expected):
    kanji = "".join(t for _, t in themes)
    group_of = {k: name for name, chars in themes for k in chars}
    for a, b in NEAR_SYNONYMS:
        assert a not in group_of or b not in group_of or group_of[a] != group_of[b], (a, b)
    assert len(kanji) == len(set(kanji)) == len(expected), (len(kanji), len(set(kanji)), len(expected))
    assert set(kanji) == set(expected), (set(kanji) ^ set(expected))
    return kanji


def keyword_face(table, kanji, tile_text):
    """The keyword's text face; a player who types the answer may give any of the other meanings."""
    face = kana.text(tile_text, KEYWORD_TEXT)
    keyword = tile_text.replace("-\n", "-").replace("\n", " ")
    keyword = {v: k for k, v in TILE_TEXTS.items()}.get(tile_text, keyword)
    others = [m for m in dict.fromkeys(table[kanji]["meanings"].split("; ")) if m and m != keyword]
    if others:
        face["answers"] = others[:64]
    return face


def write_keyword_list(keywords, sets):
    """The keywords as the shipped TileSets show them, for reading as a learner would."""
    with open(os.path.join(HERE, "kanji-keywords.tsv"), "w", encoding="utf-8") as f:
        f.write("# kanji<TAB>keyword, as the kanji TileSets show it (lines joined); written by\n"
                "# make-kanji-sources.py and read through as a learner would: the keyword must say what\n"
                "# the kanji means in its everyday words, and not read as something else. The content test\n"
                "# checks every shipped keyword against this list.\n")
        for k in dict.fromkeys("".join(sets)):
            shown = keywords[k].replace(chr(10), " ").replace("- ", "-")
            f.write(f"{k}\t{ {v: w for w, v in TILE_TEXTS.items()}.get(keywords[k], shown)}\n")


def about_text(title, what, themes):
    lines, level = [], 0
    for name, chars in themes:
        level += len(chars)
        lines.append(f"level {level}:  {name}")
    choices = [f"{k} {v[0]}" for k, v in KEYWORD_CHOICES.items() if k in "".join(t for _, t in themes)]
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

    write_keyword_list(keywords, [grade1, grade2, n5])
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
            "groups": [[[{**face_of[k], "symbol": k}], [keyword_face(table, k, keywords[k])]] for k in kanji],
        })


if __name__ == "__main__":
    main()
