"""GetOut: a challenge level, a long escape up the throat of a volcano from
lava that rises fast the whole way (0.8 a second, from 4 below the start,
a second after the player's first steps off the start).
The way is one climb of steps, ledges for the air jump, jump pads, boosted
leaps over gaps, a crawl through a fallen vent, pools of still lava on the
ledges and hammers of an old mine: stop anywhere and the lava catches up.
Every death puts the lava back down, so each checkpoint starts a fresh race."""
from levelkit import Level, targets

W = 3.5  # the shaft is 7 wide


class Climb:
    """The way up, piece by piece along +z: each call adds a block from the lava's bottom to its top."""

    def __init__(self, L, z, top):
        self.L, self.z, self.top, self.n = L, z, top, 0

    def block(self, length, rise=0.0, gap=0.0, role="floor"):
        self.n += 1
        self.z += gap
        self.top += rise
        self.L.block("Rock%d" % self.n, -W, W, self.z, self.z + length, -8, self.top, role=role)
        start = self.z
        self.z += length
        return start

    def steps(self, count, rise=0.7, length=4.0):
        for _ in range(count):
            self.block(length, rise)

    def ledges(self, count, rise=1.5, gap=2.0, length=6.0):
        for _ in range(count):
            self.block(length, rise, gap)

    def pad(self, length=12.0):
        """A jump pad at the end of the current block, a wall 3.4 higher after it."""
        self.L.jumppad("Pad%d" % (self.n + 1), -1.5, 1.5, self.z - 3, self.z, self.top)
        return self.block(length, 3.4, role="wall")

    def boost_gap(self, gap=6.5, length=10.0):
        """A boost strip to the end of the current block, a gap, a block as high."""
        self.L.boost("Boost%d" % (self.n + 1), -1.5, 1.5, self.z - 8, self.z, self.top)
        return self.block(length, 0, gap)


def levels():
    L = Level("GetOut", "season1_GetOut", "Volcano")
    L.start(0, 0, 0)
    L.floor("Floor", -W, W, -6, 10, 0)
    C = Climb(L, 10, 0)

    C.steps(4)                                        # 2.8
    L.pickup(0, 3.8, 22)
    C.ledges(1)                                       # 4.3
    L.checkpoint(0, C.top, C.z - 3, width=2 * W)
    C.pad()                                           # 7.7
    C.boost_gap()
    L.pickup(0, 9.9, C.z - 13.2)
    C.steps(3)                                        # 9.8
    C.ledges(2)                                       # 12.8
    L.checkpoint(0, C.top, C.z - 3, width=2 * W)
    L.pickup(0, 14.3, C.z - 6.5)
    z = C.pad(length=20)                              # 16.2: a fallen vent to crawl through
    L.wall("Vent", -W, W, z + 6, z + 13, C.top + 1.5, C.top + 3, role="wall")
    L.pickup(0, C.top + 0.9, z + 9.5)
    L.checkpoint(0, C.top, z + 16.5, width=2 * W)
    z = C.block(14, 0, 3.2)                           # an air jump over a crack; a pool of still lava
    L.trap("Pool1", -W, 0.5, z + 6, z + 8.5, C.top, C.top + 0.25)
    L.pickup(2, C.top + 1, z + 7.25)
    C.steps(3)                                        # 18.3
    L.checkpoint(0, C.top, C.z - 3, width=2 * W)
    z = C.pad(length=18)                              # 21.7: a hammer across the ledge
    L.hammer("Hammer1", 0, C.top, z + 10)
    C.ledges(2)                                       # 24.7
    C.block(10)
    L.pickup(0, C.top + 1, C.z - 9)
    C.boost_gap()
    L.checkpoint(0, C.top, C.z - 4, width=2 * W)
    L.pickup(0, C.top + 2.2, C.z - 13.2)
    C.steps(3)                                        # 26.8
    z = C.pad(length=18)                              # 30.2: two pools to weave round
    L.trap("Pool2", -W, 0.5, z + 5, z + 7, C.top, C.top + 0.25)
    L.trap("Pool3", -0.5, W, z + 11, z + 13, C.top, C.top + 0.25)
    L.pickup(-2, C.top + 1, z + 12)
    C.ledges(3)                                       # 34.7
    L.checkpoint(0, C.top, C.z - 3, width=2 * W)
    z = C.pad(length=22)                              # 38.1: two hammers 12 apart
    L.hammer("Hammer2", 0, C.top, z + 6)
    L.hammer("Hammer3", 0, C.top, z + 18)
    C.steps(3)                                        # 40.2
    L.pickup(0, C.top + 2.8, C.z - 2.6)
    z = C.pad(length=16)                              # 43.6: the crater's rim
    L.pickup(0, C.top + 1, z + 6)
    L.finish(0, C.top, z + 12, width=2 * W)
    end = C.z

    L.wall("ShaftBack", -W, W, -7, -6, -8, 12)
    L.wall("ShaftLeft", -W - 1, -W, -7, end + 1, -8, C.top + 8, role="wall")
    L.wall("ShaftRight", W, W + 1, -7, end + 1, -8, C.top + 8, role="wall")
    L.wall("ShaftEnd", -W, W, end, end + 1, -8, C.top + 8, role="wall")
    L.lava("Lava", -W, W, -6, end, -4, 0.8, start_area=(-W, W, -6, 2))

    L.targets = targets(die=(0, 2, 5), time=(53, 90, 140), collect=(10, 7, 3))
    return [L]
