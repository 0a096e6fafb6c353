"""Writes layout_table_cases.txt: the placements of every layout pattern family for counts 1 to 3 in rooms
of 6 x 4 m and 10 x 5 m (and a 3 x 3 m room for the panel pair), computed here from the placement rules, and
checks each with shapely: every device that is not skipped lies in the closed room rectangle (the 3.6 m
panel pair in a small room excepted) and no two of them share a point.

Run with the system python3 (python3-shapely): /usr/bin/python3 layout_table_cases.py
"""
import math
import pathlib

from shapely.geometry import MultiPoint, Point, box

EIGHT = [3, 12, 9, 6, 2, 10, 7, 5]


class Case:
    def __init__(self, category, pattern, L, W, m, n, sc=3, form=0, dim_a=0, aspect=0.0, arrangement=0):
        self.category, self.pattern, self.L, self.W, self.m, self.n = category, pattern, L, W, m, n
        self.sc, self.form, self.dim_a, self.aspect, self.arrangement = sc, form, dim_a, aspect, arrangement
        self.items = []
        self.result = 0

    def put(self, x, y, dirs, t, s, kind, skip=0):
        self.items.append((x, y, kind, skip, t, s, list(dirs)))


def two_wall_ok(p, m, n):
    if p in (5, 307, 420, 607):
        return m <= 2
    if p in (6, 308, 421, 608):
        return n <= 2
    return True


def corner_throw(p, L, W):
    if 401 <= p <= 404:
        return min(L, W)
    if p in (405, 407):
        return min(W, L / 2)
    if p in (406, 408):
        return min(L, W / 2)
    if 409 <= p <= 415:
        return min(L / 2, W / 2)
    return 0.0


CORNERS = {401: [401], 402: [402], 403: [403], 404: [404], 405: [401, 402], 406: [402, 403], 407: [403, 404],
           408: [401, 404], 409: [401, 403], 410: [402, 404], 411: [401, 402, 403], 412: [402, 403, 404],
           413: [401, 403, 404], 414: [401, 402, 404], 415: [401, 402, 403, 404]}


