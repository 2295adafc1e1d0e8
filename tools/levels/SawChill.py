"""SawChill: spinning blades on ice. A frozen works high in the mountains,
its floors of ice over a lake of freezing water. The saws come first where
they cannot reach: two of them run up and down a trench beside the yard,
behind a parapet. Then saws set in the floor by the walls leave a wide lane,
a row of them across the yard is jumped, and two more across a narrow
bridge. The bars come the same way: one spins high above the head (harmless
to a walker, not to a jumper), one at head height is crouched under, two at
the waist sweep the floor and are passed when they point along the way. Last,
saws running across a long bridge are passed behind their backs, and ice
floes lead to the finish past one more blade in the floor."""
from levelkit import Level, targets

W = 5  # the yard runs from x -5 to 5


def lake(L, name, x0, x1, z0, z1):
    """Freezing water under a bridge: it kills whoever falls in."""
    L.box(name, ((x0 + x1) / 2, -6.5, (z0 + z1) / 2), (x1 - x0, 1, z1 - z0), role="accent", trigger=True,
          components={"TrapTrigger": {}})


def levels():
    L = Level("SawChill", "season1_SawChill", "Ice")
    L.start(0, 0, 0)

    # 1. The yard, and two saws running in a trench behind a parapet on the left.
    L.floor("Yard", -W, W, -5, 58, 0)
    L.wall("WallBack", -W, W, -6, -5, -1, 4)
    L.wall("WallRight", W, W + 1, -6, 58, -1, 4)
    L.wall("WallLeft1", -W - 1, -W, -6, 6, -1, 4)
    L.wall("WallLeft2", -W - 1, -W, 30, 58, -1, 4)
    L.wall("Parapet", -W - 0.5, -W, 6, 30, -1.5, 1.3, role="accent")
    L.floor("Trench", -9.5, -W - 0.5, 6, 30, -1.5)
    L.wall("TrenchWall", -10, -9.5, 5.5, 30.5, -1.5, 4)
    L.wall("TrenchEnd1", -9.5, -W - 0.5, 5.5, 6, -1.5, 1.3)
    L.wall("TrenchEnd2", -9.5, -W - 0.5, 30, 30.5, -1.5, 1.3)
    L.saw("TrenchSaw1", -7.5, -0.7, 8, radius=0.9, path=[(-7.5, -0.7, 28), (-7.5, -0.7, 8)])
    L.saw("TrenchSaw2", -7.5, -0.7, 28, radius=0.9, path=[(-7.5, -0.7, 8), (-7.5, -0.7, 28)])
    L.lamp("Lamp1", W - 0.5, 0, 10)
    L.lamp("Lamp2", W - 0.5, 0, 40)
    L.pickup(2.5, 1.0, 14)
    L.pickup(-3.5, 1.0, 24)

    # 2. Saws in the floor by the walls, a lane between them; a row across the yard to jump.
    L.checkpoint(0, 0, 36, width=10)
    L.saw("EdgeSaw1", -3.8, 0, 44)
    L.saw("EdgeSaw2", 3.8, 0, 48)
    L.saw("EdgeSaw3", -3.8, 0, 52)
    L.pickup(0, 1.0, 48)
    for i, x in enumerate((-3, 0, 3)):
        L.saw("RowSaw%d" % (i + 1), x, -1.2, 55.5, radius=1.6, yaw=90)

    # 3. A narrow bridge over the lake, two saws across it.
    L.floor("Bridge1", -1.5, 1.5, 58, 76, 0, role="wood")
    lake(L, "Lake1", -W - 1, W + 1, 58, 76)
    L.saw("BridgeSaw1", 0, -0.6, 63, radius=1.2, yaw=90)
    L.saw("BridgeSaw2", 0, -0.6, 70, radius=1.2, yaw=90)
    L.pickup(0, 1.6, 66.5)

    # 4. The bars: one spinning high, one at head height to crouch under.
    L.floor("Hall", -W, W, 76, 138, 0)
    L.wall("HallLeft", -W - 1, -W, 76, 138, -1, 4)
    L.wall("HallRight", W, W + 1, 76, 138, -1, 4)
    L.checkpoint(0, 0, 80, width=10)
    L.spinner("HighBar", 0, 0, 88, height=2.7, length=9, speed=60)
    L.pickup(2.5, 1.0, 88)
    L.spinner("CrouchBar", 0, 0, 100, height=1.5, length=9, speed=90)
    L.pickup(2.5, 0.6, 100)

    # 5. Two bars sweeping the floor at the waist, turning opposite ways: pass on the side where
    #    the bar goes along with you, while it points along the way.
    L.checkpoint(0, 0, 108, width=10)
    L.spinner("Sweeper1", 0, 0, 116, height=1.0, length=10, speed=75)
    L.spinner("Sweeper2", 0, 0, 129, height=1.0, length=10, speed=75, reverse=True)
    L.pickup(0, 1.0, 122.5)

    # 6. Saws running across a long bridge, then ice floes and a last saw to the finish.
    L.checkpoint(0, 0, 136, width=10)
    L.floor("Bridge2", -2, 2, 138, 176, 0, role="wood")
    lake(L, "Lake2", -W - 1, W + 1, 138, 204)
    for i, (z, first) in enumerate(((146, -4), (158, 4), (170, -4))):
        L.saw("RunnerSaw%d" % (i + 1), first, 0.3, z, radius=0.9, yaw=90, travel=4,
              path=[(-first, 0.3, z), (first, 0.3, z)])
    L.pickup(0, 1.0, 164)
    for i, z in enumerate((178, 182.5, 187, 191.5)):
        L.floor("Floe%d" % (i + 1), -1.5, 1.5, z, z + 3, 0, depth=0.8, role="floor")
    L.pickup(0, 1.8, 189.25)
    L.floor("Quay", -W, W, 196, 214, 0)
    L.wall("QuayEnd", -W, W, 214, 215, -1, 6)
    L.saw("LastSaw", 0, -0.6, 201, radius=1.2, yaw=90)
    L.saw("LastSawLeft", -2.8, -0.6, 201, radius=1.2, yaw=90)
    L.saw("LastSawRight", 2.8, -0.6, 201, radius=1.2, yaw=90)
    L.pickup(0, 1.0, 206)
    L.finish(0, 0, 210, width=10)

    L.targets = targets(die=(0, 1, 3), time=(45, 75, 120), collect=(10, 7, 3))
    return [L]
