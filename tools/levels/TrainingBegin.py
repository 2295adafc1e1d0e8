"""TrainingBegin: the first level. A walled yard in eight short lessons along
+z, each behind a checkpoint: walking and stepping aside for pickups, jumping
up steps and over small gaps, crouching through a tunnel, the air jump up a
ledge and over a wide gap, the speed boost across a long gap, the jump pad up
a wall, and a deck with two lava traps (the one way to die) to walk round.
Every gap has a shallow floor under it, a jump out of it: a missed jump costs
time, not a life. The walls stand all along both sides and at both ends."""
from levelkit import Level, targets

W = 4  # the yard runs from x -4 to 4


def levels():
    L = Level("TrainingBegin", "season1_TrainingBegin", "Training")
    L.start(0, 0, 0)

    # Walls all along, and across both ends.
    L.wall("WallLeft", -W - 1, -W, -6, 246, -2, 14)
    L.wall("WallRight", W, W + 1, -6, 246, -2, 14)
    L.wall("WallBack", -W, W, -6, -5, -2, 14)
    L.wall("WallEnd", -W, W, 245, 246, -2, 14)

    # 1. Walking: a long floor; pickups to step aside for.
    L.floor("Yard", -W, W, -5, 46, 0)
    L.pickup(0, 1.0, 12)
    L.pickup(2.5, 1.0, 22)
    L.pickup(-2.5, 1.0, 32)

    # 2. Jumping: two steps up, then two small gaps over shallow pits.
    L.checkpoint(0, 0, 38)
    L.block("Step1", -W, W, 46, 52, 0, 0.7, role="accent")
    L.block("Step2", -W, W, 52, 58, 0, 1.4, role="accent")
    L.floor("Terrace", -W, W, 58, 63, 1.4)
    L.floor("Pit1", -W, W, 63, 64.5, 0.6)
    L.floor("Terrace2", -W, W, 64.5, 69, 1.4)
    L.floor("Pit2", -W, W, 69, 71, 0.6)
    L.floor("Terrace3", -W, W, 71, 96, 1.4)
    L.pickup(0, 2.4, 66.5)

    # 3. Crouching: a tunnel 1.5 high.
    L.checkpoint(0, 1.4, 76)
    L.wall("TunnelRoof", -W, W, 80, 88, 2.9, 5, role="wall")
    L.pickup(0, 2.2, 84)

    # 4. The air jump: a ledge 1.5 high, then a gap 3.5 wide.
    L.checkpoint(0, 1.4, 91)
    L.block("Ledge", -W, W, 96, 110, 1.4, 2.9, role="accent")
    L.floor("Pit3", -W, W, 110, 113.2, 2.1)
    L.floor("Far", -W, W, 113.2, 136, 2.9)
    L.pickup(0, 4.4, 111.6)

    # 5. The speed boost: a strip to the edge of a gap 7 wide.
    L.checkpoint(0, 2.9, 119)
    L.boost("Boost", -1.5, 1.5, 122, 136, 2.9)
    L.floor("Pit4", -W, W, 136, 143, 2.1)
    L.floor("Landing", -W, W, 143, 155, 2.9)
    L.pickup(0, 4.6, 139.5)

    # 6. The jump pad: up a wall 3.5 high.
    L.checkpoint(0, 2.9, 148)
    L.jumppad("Pad", -1.5, 1.5, 152, 155, 2.9)
    L.block("Tower", -W, W, 155, 200, 2.9, 6.4, role="wall")
    L.pickup(0, 7.4, 163)

    # 7. Traps: lava strips across the deck, each with a way round.
    L.checkpoint(0, 6.4, 169)
    L.trap("TrapLeft", -W, 1, 176, 178, 6.4, 7.0)
    L.trap("TrapRight", -1, W, 188, 190, 6.4, 7.0)
    L.pickup(2.5, 7.4, 181)

    # 8. All together: stepping stones over a dip, a boost, a ledge, the finish.
    L.checkpoint(0, 6.4, 196)
    L.floor("Dip", -W, W, 200, 236, 5.6)
    for i, z in enumerate((202, 207, 212, 217)):
        L.floor("Stone%d" % (i + 1), -1.5, 1.5, z, z + 3, 6.4, depth=0.8, role="wood")
    L.floor("Quay", -W, W, 222, 245, 6.4)
    L.block("LastLedge", -W, W, 232, 245, 6.4, 7.9, role="accent")
    L.pickup(0, 7.4, 214.5)
    L.finish(0, 7.9, 240)

    L.targets = targets(die=(0, 1, 3), time=(45, 75, 120), collect=(10, 7, 3))
    return [L]
