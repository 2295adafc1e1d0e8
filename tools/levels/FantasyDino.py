"""FantasyDino: a green valley where beasts run after the player. The first
is penned beside the field behind a fence of posts, to be watched running at
the bars. In the field a slow one comes at the player: run round it and it
cannot catch up. A second, faster one, a refuge rock with a
checkpoint to wait on and leap from, a log to jump, a ledge they cannot climb, stepping stones over a ravine, and a
jump pad up the cliff to the nest on the plateau, where none can follow."""
from levelkit import Level, targets

W = 7


def levels():
    L = Level("FantasyDino", "season1_FantasyDino", "Fantasy")
    L.start(0, 0, 0)
    L.wall("CliffBack", -W, W, -7, -6, -1, 8, role="wall")

    # 1. The meadow.
    L.floor("Meadow", -W, W, -6, 34, 0)
    L.wall("CliffLeft1", -W - 1, -W, -6, 34, -1, 8)
    L.wall("CliffRight1", W, W + 1, -6, 34, -1, 8)
    L.pickup(0, 1.0, 10)
    L.pickup(-4.5, 1.0, 20)

    # 2. The first field: a beast penned on its right behind a fence of posts, running at the
    # bars; ahead a slow one in the way: run round it. Rocks to go round or over.
    L.checkpoint(0, 0, 30, width=2 * W)
    L.floor("Field", -W, W, 34, 130, 0)
    L.wall("CliffLeft3", -W - 1, -W, 34, 96, -1, 8)
    L.wall("CliffRight2", W, W + 1, 34, 38, -1, 8)
    L.wall("CliffRight3", W, W + 1, 56, 96, -1, 8)
    L.floor("Pen", W, 16, 38, 56, 0)
    L.wall("PenBack", 16, 17, 37, 57, -1, 8)
    L.wall("PenLeft", W, 16, 37, 38, -1, 8)
    L.wall("PenRight", W, 16, 56, 57, -1, 8)
    for i in range(22):
        z = 38.4 + i * 0.8
        L.wall("FencePost%d" % (i + 1), W - 0.15, W + 0.15, z - 0.15, z + 0.15, 0, 2.6, role="wood")
    L.wall("FenceRail", W - 0.1, W + 0.1, 38, 56, 2.6, 2.8, role="wood")
    L.chaser("PenBeast", 12, 0, 47, nav=(W + 1, 15.5, 38.5, 55.5), speed=3, color=(0.55, 0.75, 0.35))
    L.nav("FieldGround", -W, W, 37, 128, 0)
    L.chaser("Raptor1", 0, 0, 78, speed=3, color=(0.8, 0.55, 0.3))
    L.block("Rock1", -W, -2, 64, 66, 0, 0.6, role="wall")
    L.block("Rock2", 2, W, 86, 88, 0, 0.6, role="wall")
    L.pickup(5.2, 1.0, 64)
    L.pickup(-4.5, 1.0, 86)

    # 3. A refuge rock in the middle of the field, too high for the beasts (it is walkable ground
    # to them, so they go round it); a faster one comes from the far end; a log to jump.
    refuge = L.block("Refuge", -3, 3, 96, 102, 0, 1.5, role="wall")
    refuge["components"]["BoxCollider"]["walkable"] = True
    L.checkpoint(0, 1.5, 99, width=6, depth=4)
    L.pickup(0, 2.5, 99)
    L.chaser("Raptor2", -4, 0, 120, speed=3.5, color=(0.75, 0.35, 0.3))
    L.block("Log", -W, W, 112, 113, 0, 0.6, role="wood")
    L.pickup(0, 1.0, 120)

    # 4. A ledge they cannot climb, stepping stones over the ravine.
    L.wall("CliffLeft4", -W - 1, -W, 96, 166, -1, 9)
    L.wall("CliffRight4", W, W + 1, 96, 166, -1, 9)
    L.block("Ledge", -W, W, 130, 138, 0, 1.0, role="wall")
    L.checkpoint(0, 1.0, 134, width=2 * W)
    for i, z in enumerate((140, 145, 150, 155)):
        L.block("Stone%d" % (i + 1), -1.5, 1.5, z, z + 3, -2, 1.0, role="wall")
    L.pickup(0, 2.2, 151.5)
    L.block("FarBank", -W, W, 160, 166, 0, 1.0, role="wall")

    # 5. Up the cliff on the jump pad to the nest.
    L.jumppad("Pad", -1.5, 1.5, 163, 166, 1.0)
    L.block("Plateau", -W, W, 166, 201, 1.0, 4.5, role="floor")
    L.wall("PlateauLeft", -W - 1, -W, 166, 201, -1, 10)
    L.wall("PlateauRight", W, W + 1, 166, 201, -1, 10)
    L.wall("PlateauEnd", -W, W, 201, 202, -1, 10)
    L.checkpoint(0, 4.5, 172, width=2 * W)
    L.pickup(0, 5.5, 182)
    for i, (x, z) in enumerate(((-1.2, 195), (0, 196.2), (1.1, 195.3))):
        L.box("Egg%d" % (i + 1), (x, 5.0, z), (0.7, 1.0, 0.7), role="accent", shape="sphere", collider=False)
    L.box("Nest", (0, 4.65, 195.5), (4, 0.3, 4), role="wood", collider=False)
    L.finish(0, 4.5, 191, width=2 * W)

    L.targets = targets(die=(0, 1, 3), time=(38, 65, 100), collect=(8, 5, 3))
    return [L]
