"""The twelve routes of the driving scene, as plane curves in each level's own frame.

A level's frame has its origin on the start marker, +Z the way the bus faces at the start
and +X to the driver's right (the game's axes are left-handed; a positive yaw turns
right). A route is a chain of straights and circular bends starting there. Everything
along a route is placed in road coordinates: `s` metres along the route and `d` metres
to its left (negative: right). The bus keeps right: its lane runs LANE metres right of
the road's middle, and its doors open on the right, towards the kerb.
"""

import math

LANE = -1.75          # the bus's lane, from the road's middle
ROAD_WIDTH = 10.0     # two lanes and the shoulders
SAMPLE = 2.0          # metres between the points a route is drawn and driven by


def S(length):
    return ("S", float(length))


def L(angle, radius):
    return ("T", -float(angle), float(radius))


def R(angle, radius):
    return ("T", float(angle), float(radius))


# Junction turns in the city (levels 0-4), sweeping bends on the hill line (levels 5-11).
# Stops and their bays lie on straights (checked when the scene is made).
ROUTES = {
    0: [S(60), R(90, 20), S(50), L(90, 20), S(70), L(90, 22), S(40), R(90, 22), S(80)],
    1: [S(55), L(90, 20), S(60), R(90, 20), S(55), R(90, 22), S(45), L(90, 22), S(80)],
    2: [S(50), R(90, 20), S(45), L(90, 20), S(40), L(90, 20), S(100), R(90, 20), S(70)],
    3: [S(50), L(90, 22), S(55), R(90, 20), S(50), R(90, 20), S(45), L(90, 22), S(90)],
    4: [S(45), R(90, 20), S(55), L(90, 22), S(55), L(90, 20), S(45), R(90, 22), S(90)],
    5: [S(35), L(60, 40), S(25), R(75, 35), S(25), R(55, 40), S(20), L(80, 35), S(25), L(45, 45), S(60)],
    6: [S(40), R(60, 40), S(30), L(70, 35), S(45), L(60, 40), S(10), R(50, 35), S(45), R(40, 45), S(90)],
    7: [S(40), L(65, 38), S(25), R(70, 36), S(70), R(55, 40), S(5), L(45, 36), S(35), L(30, 50), S(90)],
    8: [S(35), R(70, 36), S(30), L(80, 35), S(25), L(60, 40), S(30), R(75, 35), S(30), R(40, 45), S(70)],
    9: [S(40), L(70, 36), S(25), R(80, 34), S(30), R(55, 40), S(30), L(75, 36), S(25), L(40, 45), S(70)],
    10: [S(40), R(55, 40), S(25), L(70, 36), S(75), L(55, 40), R(50, 36), S(35), R(35, 45), S(90)],
    11: [S(40), L(75, 35), S(25), R(60, 40), S(25), R(70, 36), S(30), L(65, 38), S(25), L(35, 45), S(80)],
}


class Route:
    """Arc-length sampled route: points every SAMPLE metres with their heading."""

    def __init__(self, pieces):
        self.pieces = pieces
        self.bends = []        # (s_start, s_end, angle degrees (positive: right), radius)
        self.straights = []    # (s_start, s_end)
        x = z = th = 0.0
        s = 0.0
        self.pts = [(0.0, 0.0, 0.0, 0.0)]  # (s, x, z, heading radians)
        for p in pieces:
            if p[0] == "S":
                length = p[1]
                self.straights.append((s, s + length))
                n = max(1, int(math.ceil(length / SAMPLE)))
                for i in range(1, n + 1):
                    t = length * i / n
                    self.pts.append((s + t, x + t * math.sin(th), z + t * math.cos(th), th))
                x += length * math.sin(th)
                z += length * math.cos(th)
                s += length
            else:
                ang, rad = math.radians(p[1]), p[2]
                length = abs(ang) * rad
                self.bends.append((s, s + length, p[1], rad))
                # The bend's centre lies on the side the heading turns to (+X for a
                # positive angle, which turns right).
                side = 1.0 if ang > 0 else -1.0
                cx = x + side * rad * math.cos(th)
                cz = z - side * rad * math.sin(th)
                n = max(2, int(math.ceil(length / SAMPLE)))
                for i in range(1, n + 1):
                    a = th + ang * i / n
                    px = cx - side * rad * math.cos(a)
                    pz = cz + side * rad * math.sin(a)
                    self.pts.append((s + length * i / n, px, pz, a))
                th += ang
                x = cx - side * rad * math.cos(th)
                z = cz + side * rad * math.sin(th)
                s += length
        self.length = s

    def pose(self, s, d=0.0):
        """(x, z, heading radians) at s along the route and d to its left; past either
        end the route runs on straight."""
        pts = self.pts
        if s <= 0:
            _, x, z, th = pts[0]
            x, z = x + s * math.sin(th), z + s * math.cos(th)
        elif s >= self.length:
            _, x, z, th = pts[-1]
            e = s - self.length
            x, z = x + e * math.sin(th), z + e * math.cos(th)
        else:
            lo, hi = 0, len(pts) - 1
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if pts[mid][0] <= s:
                    lo = mid
                else:
                    hi = mid
            s0, x0, z0, t0 = pts[lo]
            s1, x1, z1, t1 = pts[hi]
            f = (s - s0) / (s1 - s0) if s1 > s0 else 0.0
            x, z, th = x0 + f * (x1 - x0), z0 + f * (z1 - z0), t0 + f * (t1 - t0)
        return x - d * math.cos(th), z + d * math.sin(th), th

    def on_straight(self, s0, s1):
        return any(a <= s0 and s1 <= b for a, b in self.straights)

    def nearest(self, x, z):
        """(s, distance) of the route point nearest to (x, z)."""
        best = min(self.pts, key=lambda p: (p[1] - x) ** 2 + (p[2] - z) ** 2)
        return best[0], math.hypot(best[1] - x, best[2] - z)


def route(k):
    return Route(ROUTES[k])
