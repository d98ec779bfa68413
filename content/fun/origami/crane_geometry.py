# SPDX-License-Identifier: GPL-3.0-or-later
"""The paper crane's diagrams, computed from the folds and written into the models' file.

The squash, petal and inside-reverse folds move layers between other layers, which the flat folding
engine cannot do, so the crane states its paper after those steps. Every piece here comes from the
square by reflections about the real fold lines (an exact fold never stretches paper, so the area of
every layer stays), and this script is how those numbers were made: run it after changing a step and
look at every step's picture (the origami test writes them with YLZHS_ARTEFACTS set).

    python3 content/fun/origami/crane_geometry.py content/fun/data/origami.json
"""
import json
import math
import sys

S2 = math.sqrt(2)


def side(a, b, p):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def clip(poly, a, b, sign):
    """The part of a convex polygon on the side of the line a-b whose sign is `sign`."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        sp, sq = side(a, b, p) * sign, side(a, b, q) * sign
        if sp >= -1e-9:
            out.append(p)
        if (sp > 1e-9 and sq < -1e-9) or (sp < -1e-9 and sq > 1e-9):
            t = sp / (sp - sq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    clean = []
    for p in out:
        if not clean or math.dist(clean[-1], p) > 1e-6:
            clean.append(p)
    if len(clean) > 1 and math.dist(clean[0], clean[-1]) < 1e-6:
        clean.pop()
    return clean if len(clean) >= 3 and abs(area(clean)) > 1e-3 else None


def area(poly):
    return sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(poly, poly[1:] + poly[:1])) / 2


def reflect_point(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    dx, dy = dx / length, dy / length
    vx, vy = p[0] - a[0], p[1] - a[1]
    along = vx * dx + vy * dy
    fx, fy = a[0] + dx * along, a[1] + dy * along
    return (2 * fx - p[0], 2 * fy - p[1])


class Piece:
    def __init__(self, pts, white, tag):
        self.pts, self.white, self.tag = list(pts), white, tag

    def reflected(self, a, b, tag=None):
        # A reflection turns the layer over: the other side faces us, the corners run the other way.
        return Piece([reflect_point(p, a, b) for p in reversed(self.pts)], not self.white, tag or self.tag)

    def part(self, a, b, sign, tag=None):
        pts = clip(self.pts, a, b, sign)
        return Piece(pts, self.white, tag or self.tag) if pts else None


def split(piece, a, b, moving):
    """The parts of `piece` off and on the moving side of the line a-b."""
    sign = 1 if side(a, b, moving) > 0 else -1
    return piece.part(a, b, -sign), piece.part(a, b, sign)


def fold(paper, a, b, moving, only=None, tag=None, behind=False):
    """A flat fold, as the engine does it: the moving side turns over onto the rest (or behind it)."""
    stay, moved = [], []
    for piece in paper:
        if only and piece.tag not in only:
            stay.append(piece)
            continue
        keep, flap = split(piece, a, b, moving)
        if keep:
            stay.append(keep)
        if flap:
            moved.append(flap.reflected(a, b, tag))
    moved.reverse()
    return moved + stay if behind else stay + moved


def turn_over(paper):
    return [Piece([(200 - x, y) for x, y in reversed(p.pts)], not p.white, p.tag) for p in reversed(paper)]


C = (100.0, 100.0)  # the middle of the paper: the top of the square base
B = (100.0, 200.0)  # the bottom corner: all four corners of the paper meet here in the square base
W = (50.0, 150.0)  # the square base's left and right corners (the middles of the paper's sides)
E = (150.0, 150.0)
R = (200.0, 100.0)
L = (0.0, 100.0)


def squash(paper, flap_tags, tag):
    """Squash the two-layer triangle flap lying on the middle line C-B into a square.

    The flap's layers are joined along its top edge (the first fold) and both hinge on C-B. Stood up
    and opened, the lower layer lies back down on its side and the upper one swings across the
    middle; each layer's half by the joined edge turns over about C-W (or C-E) onto the layer's
    other half, so the joined edge comes down onto the middle line and those halves, showing the
    flap's outside, are the front of the square.
    """
    rest = [p for p in paper if p.tag not in flap_tags]
    flap = [p for p in paper if p.tag in flap_tags]
    assert len(flap) == 2
    lower, upper = flap
    on_left = all(x <= 100 + 1e-6 for x, _ in lower.pts)
    here, there = (W, E) if on_left else (E, W)
    edge_here, edge_there = (L, R) if on_left else (R, L)
    far_l, near_l = split(lower, C, here, edge_here)
    swung = upper.reflected(C, B)
    far_u, near_u = split(swung, C, there, edge_there)
    far_l.tag = far_u.tag = tag + "far"
    near = [near_l.reflected(C, here, tag + "near"), near_u.reflected(C, there, tag + "near")]
    return rest + [far_l, far_u] + near


# The petal fold's lines: from B, the lower edges B-W and B-E fold onto the middle line, so the fold
# lines halve the 45 degrees between them; they meet the upper edges at X and X', where the top folds.
_t = 100 / (math.sin(math.radians(22.5)) + math.cos(math.radians(22.5)))
X = (100 - _t * math.sin(math.radians(22.5)), 200 - _t * math.cos(math.radians(22.5)))
X2 = (200 - X[0], X[1])
H = X[1]  # the height of the petal fold's top line
MID = (100.0, H)  # where the folded lower edges meet on the middle line


def petal(paper, prefix, tag):
    """Lift the front layer's bottom corner up along the line X-X', its sides folding in to the middle.

    The front square (prefix+"near") lifts: its lower triangle turns up about X-X', and its side
    triangles fold in about B-X and B-X' and come up over it, their edges meeting on the middle line
    (so the petal's front is the paper's outside again). The layer behind
    each side (prefix+"far") folds in about the same line and stays down: the fronts of the legs.
    """
    out, sides_up, kites_up, legs = [], [], [], []
    for p in paper:
        if p.tag == prefix + "near":
            top, low = split(p, X, X2, B)
            out.append(Piece(top.pts, top.white, tag + "body"))
            left = all(x <= 100 + 1e-6 for x, _ in p.pts)
            crease = X if left else X2
            kite, sidep = split(low, B, crease, W if left else E)
            sides_up.append(sidep.reflected(B, crease).reflected(X, X2, tag + "wing"))
            kites_up.append(kite.reflected(X, X2, tag + "wing"))
        elif p.tag == prefix + "far":
            left = all(x <= 100 + 1e-6 for x, _ in p.pts)
            crease = X if left else X2
            rest, sidep = split(p, B, crease, W if left else E)
            leg = tag + "leg"
            out.append(Piece(rest.pts, rest.white, leg))
            legs.append(sidep.reflected(B, crease, leg))
        else:
            out.append(p)
    return out + legs + kites_up + sides_up


def pieces_json(paper):
    out = []
    for p in paper:
        pts = []
        for x, y in p.pts:
            pts += [round(x, 3), round(y, 3)]
        out.append({"at": pts, "white": p.white, "tag": p.tag})
    return out


def line_json(*pairs):
    out = []
    for a, b in pairs:
        out += [round(a[0], 2), round(a[1], 2), round(b[0], 2), round(b[1], 2)]
    return out


def is_left(piece):
    return all(x <= 100 + 1e-6 for x, _ in piece.pts)


def narrow(paper, front, back):
    """Fold both legs' outer edges onto the middle line, in front (valley) and behind (mountain).

    The fold lines halve the angle at the leg's tip between its outer edge B-X and the middle line.
    Under the wing the fold goes on into the leg's upper layers; the wing itself stays as it is.
    """
    out = list(paper)
    for left in (True, False):
        corner = X if left else X2
        ang = math.atan2(corner[0] - B[0], B[1] - corner[1]) / 2
        a, b = B, (B[0] + 200 * math.sin(ang), B[1] - 200 * math.cos(ang))
        outside = (0.0, 200.0) if left else (200.0, 200.0)
        for tag, behind in ((front, False), (back, True)):
            stay, moved = [], []
            for p in out:
                if p.tag != tag or is_left(p) != left:
                    stay.append(p)
                    continue
                keep, flap = split(p, a, b, outside)
                if keep:
                    stay.append(keep)
                if flap:
                    moved.append(flap.reflected(a, b))
            moved.reverse()
            # The flap lands on the leg's own face: in front of it, or behind it.
            idx = [i for i, p in enumerate(stay) if p.tag == tag and is_left(p) == left]
            at = idx[0] if behind else idx[-1] + 1
            out = stay[:at] + moved + stay[at:]
    return out


def reverse(paper, select, front, a, b, moving):
    """An inside-reverse fold: the part of the selected flap beyond a-b turns inside out between its
    own back layers and its front layers (`front` tells them apart). Seen flat, every layer beyond
    the line is reflected about it and the reflected layers come in the opposite order, so the
    outside of the flap stays outside."""
    stay, moved = [], []
    for p in paper:
        if not select(p):
            stay.append(p)
            continue
        keep, flap = split(p, a, b, moving)
        if keep:
            stay.append(keep)
        if flap:
            moved.append(flap.reflected(a, b))
    moved.reverse()
    at = next(i for i, p in enumerate(stay) if select(p) and front(p))
    return stay[:at] + moved + stay[at:]


def reverse_line(pivot, tip, up_angle):
    """The fold line through `pivot` that reflects `tip` to point up at `up_angle` degrees from the
    vertical (negative: to the left), and where the tip lands."""
    length = math.dist(pivot, tip)
    r = math.radians(up_angle)
    landed = (pivot[0] + length * math.sin(r), pivot[1] - length * math.cos(r))
    u = ((tip[0] - pivot[0]) / length, (tip[1] - pivot[1]) / length)
    v = ((landed[0] - pivot[0]) / length, (landed[1] - pivot[1]) / length)
    d = (u[0] + v[0], u[1] + v[1])
    n = math.hypot(*d)
    d = (d[0] / n, d[1] / n)
    return pivot, (pivot[0] + d[0] * 100, pivot[1] + d[1] * 100), landed


def crane():
    """The crane's steps and, for the shaped ones, the paper after them."""
    steps = []
    paper = [Piece([(100, 0), (200, 100), (100, 200), (0, 100)], True, "paper")]

    def plain(step, after):
        nonlocal paper
        steps.append(step)
        paper = after

    def shaped(after, creases, arrows, text, textPy):
        nonlocal paper
        steps.append({"shape": pieces_json(after), "creases": line_json(*creases),
                      "arrows": line_json(*arrows), "text": text, "textPy": textPy})
        paper = after

    T = TEXTS
    plain({"fold": [0, 100, 200, 100], "move": [100, 20], **T[0]},
          fold(paper, (0, 100), (200, 100), (100, 20)))
    plain({"fold": [100, 100, 100, 200], "move": [180, 110], "tag": "flap", **T[1]},
          fold(paper, (100, 100), (100, 200), (180, 110), tag="flap"))
    shaped(squash(paper, {"flap"}, "F"), [(C, W)], [((12, 104), (96, 188))], **T[2])
    plain({"turn": True, **T[3]}, turn_over(paper))
    shaped(squash(paper, {"paper"}, "G"), [(C, E)], [((188, 104), (104, 188))], **T[4])
    petal_lines = [(B, X), (B, X2), (X, X2)]
    shaped(petal(paper, "G", "G"), petal_lines, [((100, 192), (100, 66))], **T[5])
    plain({"turn": True, **T[6]}, turn_over(paper))
    shaped(petal(paper, "F", "F"), petal_lines, [((100, 192), (100, 66))], **T[7])
    narrowed = narrow(paper, "Fleg", "Gleg")
    ang = math.atan2(X[0] - B[0], B[1] - X[1]) / 2
    lx = B[0] + (B[1] - H) * math.tan(ang)
    shaped(narrowed, [(B, (lx, H)), (B, (200 - lx, H))],
           [((74, 140), (96, 150)), ((126, 140), (104, 150))], **T[8])
    legs = {"Fleg", "Gleg"}
    neck_a, neck_b, neck_tip = reverse_line((100, H + 4), B, -35)
    after = reverse(paper, lambda p: p.tag in legs and is_left(p), lambda p: p.tag == "Fleg", neck_a, neck_b, B)
    tail_a, tail_b, tail_tip = reverse_line((100, H + 4), B, 35)
    after = reverse(after, lambda p: p.tag in legs and not is_left(p), lambda p: p.tag == "Fleg",
                    tail_a, tail_b, B)
    shaped(after, [(neck_a, neck_b), (tail_a, tail_b)],
           [((92, 196), (neck_tip[0] + 4, neck_tip[1] + 6)), ((108, 196), (tail_tip[0] - 4, tail_tip[1] + 6))],
           **T[9])
    # The head: the neck's last part turns down and forward, inside out as the neck did.
    base = (100, H + 4)
    up = ((neck_tip[0] - base[0]) / math.dist(neck_tip, base), (neck_tip[1] - base[1]) / math.dist(neck_tip, base))
    pivot = (neck_tip[0] - up[0] * 16, neck_tip[1] - up[1] * 16)
    head_a, head_b, head_tip = reverse_line(pivot, neck_tip, -130)
    after = reverse(paper, lambda p: p.tag in legs and is_left(p), lambda p: p.tag == "Fleg", head_a, head_b,
                    neck_tip)
    shaped(after, [(head_a, head_b)], [((neck_tip[0] - 6, neck_tip[1] - 4), (head_tip[0] - 4, head_tip[1]))],
           **T[10])
    after = fold(paper, X, X2, (100, 70), only={"Fwing"})
    after = fold(after, X, X2, (100, 70), only={"Gwing"}, behind=True)
    shaped(after, [(X, X2)], [((100, 70), (100, 186))], **T[11])
    return steps, paper


