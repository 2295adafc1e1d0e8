"""Ruins: a sun-bleached temple precinct of swinging and spinning things. A
hammer first strikes harmlessly in an alcove beside the courtyard; then two
swing across the colonnade, 12 apart so that one rhythm passes both. Bars
spin out of the left wall at head height (crouch under them); pendulums
swing across a narrow bridge over a chasm; the temple's stairs lead to a
corridor of three hammers in one rhythm, an air jump over a crack in the
floor and a last spinner before the finish at the altar."""
from levelkit import Level, targets

W = 4


def levels():
    L = Level("Ruins", "season1_Ruins", "Ruins")
    L.start(0, 0, 0)

    # The precinct's walls, broken in height, on both sides all along.
    for i, (z0, z1, h) in enumerate([(-6, 9, 5), (17, 40, 6), (40, 86, 5.5)]):
        L.wall("WallLeft%d" % (i + 1), -W - 1, -W, z0, z1, -1, h)
    for i, (z0, z1, h) in enumerate([(-6, 20, 5.5), (20, 50, 4.5), (50, 86, 6)]):
        L.wall("WallRight%d" % (i + 1), W, W + 1, z0, z1, -1, h)
    L.wall("WallBack", -W, W, -7, -6, -1, 6)

    # 1. The courtyard, and a hammer striking in its alcove behind a parapet.
    L.floor("Courtyard", -W, W, -6, 86, 0)
    L.wall("Parapet", -W - 0.3, -W, 9, 17, 0, 1.6, role="accent")
    L.floor("Alcove", -10, -W, 9, 17, 0)
    L.wall("AlcoveBack", -11, -10, 8, 18, -1, 6)
    L.wall("AlcoveLeft", -10, -W - 0.3, 8, 9, -1, 6)
    L.wall("AlcoveRight", -10, -W - 0.3, 17, 18, -1, 6)
    L.hammer("AlcoveHammer", -7, 0, 13)
    L.pickup(0, 1.0, 8)
    L.pickup(2.5, 1.0, 20)

    # 2. The colonnade: two hammers across the path, 12 apart.
    L.checkpoint(0, 0, 28)
    L.hammer("Hammer1", 0, 0, 38)
    L.hammer("Hammer2", 0, 0, 50)
    L.pickup(0, 1.0, 44)
    for i, z in enumerate((32, 44, 56)):
        L.wall("ColumnLeft%d" % (i + 1), -W + 0.1, -W + 0.9, z - 0.4, z + 0.4, 0, 4.5, role="wall")
        L.wall("ColumnRight%d" % (i + 1), W - 0.9, W - 0.1, z - 0.4, z + 0.4, 0, 4.5, role="wall")

    # 3. Bars spinning out of the left wall at head height: crouch under them.
    L.checkpoint(0, 0, 58)
    L.spinner("Spinner1", -W - 0.5, 0, 66, length=16, speed=60)
    L.spinner("Spinner2", -W - 0.5, 0, 76, length=16, speed=90)
    L.pickup(0, 0.9, 71)

    # 4. The bridge over the chasm, pendulums swinging across it.
    L.checkpoint(0, 0, 83)
    L.floor("Bridge", -1.25, 1.25, 86, 122, 0, role="wood")
    L.pendulum("Pendulum1", 0, 0, 95)
    L.pendulum("Pendulum2", 0, 0, 105)
    L.pendulum("Pendulum3", 0, 0, 115)
    L.pickup(0, 1.0, 100)
    L.pickup(0, 1.0, 110)

    # 5. Up the temple's stairs to the corridor of hammers.
    L.floor("Forecourt", -W, W, 122, 135, 0)
    L.checkpoint(0, 0, 126)
    L.block("Stair1", -W, W, 135, 140, 0, 0.7, role="accent")
    L.block("Stair2", -W, W, 140, 145, 0, 1.4, role="accent")
    L.block("Temple", -W, W, 145, 190, 0, 2.1, role="floor")
    L.pickup(0, 2.4, 142)
    for i, (z0, z1) in enumerate([(122, 190)]):
        L.wall("TempleLeft", -W - 1, -W, z0, z1, -1, 8)
        L.wall("TempleRight", W, W + 1, z0, z1, -1, 8)
    L.checkpoint(0, 2.1, 150)
    for i, z in enumerate((158, 170, 182)):
        L.hammer("CorridorHammer%d" % (i + 1), 0, 2.1, z)
    L.pickup(0, 3.1, 176)

    # 6. A crack in the floor to air-jump, a last spinner, the altar.
    L.checkpoint(0, 2.1, 187)
    L.block("Sanctum", -W, W, 193.2, 220, 0, 2.1, role="floor")
    L.wall("SanctumLeft", -W - 1, -W, 190, 220, -1, 8)
    L.wall("SanctumRight", W, W + 1, 190, 220, -1, 8)
    L.wall("SanctumEnd", -W, W, 220, 221, -1, 8)
    L.pickup(0, 3.8, 191.6)
    L.spinner("Spinner3", -W - 0.5, 2.1, 202, length=16, speed=120)
    L.block("Altar", -1.5, 1.5, 214, 217, 2.1, 2.6, role="accent")
    L.finish(0, 2.1, 211)

    L.targets = targets(die=(0, 1, 3), time=(48, 80, 120), collect=(9, 6, 3))
    return [L]
