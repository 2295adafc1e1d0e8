"""TrashRock: the second challenge level, a scrapyard where junk rains from
the sky. Each falling piece kills, meets the ground 2 s after it appears and
is gone. First the rain is shown where it cannot reach (a pen of it beyond a
low wall) and on fixed spots beside the way, each marked by a dark patch.
Then an alley 4 wide with four spots across it on one beat, passed in step
with it; a yard under a random rain; scrap piles and a jump pad up a crane
whose narrow arm has two spots of its own; and last a boost strip under the
heaviest rain, a leap and the finish."""
from levelkit import Level, targets

W = 6


def levels():
    L = Level("TrashRock", "season1_TrashRock", "Junkyard")
    L.start(0, 0, 0)
    L.wall("WallBack", -W, W, -7, -6, -1, 5)

    # 1. The yard: a pen of rain on the right beyond a low wall, spots beside the way.
    L.floor("Yard", -W, W, -6, 40, 0)
    L.wall("YardLeft", -W - 1, -W, -6, 40, -1, 5)
    L.wall("PenWall", W, W + 0.5, -6, 40, -1, 1.2, role="accent")
    L.floor("Pen", W + 0.5, 17, -6, 40, 0)
    L.wall("PenBack", 17, 18, -6, 40, -1, 5)
    L.wall("PenEnd", W, 18, 40, 41, -1, 5)
    L.dropper("PenRain", 0, 0, 0, every=0.3, box=(8, 16, -2, 36))
    for i, (x, z) in enumerate(((-4.5, 8), (4.5, 12), (-4.5, 16), (4.5, 20), (-4.5, 24), (4.5, 28), (-4.5, 32))):
        L.dropper("Spot%d" % (i + 1), x, 0, z, every=1.5, first=0.2 * i)
    L.pickup(0, 1.0, 14)
    L.pickup(2, 1.0, 26)

    # 2. The alley: four spots across the way, 9 apart on one beat: a walk in step passes them all.
    L.checkpoint(0, 0, 38, width=2 * W)
    L.floor("Alley", -2, 2, 40, 80, 0)
    L.wall("AlleyLeft", -3, -2, 40, 80, -1, 5)
    L.wall("AlleyRight", 2, 3, 40, 80, -1, 5)
    for i, z in enumerate((40, 79)):
        L.wall("AlleyFaceLeft%d" % (i + 1), -W - 1, -3, z, z + 1, -1, 5)
        L.wall("AlleyFaceRight%d" % (i + 1), 3, W + 1, z, z + 1, -1, 5)
    for i, z in enumerate((45, 54, 63, 72)):
        L.dropper("Beat%d" % (i + 1), 0, 0, z, every=1.5, after_z=30)
    L.pickup(0, 1.0, 58.5)
    L.pickup(0, 1.0, 76)

    # 3. A yard under a random rain.
    L.floor("RainYard", -W, W, 80, 124, 0)
    L.wall("RainLeft", -W - 1, -W, 80, 124, -1, 5)
    L.wall("RainRight", W, W + 1, 80, 124, -1, 5)
    L.checkpoint(0, 0, 82, width=2 * W)
    L.dropper("Rain1", 0, 0, 0, every=0.2, box=(-W, W, 86, 118), after_z=76)
    L.pickup(-3, 1.0, 96)
    L.pickup(3, 1.0, 110)

    # 4. Scrap piles, a jump pad up the crane, two spots on its narrow arm.
    L.checkpoint(0, 0, 122, width=2 * W)
    L.floor("PileYard", -W, W, 124, 164, 0)
    L.wall("PileLeft", -W - 1, -W, 124, 164, -1, 9)
    L.wall("PileRight", W, W + 1, 124, 164, -1, 9)
    L.block("Pile1", -W, W, 126, 132, 0, 1.4, role="metal")
    L.block("Pile2", -W, W, 134, 140, 0, 2.8, role="metal")
    L.pickup(0, 4.0, 133)
    L.jumppad("Pad", -1.5, 1.5, 137, 140, 2.8)
    L.block("CraneTower", -2, 2, 140, 143, 0, 6.2, role="wall")
    L.block("CraneArm", -1.5, 1.5, 143, 158, 5.7, 6.2, role="metal")
    L.dropper("ArmBeat1", 0, 6.2, 146, every=1.4, after_z=120)
    L.dropper("ArmBeat2", 0, 6.2, 154.4, every=1.4, after_z=120)
    L.pickup(0, 7.2, 150.5)

    # 5. Down from the arm, a boost strip under the heaviest rain, a leap, the finish.
    L.checkpoint(0, 0, 162, width=2 * W)
    L.floor("Lane", -W, W, 164, 190, 0)
    L.wall("LaneLeft", -W - 1, -W, 164, 214, -1, 6)
    L.wall("LaneRight", W, W + 1, 164, 214, -1, 6)
    L.boost("Boost", -1.5, 1.5, 166, 190, 0)
    L.dropper("Rain2", 0, 0, 0, every=0.18, box=(-W, W, 168, 190), after_z=158)
    L.pickup(0, 1.0, 178)
    L.pickup(0, 2.5, 193.5)
    L.floor("Heap", -W, W, 197, 214, 0)
    L.wall("HeapEnd", -W, W, 213, 214, -1, 6)
    L.finish(0, 0, 206, width=2 * W)

    L.targets = targets(die=(0, 2, 5), time=(37, 65, 110), collect=(10, 7, 3))
    return [L]