TEXTS = []


def main():
    global TEXTS
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    TEXTS = [{"text": t, "textPy": p} for t, p in CRANE_TEXTS]
    steps, _ = crane()
    model = {"title": "千纸鹤", "titlePy": "qiān zhǐ hè", "colour": "#E91E63", "diamond": True,
             "draft": DRAFT, "steps": steps}
    data["models"] = [m for m in data["models"] if m.get("title") != model["title"]] + [model]
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


DRAFT = False
CRANE_TEXTS = [
    ("白色的一面朝上。把上面的角往下折，对准下面的角，折成一个大三角形。",
     "bái sè de yī miàn cháo shàng bǎ shàng miàn de jiǎo wǎng xià zhé duì zhǔn xià miàn de jiǎo "
     "zhé chéng yī gè dà sān jiǎo xíng"),
    ("再把右边的角折到左边的角上，变成一个小三角形。",
     "zài bǎ yòu biān de jiǎo zhé dào zuǒ biān de jiǎo shàng biàn chéng yī gè xiǎo sān jiǎo xíng"),
    ("把上面一层立起来，手指伸进去撑开，再往下压平，变成一个正方形。",
     "bǎ shàng miàn yī céng lì qǐ lai shǒu zhǐ shēn jìn qù chēng kāi zài wǎng xià yā píng "
     "biàn chéng yī gè zhèng fāng xíng"),
    ("把纸翻过来。", "bǎ zhǐ fān guò lái"),
    ("这一边也一样：立起来，撑开，压成正方形。",
     "zhè yī biān yě yī yàng lì qǐ lai chēng kāi yā chéng zhèng fāng xíng"),
    ("开口朝下。先沿着虚线折一折，再打开。捏住最上面一层的下角，慢慢往上掀，两边往中间合拢，压平。",
     "kāi kǒu cháo xià xiān yán zhe xū xiàn zhé yi zhé zài dǎ kāi niē zhù zuì shàng miàn yī céng de "
     "xià jiǎo màn màn wǎng shàng xiān liǎng biān wǎng zhōng jiān hé lǒng yā píng"),
    ("再把纸翻过来。", "zài bǎ zhǐ fān guò lái"),
    ("这一面也一样：沿着虚线折一折再打开，把下角往上掀，压平，像一只长长的风筝。",
     "zhè yī miàn yě yī yàng yán zhe xū xiàn zhé yi zhé zài dǎ kāi bǎ xià jiǎo wǎng shàng xiān yā píng "
     "xiàng yī zhī cháng cháng de fēng zheng"),
    ("把下面两条腿的外边往中线折，腿就变细了。后面也一样折。",
     "bǎ xià miàn liǎng tiáo tuǐ de wài biān wǎng zhōng xiàn zhé tuǐ jiù biàn xì le hòu miàn yě yī yàng zhé"),
    ("把两条细腿轻轻打开，沿着虚线往里翻上去，从翅膀中间立起来：一边是脖子，一边是尾巴。",
     "bǎ liǎng tiáo xì tuǐ qīng qīng dǎ kāi yán zhe xū xiàn wǎng lǐ fān shàng qù cóng chì bǎng zhōng jiān "
     "lì qǐ lai yī biān shì bó zi yī biān shì wěi ba"),
    ("把脖子的尖往里折下来，做成小脑袋。", "bǎ bó zi de jiān wǎng lǐ zhé xià lái zuò chéng xiǎo nǎo dai"),
    ("把前面的翅膀往下折，后面的翅膀也往下折。",
     "bǎ qián miàn de chì bǎng wǎng xià zhé hòu miàn de chì bǎng yě wǎng xià zhé"),
]

if __name__ == "__main__":
    main()