def place(c):
    L, W, m, n, p, cat = c.L, c.W, c.m, c.n, c.pattern, c.category
    if m < 1 or n < 1 or not two_wall_ok(p, m, n):
        c.result = -1
        return
    a, b = L / m, W / n
    cc = min(a, b)
    xs = [(i + 0.5) * a for i in range(m)]
    ys = [(j + 0.5) * b for j in range(n)]
    first = (lambda d: d[:1]) if c.sc == 1 else (lambda d: d)

    def grid(dirs, t, s, k):
        for x in xs:
            for y in ys:
                c.put(x, y, dirs, t, s, k)

    def b2b_x(off, d0, d1, k, t, s):
        row, kk = 0, 0
        while row < m:
            for side in (0, 1):
                if row >= m:
                    break
                x = (2 * kk + 1) * a + (-off if side == 0 else off)
                for y in ys:
                    c.put(x, y, d0 if side == 0 else d1, t, s, k)
                row += 1
            kk += 1

    def b2b_y(off, d0, d1, k, t, s):
        row, kk = 0, 0
        while row < n:
            for side in (0, 1):
                if row >= n:
                    break
                y = (2 * kk + 1) * b + (-off if side == 0 else off)
                for x in xs:
                    c.put(x, y, d0 if side == 0 else d1, t, s, k)
                row += 1
            kk += 1

    def walls(q, w, k):  # q = 0: 9 at the far end, 1: 6, 2: 3, 3: 12
        for i in range(m):
            for j in range(n):
                if q == 0:
                    c.put((i + 1) * a - w, ys[j], [9], a, b, k)
                elif q == 1:
                    c.put(xs[i], j * b + w, [6], b, a, k)
                elif q == 2:
                    c.put(i * a + w, ys[j], [3], a, b, k)
                else:
                    c.put(xs[i], W - j * b - w, [12], b, a, k)

    def two_x(w, k):
        for i in range(m):
            for y in ys:
                c.put(L - w if i == 0 else w, y, [9] if i == 0 else [3], a, b, k)

    def two_y(w, k):
        for j in range(n):
            for x in xs:
                c.put(x, w if j == 0 else W - w, [6] if j == 0 else [12], b, a, k)

    if cat in (10, 50, 61, 90):
        k = 2
        if 101 <= p <= 104:
            walls(p - 101, 0.25, k)
        elif p == 105:
            grid([9, 3], a / 2, b / 2, k)
        elif p == 106:
            grid([12, 6], b, a, k)
        elif p == 107:
            for i in range(m):
                for y in ys:
                    c.put(i * a + a - 0.25 - a / 5, y, first([9, 12, 6]), cc, cc, k)
        elif p == 108:
            for x in xs:
                for j in range(n):
                    c.put(x, j * b + 0.25 + b / 5, first([6, 3, 9]), cc, cc, k)
        elif p == 109:
            for i in range(m):
                for y in ys:
                    c.put(i * a + 0.25 + cc / 5, y, first([3, 12, 6]), cc, cc, k)
        elif p == 110:
            for x in xs:
                for j in range(n):
                    c.put(x, W - j * b - 0.25 - cc / 5, first([12, 3, 9]), cc, cc, k)
        elif p == 111:
            b2b_x(0.5, first([9, 12, 6]), first([3, 12, 6]), k, a, b)
        elif p == 112:
            b2b_y(0.5, first([12, 9, 3]), first([6, 3, 9]), k, b, a)
        elif p == 113:
            grid([3, 12, 9, 6], cc / 2, cc / 2, k)
        elif p == 115:
            for i in range(m):
                for y in ys:
                    c.put(xs[i], y, [9, 3] if i == 0 else [3, 9], a / 2, b / 2, k)
        elif p == 116:
            for x in xs:
                for j in range(n):
                    c.put(x, ys[j], [12, 6] if j == 0 else [6, 12], a / 2, b / 2, k)
        elif p == 117:
            for y in ys:
                c.put(L / 4, y, first([3, 12, 6]), a, b, k)
                c.put(3 * L / 4, y, first([9, 12, 6]), a, b, k)
        elif p == 118:
            for x in xs:
                c.put(x, W / 4, first([6, 3, 9]), a, b, k)
                c.put(x, 3 * W / 4, first([12, 3, 9]), a, b, k)
        elif p == 201:
            grid(EIGHT, cc / 2, cc / 2, k)
        elif p in (611, 612):
            phase = 0 if p == 611 else 1
            for y in ys:
                for i in range(m):
                    c.put(xs[i], y, EIGHT, cc / 2, cc / 2, k, 1 if phase == 1 and m > 1 and n > 1 else 0)
                    if i < m - 1 and n > 1:
                        c.put((i + 1) * a, y, EIGHT, cc / 2, cc / 2, k, 1 if phase == 0 else 0)
                if m >= 2:
                    phase = 1 - phase
    elif cat == 20:
        k = 1
        if p == 1:
            for y in ys:
                c.put(L, y, [9], a, b, k)
        elif p == 2:
            for x in xs:
                c.put(x, 0.0, [6], b, a, k)
        elif p == 3:
            for y in ys:
                c.put(0.0, y, [3], a, b, k)
        elif p == 4:
            for x in xs:
                c.put(x, W, [12], b, a, k)
        elif p == 5:
            two_x(0.0, k)
        elif p == 6:
            two_y(0.0, k)
    elif cat in (30, 31, 32, 40, 41):
        if cat == 30:
            k = 7 if abs(c.aspect - 1.0) <= 0.2 else 5
        elif cat in (31, 32):
            k = 6
        else:
            k = 5
        w = {30: 0.25, 40: math.ceil(c.dim_a * 0.5) / 1000.0}.get(cat, 0.0)
        four = cat != 41 and c.sc == 4
        if p == 601:
            grid([12, 6, 3, 9] if four else [12, 6], a, b, k)
        elif p == 602:
            grid([9, 3, 12, 6] if four else [9, 3], a, b, k)
        elif cat == 41:
            pass
        elif 603 <= p <= 606:
            walls(p - 603, w, k)
        elif p == 607:
            two_x(w, k)
        elif p == 608:
            two_y(w, k)
        elif p == 609:
            b2b_x(w, [9], [3], k, a, b)
        elif p == 610:
            b2b_y(w, [12], [6], k, b, a)
    elif cat == 60:
        k = 3
        if 301 <= p <= 304:
            walls(p - 301, 0.25, k)
        elif p == 305:
            b2b_x(0.25, [9], [3], k, a, b)
        elif p == 306:
            b2b_y(0.25, [12], [6], k, b, a)
        elif p == 307:
            two_x(0.25, k)
        elif p == 308:
            two_y(0.25, k)
    elif cat == 70:
        if p in CORNERS:
            t = corner_throw(p, L, W)
            at = {401: (L, 0.0, 7), 402: (0.0, 0.0, 5), 403: (0.0, W, 2), 404: (L, W, 10)}
            for q in CORNERS[p]:
                x, y, d = at[q]
                c.put(x, y, [d], t, t, 4)
        else:
            k = 2 if p == 422 else (6 if c.form == 4 else 3)
            if 416 <= p <= 419:
                walls(p - 416, 0.0, k)
            elif p == 420:
                two_x(0.0, k)
            elif p == 421:
                two_y(0.0, k)
            elif p == 422:
                grid(EIGHT, a, b, k)
    elif cat == 71:
        k = 6 if c.form == 4 else 5
        if p == 501:
            grid([9, 3], a, b, k)
        elif p == 502:
            grid([12, 6], a, b, k)
    elif cat == 82:
        k = 1
        if p == 704:
            for y in ys:
                c.put(L, y, [9], a, b, k)
        elif p == 705:
            for x in xs:
                c.put(x, 0.0, [6], b, a, k)
        elif p == 706:
            for y in ys:
                c.put(0.0, y, [3], a, b, k)
        elif p == 707:
            for x in xs:
                c.put(x, W, [12], b, a, k)
    elif cat in (81, 83, 84):
        k = 2 if p == 703 else 5
        if p == 701:
            grid([9, 3], a, b, k)
        elif p == 702:
            grid([12, 6], a, b, k)
        elif p == 703:
            grid(EIGHT, a, b, k)
    elif cat in (101, 102) and p in (120, 121):
        d = min(L, W) / 2
        dirs = [12, 9, 6, 3] if p == 120 else [3, 12, 9, 6]
        if c.arrangement != 1:
            c.put(L / 2, W / 2, dirs, d, d, 8)
        elif p == 120:
            c.put(L / 2 - 1.8, W / 2, dirs, d, d, 8)
            c.put(L / 2 + 1.8, W / 2, dirs, d, d, 8)
        else:
            c.put(L / 2, W / 2 - 1.8, dirs, d, d, 8)
            c.put(L / 2, W / 2 + 1.8, dirs, d, d, 8)


