"""DinoTerror: the beasts again, faster and more of them, in a swamp forest
under a storm. On open ground the first fast one is penned beside the way,
keeping pace along its fence; one comes from behind as soon as the player
steps onto their ground, over logs, and a second from ahead, to be dodged on the far side; a refuge
rock with a checkpoint; a boost strip off its far side to outrun them and
leap the swamp water to an island. On the island a pack prowls below a
boardwalk that keeps the player out of their reach, its gaps jumped over the
water, and a jump pad at its end leads up the cliff to the finish."""
from levelkit import Level, targets

W = 6


def water(L, name, x0, x1, z0, z1, top=-0.6):
    """Swamp water: a green sheet a little below the ground; whoever falls in drowns."""
    L.box(name, ((x0 + x1) / 2, top - 0.5, (z0 + z1) / 2), (x1 - x0, 1, z1 - z0), role="accent", trigger=True,
          color=(0.35, 0.55, 0.3), components={"TrapTrigger": {}})


def levels():
    L = Level("DinoTerror", "season1_DinoTerror", "Swamp")
    L.start(0, 0, 0)
    L.wall("CliffBack", -W, W, -7, -6, -1, 8)

    # 1. The path: no beast yet.
    L.floor("Path", -W, W, -6, 34, 0)
    L.wall("CliffRight1", W, W + 1, -6, 34, -1, 8)
    L.wall("CliffLeft1", -W - 1, -W, -6, 38, -1, 8)
    L.pickup(3, 1.0, 12)
    L.pickup(-3.5, 1.0, 22)

    # 2. Open ground: a fast beast penned on the left keeps pace behind its fence, one comes from
    #    behind on the right as soon as the player steps onto its ground, logs to jump, one from ahead.
    L.checkpoint(0, 0, 36, width=2 * W)
    L.floor("Clearing", -W, W, 34, 140, 0)
    L.wall("CliffLeft3", -W - 1, -W, 66, 150, -1, 8)
    L.wall("CliffRight3", W, W + 1, 34, 150, -1, 8)
    L.nav("ClearingGround", -W, W, 38, 138, 0)
    L.floor("Pen", -16, -W, 38, 66, 0)
    L.wall("PenBack", -17, -16, 37, 67, -1, 8)
    L.wall("PenNear", -16, -W, 37, 38, -1, 8)
    L.wall("PenFar", -16, -W, 66, 67, -1, 8)
    for i in range(35):
        z = 38.4 + i * 0.8
        L.wall("FencePost%d" % (i + 1), -W - 0.15, -W + 0.15, z - 0.15, z + 0.15, 0, 2.6, role="wood")
    L.wall("FenceRail", -W - 0.1, -W + 0.1, 38, 66, 2.6, 2.8, role="wood")
    L.chaser("PenBeast", -11, 0, 40, nav=(-15.5, -W - 1, 38.5, 65.5), speed=5, color=(0.45, 0.6, 0.3))
    L.chaser("Stalker", 5, 0, 39.5, speed=4.5, color=(0.7, 0.5, 0.25))
    L.block("Log1", -W, W, 52, 53, 0, 0.6, role="wood")
    L.block("Log2", -W, W, 70, 71, 0, 0.6, role="wood")
    L.pickup(-3, 1.6, 61)
    L.chaser("Charger", 4, 0, 126, speed=4, color=(0.75, 0.3, 0.25))
    L.pickup(-4.5, 1.0, 95)

    # 3. The refuge rock (walkable to them: they wait at its foot), a boost off its far side,
    #    the leap over the water to the island.
    refuge = L.block("Refuge", -3, 3, 114, 120, 0, 1.5, role="wall")
    refuge["components"]["BoxCollider"]["walkable"] = True
    L.checkpoint(0, 1.5, 117, width=6, depth=4)
    L.pickup(0, 2.5, 117)
    L.boost("Boost", -1.5, 1.5, 121, 140, 0)
    water(L, "Swamp", -W, W, 140, 147)
    L.pickup(0, 2.8, 143.5)

    # 4. The island: a pack below a boardwalk, gaps over the water, a jump pad up the cliff.
    L.floor("Island", -3, W, 147, 204, 0)
    L.floor("Shore", -W, -3, 147, 152, 0)
    L.wall("CliffLeft4", -W - 1, -W, 150, 204, -1, 9)
    L.wall("CliffRight4", W, W + 1, 150, 204, -1, 9)
    L.checkpoint(0, 0, 149, width=2 * W)
    L.nav("IslandGround", -2.6, W, 152, 202, 0)
    L.block("Boardwalk1", -W, -3, 152, 168, -1, 0.8, role="wood")
    water(L, "Gap1", -W, -3, 168, 170)
    L.block("Boardwalk2", -W, -3, 170, 184, -1, 0.8, role="wood")
    water(L, "Gap2", -W, -3, 184, 186)
    L.block("Boardwalk3", -W, -3, 186, 199, -1, 0.8, role="wood")
    for i, (x, z) in enumerate(((3, 176), (0, 186), (4, 194))):
        L.chaser("Pack%d" % (i + 1), x, 0, z, speed=4, color=(0.5 + 0.1 * i, 0.4, 0.3))
    L.pickup(-4.5, 1.8, 169)
    L.pickup(-4.5, 1.8, 185)
    L.jumppad("Pad", -W, -3, 196, 199, 0.8)
    L.block("Cliff", -W, W, 199, 214, 0, 4.3, role="wall")
    L.wall("CliffEnd", -W, W, 214, 215, -1, 10)
    L.checkpoint(0, 4.3, 203, width=2 * W)
    L.pickup(0, 5.3, 208)
    L.finish(0, 4.3, 211, width=2 * W)

    L.targets = targets(die=(0, 1, 3), time=(38, 65, 100), collect=(9, 6, 3))
    return [L]
