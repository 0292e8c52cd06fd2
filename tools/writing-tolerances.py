#!/usr/bin/env python3
"""The figures behind the writing window's tolerances (docs/writing.md).

Reads the stroke faces of the kana TileSet sources in content/ and measures, with the checking the
window does (strokes resampled to 32 points by arc length, mean distance as a fraction of the box's
side), how a careful hand and the strokes of other kana fare at a range of tolerances.

Usage: tools/writing-tolerances.py [content/Hiragana.json content/Katakana.json ...]
"""
import json
import math
import os
import random
import sys

SAMPLES = 32
CLEARLY_NEARER = 0.5


def face_strokes(face):
    side = max(face["width"], face["height"])
    left = (side - face["width"]) / 2
    top = (side - face["height"]) / 2
    out = []
    for s in face["strokes"]:
        x, y = s["start"]
        if (x, y) == (-1, -1):
            continue
        pts = [(x, y)]
        for dx, dy in s["steps"]:
            x += dx
            y += dy
            pts.append((x, y))
        out.append([((px + left) / side, (py + top) / side) for px, py in pts])
    return out


def resample(p, n=SAMPLES):
    seg = [math.dist(p[i], p[i + 1]) for i in range(len(p) - 1)]
    length = sum(seg)
    if length == 0:
        return [p[0]] * n
    out, i, acc = [], 0, 0.0
    for k in range(n):
        t = length * k / (n - 1)
        while i < len(seg) - 1 and acc + seg[i] < t:
            acc += seg[i]
            i += 1
        f = 0 if seg[i] == 0 else min(1, max(0, (t - acc) / seg[i]))
        out.append((p[i][0] + f * (p[i + 1][0] - p[i][0]), p[i][1] + f * (p[i + 1][1] - p[i][1])))
    return out


def mean(a, b):
    a, b = resample(a), resample(b)
    return sum(math.dist(x, y) for x, y in zip(a, b)) / len(a)


def shape(a, b):
    return min(mean(a, b), mean(a, b[::-1]))


def judge(written, expected, nxt, tol):
    own = shape(written, expected[nxt])
    for later in range(nxt + 1, len(expected)):
        d = shape(written, expected[later])
        if d <= tol and d < own * CLEARLY_NEARER:
            return "later"
    if own > tol:
        return "shape"
    w, e = written[0], expected[nxt]
    if math.dist(e[0], e[-1]) <= tol:
        forward = mean(written, e) <= mean(written, e[::-1])
    else:
        forward = math.dist(w, e[0]) < math.dist(w, e[-1])
    return "match" if forward else "direction"


def centre(p):
    e = resample(p)
    return (sum(x for x, _ in e) / len(e), sum(y for _, y in e) / len(e))


def write_symbol(face, strokes, tol):
    """Judges the written strokes in turn as the window does, taking away the mean offset so far."""
    offsets = []
    for i, w in enumerate(strokes):
        ox = sum(o[0] for o in offsets) / len(offsets) if offsets else 0
        oy = sum(o[1] for o in offsets) / len(offsets) if offsets else 0
        v = judge([(x - ox, y - oy) for x, y in w], face, i, tol)
        if v != "match":
            return False
        a, b = centre(w), centre(face[i])
        offsets.append((a[0] - b[0], a[1] - b[1]))
    return True


def hand(rnd, p, shift, scale, wobble):
    """A careful hand: the whole symbol a little moved and resized, each stroke wobbling."""
    ox, oy = shift
    dense = resample(p, 40)
    a1, a2 = rnd.gauss(0, wobble), rnd.gauss(0, wobble)
    ph1, ph2 = rnd.uniform(0, 6.3), rnd.uniform(0, 6.3)
    out = []
    for i, (x, y) in enumerate(dense):
        t = i / 39
        out.append(((x - .5) * scale + .5 + ox + a1 * math.sin(6.28 * t + ph1) + rnd.gauss(0, wobble / 3),
                    (y - .5) * scale + .5 + oy + a2 * math.sin(6.28 * t + ph2) + rnd.gauss(0, wobble / 3)))
    return out


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = sys.argv[1:] or [os.path.join(here, "content", n) for n in ("Hiragana.json", "Katakana.json")]
    faces = []
    for f in files:
        for group in json.load(open(f))["groups"]:
            for side in group:
                for face in side:
                    if face["kind"] == "stroke":
                        faces.append(face_strokes(face))
    print(f"{len(faces)} stroke faces, {sum(len(f) for f in faces)} strokes")
    tolerances = [0.06, 0.08, 0.10, 0.12]

    rnd = random.Random(1)
    hands = {"careful (shift 3%, size 8%, wobble 1.5%)": (0.03, 0.08, 0.015),
             "hasty (shift 5%, size 10%, wobble 2%)": (0.05, 0.10, 0.02),
             "sloppy (shift 6%, size 15%, wobble 2.5%)": (0.06, 0.15, 0.025)}
    print("\nsymbols written whole, every stroke accepted on its first try:")
    for name, (shift, size, wobble) in hands.items():
        row = []
        for tol in tolerances:
            ok = 0
            for face in faces:
                rs = random.Random(len(face) * 7919 + sum(len(s) for s in face))
                off = (rs.uniform(-shift, shift), rs.uniform(-shift, shift))
                sc = 1 + rs.uniform(-size, size)
                ok += write_symbol(face, [hand(rs, s, off, sc, wobble) for s in face], tol)
            row.append(f"{tol:.2f}: {100 * ok / len(faces):5.1f}%")
        print(f"  {name:42s} " + "  ".join(row))

    print("\nanother kana's stroke written as stroke k (same k), rejected:")
    row = []
    for tol in tolerances:
        rejected = total = 0
        for i, a in enumerate(faces):
            for j, b in enumerate(faces):
                if i == j:
                    continue
                for k in range(min(len(a), len(b))):
                    total += 1
                    rejected += judge(b[k], a, k, tol) != "match"
        row.append(f"{tol:.2f}: {100 * rejected / total:5.1f}%")
    print("  " + "  ".join(row))

    print("\nanother kana written whole in place of the asked one, caught at some stroke:")
    row = []
    for tol in tolerances:
        caught = total = 0
        for i, a in enumerate(faces):
            for j, b in enumerate(faces):
                if i == j:
                    continue
                total += 1
                same = len(a) == len(b) and write_symbol(a, b, tol)
                caught += not same
        row.append(f"{tol:.2f}: {100 * caught / total:6.2f}%")
    print("  " + "  ".join(row))

    near = min(shape(a[k], a[j]) for a in faces for k in range(len(a)) for j in range(k + 1, len(a)))
    print(f"\nnearest two strokes of one kana: {near:.3f} of the side")


if __name__ == "__main__":
    main()
