"""NightTown: the town after dark under a deep blue sky, its streets lit by
lamps. A watchman patrols a yard behind railings beside the first street;
then two walk across the street, one after the other. A ferry carries the
player over the canal. A truck drives round a fenced block beside the
road, then a crossing where two trucks drive across the street; a jump pad
up onto the roofs, gaps between them, a sign to crouch under and the town
clock where the finish is."""
from levelkit import Level, targets

W = 5


def houses(L, side, z0, z1, top, step=10):
    """Houses along one side of the street with lit windows facing it."""
    x0, x1 = (-W - 4, -W) if side < 0 else (W, W + 4)
    face = -W + 0.02 if side < 0 else W - 0.02
    z, i = z0, 0
    while z < z1:
        length = min(step, z1 - z)
        h = top + (i % 3) * 1.5
        name = "House%s%d_%d" % ("Left" if side < 0 else "Right", int(z0), i + 1)
        L.wall(name, x0, x1, z, z + length, -1, h)
        for k in range(2):
            wz = z + length * (0.3 + 0.4 * k)
            L.box(name + "Window%d" % (k + 1), (face, 3.2, wz), (0.06, 1.0, 1.2), role="window", collider=False)
        z += length
        i += 1


def levels():
    L = Level("NightTown", "season1_NightTown", "Night")
    L.start(0, 0, 0)
    L.wall("TownGate", -W, W, -7, -6, -1, 8)

    # 1. The first street: lamps, and a watchman in the yard behind railings on the right.
    L.floor("Street1", -W, W, -6, 54, 0)
    houses(L, -1, -6, 54, 6)
    houses(L, 1, -6, 8, 6)
    houses(L, 1, 22, 54, 6)
    L.floor("Yard", W, 14, 8, 22, 0)
    L.wall("YardBack", 14, 15, 7, 23, -1, 7)
    L.wall("YardLeft", W, 14, 7, 8, -1, 7)
    L.wall("YardRight", W, 14, 22, 23, -1, 7)
    for i in range(17):
        z = 8.4 + i * 0.8
        L.wall("RailPost%d" % (i + 1), W - 0.15, W + 0.15, z - 0.15, z + 0.15, 0, 2.6, role="metal")
    L.wall("Rail", W - 0.1, W + 0.1, 8, 22, 2.6, 2.8, role="metal")
    L.patrol("YardWatchman", [(7, 10), (12, 10), (12, 20), (7, 20)], 0, speed=2.5, role="creature")
    for i, z in enumerate((2, 14, 26, 38, 50)):
        L.lamp("Lamp%d" % (i + 1), -W + 0.5 if i % 2 else W - 0.5, 0, z)
    L.pickup(0, 1.0, 8)
    L.pickup(-3, 1.0, 18)

    # 2. Two watchmen walking across the street.
    L.checkpoint(0, 0, 24, width=2 * W)
    L.patrol("Watchman1", [(-4.2, 32), (4.2, 32)], 0, speed=3, role="creature")
    L.patrol("Watchman2", [(4.2, 40), (-4.2, 40)], 0, speed=3, role="creature")
    L.pickup(0, 1.0, 36)

    # 3. The canal, crossed on a ferry.
    L.checkpoint(0, 0, 48, width=2 * W)
    L.ferry("Ferry", (0, 55.6), (0, 64.4), 0)
    houses(L, -1, 54, 66, 3)
    houses(L, 1, 54, 66, 3)
    L.pickup(0, 1.2, 60)
    L.floor("Street2", -W, W, 66, 124, 0)

    # 4. The roads: a truck round a fenced block on the left, then two crossings.
    L.checkpoint(0, 0, 70, width=2 * W)
    houses(L, -1, 66, 76, 6)
    houses(L, 1, 66, 101, 6)
    houses(L, 1, 113, 124, 6)
    L.floor("SideRoad", -24, -W, 76, 96, 0)
    L.wall("SideRoadEnd", -25, -24, 76, 96, -1, 7)
    L.wall("Block", -19, -10, 81, 91, -1, 5)
    for i in range(25):
        z = 76.4 + i * 0.8
        L.wall("FencePost%d" % (i + 1), -W - 0.15, -W + 0.15, z - 0.15, z + 0.15, 0, 2.6, role="metal")
    L.wall("Fence", -W - 0.1, -W + 0.1, 76, 96, 2.6, 2.8, role="metal")
    L.truck("BlockTruck", [(-8, 78.5), (-21.5, 78.5), (-21.5, 93.5), (-8, 93.5)], 0, speed=5)
    houses(L, -1, 96, 101, 6)
    # The crossing: a road across the street, two trucks driving round it.
    L.floor("CrossRoadLeft", -16, -W, 101, 113, 0)
    L.floor("CrossRoadRight", W, 16, 101, 113, 0)
    L.wall("CrossRoadLeftEnd", -17, -16, 100, 114, -1, 7)
    L.wall("CrossRoadRightEnd", 16, 17, 100, 114, -1, 7)
    for side in (-1, 1):
        x0, x1 = sorted((side * (W + 4), side * 16))
        L.wall("CrossRoad%sNear" % ("Left" if side < 0 else "Right"), x0, x1, 100, 101, -1, 7)
        L.wall("CrossRoad%sFar" % ("Left" if side < 0 else "Right"), x0, x1, 113, 114, -1, 7)
    L.truck("Truck1", [(-14, 104), (14, 104), (14, 110), (-14, 110)], 0, speed=7)
    L.truck("Truck2", [(-14, 104), (14, 104), (14, 110), (-14, 110)], 0, speed=7, start=2, color=(0.3, 0.6, 0.9))
    houses(L, -1, 113, 124, 6)
    L.pickup(0, 1.0, 107)

    # 5. Onto the roofs: a pad up, gaps, a sign to crouch under, the town clock.
    L.checkpoint(0, 0, 115, width=2 * W)
    L.jumppad("Pad", -1.5, 1.5, 121, 124, 0)
    L.block("RoofA", -W, W, 124, 138, -1, 3.5, role="roof")
    L.block("RoofB", -W, W, 140, 150, -1, 3.5, role="roof")
    L.wall("Sign", -W, W, 145, 146, 5.0, 6.0, role="accent")
    L.block("RoofC", -W, W, 153.2, 170, -1, 3.5, role="roof")
    L.wall("RoofsLeft", -W - 1, -W, 124, 171, -1, 10)
    L.wall("RoofsRight", W, W + 1, 124, 171, -1, 10)
    L.wall("ClockTower", -W, W, 170, 171, -1, 12)
    L.box("ClockFace", (0, 8, 169.9), (3, 3, 0.1), role="lamp", collider=False, shape="cylinder", rotation=(90, 0, 0))
    L.pickup(0, 4.5, 139)
    L.pickup(0, 5.2, 151.6)
    L.checkpoint(0, 3.5, 130, width=2 * W)
    L.finish(0, 3.5, 164, width=2 * W)

    L.targets = targets(die=(0, 1, 3), time=(40, 70, 110), collect=(7, 5, 2))
    return [L]
