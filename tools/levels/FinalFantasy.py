"""FinalFantasy: the season's last normal level, everything together at the
end of the world. Each stretch brings back the hazards of one earlier level,
now side by side: lava traps and a hammer; saws in a row and one running
across; a bar to crouch under and a pendulum; a truck crossing and a
patrolling block, past a magnet and a pool; a moment of slow motion and a
ferry over lava; a beast in an arena; and at the end, a climb over roofs
above a sea of lava while junk falls on them from the sky."""
from levelkit import Level, targets

W = 5


def side_walls(L, name, z0, z1, top=4):
    L.wall(name + "Left", -W - 1, -W, z0, z1, -1, top)
    L.wall(name + "Right", W, W + 1, z0, z1, -1, top)


def levels():
    L = Level("FinalFantasy", "season1_FinalFantasy", "Apocalypse")
    L.start(0, 0, 0)
    L.wall("WallBack", -W, W, -7, -6, -1, 4)

    # 1. Lava traps with a way round each, a hammer striking beside the way.
    L.floor("Yard", -W, W, -6, 26, 0)
    side_walls(L, "Yard", -6, 26)
    L.trap("TrapLeft", -W, 1, 8, 10, 0, 0.25)
    L.trap("TrapRight", -1, W, 16.5, 18.5, 0, 0.25)
    L.pickup(3, 1.0, 9)
    L.pickup(-3, 1.0, 17.5)
    L.hammer("Hammer", 3.2, 0, 22, yaw=90)

    # 2. Saws: a row across to jump, one running across the way.
    L.checkpoint(0, 0, 24, width=2 * W)
    L.floor("SawYard", -W, W, 26, 50, 0)
    side_walls(L, "SawYard", 26, 50)
    for i, x in enumerate((-3, 0, 3)):
        L.saw("RowSaw%d" % (i + 1), x, -1.2, 32, radius=1.6, yaw=90)
    L.pickup(0, 1.6, 37)
    L.saw("RunnerSaw", -4, 0.3, 42, radius=0.9, yaw=90, travel=4, path=[(4, 0.3, 42), (-4, 0.3, 42)])

    # 3. A bar to crouch under, a pendulum across the way.
    L.checkpoint(0, 0, 48, width=2 * W)
    L.floor("Hall", -W, W, 50, 80, 0)
    side_walls(L, "Hall", 50, 80)
    L.spinner("CrouchBar", 0, 0, 56, height=1.5, length=9, speed=90)
    L.pickup(2.5, 0.6, 56)
    L.pendulum("Pendulum", 0, 0, 71)
    L.pickup(-4, 1.0, 68.5)

    # 4. A truck crossing, a patrolling block; a magnet and a pool beyond a low wall on the left.
    L.checkpoint(0, 0, 78, width=2 * W)
    L.floor("Crossing", -W, W, 80, 110, 0)
    L.floor("Road", W, 12, 85, 91, 0)
    L.floor("RoadLeft", -12, -W, 85, 91, 0)
    L.wall("CrossingRight1", W, W + 1, 80, 85, -1, 4)
    L.wall("CrossingRight2", W, W + 1, 91, 110, -1, 4)
    L.wall("CrossingLeft1", -W - 1, -W, 80, 85, -1, 4)
    L.wall("CrossingLeft2", -W - 1, -W, 91, 110, -1, 1.0)
    L.wall("RoadEndRight", 12, 13, 85, 91, -1, 4)
    L.wall("RoadEndLeft", -13, -12, 85, 91, -1, 4)
    L.truck("Truck", [(10, 88), (-10, 88)], 0, speed=8)
    L.patrol("Patrol", [(-3.5, 101), (3.5, 101)], 0, speed=3)
    L.pickup(3, 1.0, 95)
    L.template("templates/pads/MagnetPad.json", "MagnetPad", (-11, 0, 96))
    L.template("templates/pads/WaterPad.json", "WaterPad", (-11, 0, 106))

    # 5. A moment of slow motion, a ferry over a pit of lava.
    L.checkpoint(0, 0, 108, width=2 * W)
    L.floor("Quay", -W, W, 110, 120, 0)
    side_walls(L, "Quay", 110, 120)
    L.slowmo("SlowGate", -W, W, 112.5, 115, 0, stop=1.2)
    L.trap("LavaPit", -W, W, 120, 132, -2, -1)
    L.ferry("Ferry", (0, 121.5), (0, 130.5), 0, size=(4.0, 3.0), speed=3)
    L.pickup(0, 1.3, 126)

    # 6. A beast in an arena; a jump pad out of it.
    L.floor("Arena", -W, W, 132, 170, 0)
    side_walls(L, "Arena", 120, 170, top=6)
    L.checkpoint(0, 0, 136, width=2 * W)
    L.nav("ArenaGround", -W, W, 139, 166, 0)
    L.chaser("Beast", 3, 0, 164, speed=4, color=(0.6, 0.3, 0.4))
    L.pickup(-4, 1.0, 152)
    L.jumppad("Pad", -1.5, 1.5, 166, 169, 0)

    # 7. The climb over the roofs, junk falling on them from the sky, the lava far below.
    L.trap("LavaBelow", -W, W, 180, 206, -12, -11)
    L.block("Ledge", -W, W, 169, 180, -12, 3.5, role="wall")
    side_walls(L, "Climb", 170, 232, top=14)
    L.checkpoint(0, 3.5, 172, width=2 * W)
    L.dropper("Junk1", 0, 3.5, 177, every=1.5, after_z=160)
    L.block("RoofA", -W, W, 182, 192, -12, 5.0, role="roof")
    L.dropper("Junk2", 0, 5.0, 187, every=1.2, after_z=160)
    L.pickup(2.5, 6.0, 190)
    L.block("RoofB", -W, W, 194, 204, -12, 6.5, role="roof")
    L.dropper("Junk3", -2, 6.5, 199, every=1.3, after_z=160)
    L.dropper("Junk4", 2, 6.5, 199, every=1.3, after_z=160, first=0.6)
    L.block("Tower", -W, W, 206, 232, -12, 8.0, role="wall")
    L.wall("TowerEnd", -W, W, 232, 233, -12, 14)
    L.pickup(0, 9.0, 214)
    L.finish(0, 8.0, 226, width=2 * W)

    L.targets = targets(die=(0, 1, 3), time=(56, 90, 140), collect=(10, 7, 3))
    return [L]