def check(c):
    room = box(0.0, 0.0, c.L, c.W)
    placed = [(x, y) for (x, y, _k, skip, _t, _s, _d) in c.items if not skip]
    pair_excepted = c.category in (101, 102) and c.arrangement == 1
    for x, y in placed:
        if not room.covers(Point(x, y)) and not pair_excepted:
            raise SystemExit(f"{c.category}/{c.pattern} {c.L}x{c.W} {c.m}x{c.n}: ({x}, {y}) outside the room")
    if len(placed) > 1:
        points = MultiPoint(placed)
        distinct = {(round(x, 9), round(y, 9)) for x, y in placed}
        if len(distinct) != len(placed) or not points.is_simple:
            raise SystemExit(f"{c.category}/{c.pattern} {c.L}x{c.W} {c.m}x{c.n}: two devices at one point")


def families():
    rng = lambda a, b: list(range(a, b + 1))
    ceiling = rng(101, 113) + rng(115, 118) + [201, 611, 612]
    yield dict(category=10, sc=3), ceiling
    yield dict(category=10, sc=1), rng(107, 112) + [117, 118]
    yield dict(category=50, sc=3), [105, 201]
    yield dict(category=90, sc=3), [201, 611, 612]
    yield dict(category=20), rng(1, 6)
    yield dict(category=30, sc=3, aspect=1.1), rng(601, 610)
    yield dict(category=30, sc=4, aspect=2.0), [601, 602]
    yield dict(category=40, sc=1, dim_a=301), rng(601, 610)
    yield dict(category=31), rng(603, 608)
    yield dict(category=32), rng(603, 606)
    yield dict(category=41, sc=4), [601, 602, 603]
    yield dict(category=60), rng(301, 308)
    yield dict(category=70, form=3), rng(401, 415)
    yield dict(category=70, form=1), rng(416, 422)
    yield dict(category=70, form=4), rng(416, 421)
    yield dict(category=71, form=4), [501, 502]
    yield dict(category=71), [501, 502]
    yield dict(category=81), [701, 702, 703]
    yield dict(category=82), rng(704, 707)
    yield dict(category=84), [701, 702]
    yield dict(category=101), [120, 121]
    yield dict(category=102, arrangement=1), [120, 121]
    yield dict(category=12), [101, 201]


def main():
    out = pathlib.Path(__file__).with_name("layout_table_cases.txt")
    lines = ["# category pattern L W m n sc form dim_a aspect arrangement result count; then per placement:",
             "# x y kind skip throw side ndirs dirs..."]
    cases = 0
    for state, patterns in families():
        rooms = [(6.0, 4.0), (10.0, 5.0)]
        if state["category"] in (101, 102):
            rooms.append((3.0, 3.0))
        for p in patterns:
            for L, W in rooms:
                for m in (1, 2, 3):
                    for n in (1, 2, 3):
                        c = Case(pattern=p, L=L, W=W, m=m, n=n, **state)
                        place(c)
                        check(c)
                        cases += 1
                        lines.append(f"case {c.category} {p} {L!r} {W!r} {m} {n} {c.sc} {c.form} {c.dim_a} "
                                     f"{c.aspect!r} {c.arrangement} {c.result} {len(c.items)}")
                        for x, y, k, skip, t, s, dirs in c.items:
                            lines.append(f"p {x!r} {y!r} {k} {skip} {t!r} {s!r} {len(dirs)} "
                                         + " ".join(str(d) for d in dirs))
    out.write_text("\n".join(lines) + "\n")
    print(f"{cases} cases written to {out.name}")


if __name__ == "__main__":
    main()
