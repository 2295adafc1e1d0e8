"""The test scenes the test buttons load by name: small courses from the same
kit as the season, each a variation of another. They record the first two
levels' progress keys as lvl001test1 does, so the road through the menus can
be tried on them, and share lvl001test1's targets.

- "lvl001": a short climb over three roofs ahead of rising lava.
- "lvl001nolava": the same climb without the lava.
- "lvl001test2": lvl001test1's straight course grown by a hammer to pass.
- "lvl002": a ditch crossed on a shuttle, past a spinning bar.
- "lvl002 (1_hard)": the same with narrow banks and lava in the ditch.
- "lvl002 (1_hard)script": the hard one with crates raining on the far bank.
"""
from levelkit import Level

TARGETS = "lvl001test1"


def lvl001(name, file, lava):
    L = Level(name, "season1_TrainingBegin", "Town", file=file, leveldata=TARGETS)
    L.start(0, 0, 0)
    L.wall("WallLeft", -6, -5, -5, 60, -3, 10)
    L.wall("WallRight", 5, 6, -5, 60, -3, 10)
    L.floor("Street", -5, 5, -5, 12, 0)
    L.block("RoofA", -5, 5, 12, 22, -3, 0.8, role="roof")
    L.block("RoofB", -5, 5, 24, 34, -3, 1.6, role="roof")
    L.block("RoofC", -5, 5, 36, 58, -3, 2.4, role="roof")
    L.checkpoint(0, 1.6, 28)
    L.pickup(0, 2.4, 18)
    L.pickup(0, 3.4, 46)
    if lava:
        L.lava("Lava", -5, 5, -5, 58, -2, 0.25)
    L.finish(0, 2.4, 54)
    return L


def lvl001test2():
    L = Level("lvl001test2", "season1_TrainingBegin", "Training", leveldata=TARGETS)
    L.start(0, 0, 0)
    L.floor("Ground", -8, 8, -5, 70, 0)
    L.boost("BoostStrip", -1.5, 1.5, 4, 12, 0)
    L.jumppad("JumpPad", -1.5, 1.5, 12, 14, 0)
    L.block("UpperDeck", -4, 4, 15, 32, 0, 2.5, role="accent")
    L.checkpoint(0, 2.5, 19)
    L.hammer("Hammer", 0, 0, 44)
    L.checkpoint(0, 0, 52)
    L.pickup(0, 3.5, 24)
    L.pickup(0, 1.0, 58)
    L.finish(0, 0, 64)
    return L


def lvl002(name, file, hard, spawner):
    L = Level(name, "season1_LavaTown", "Ruins", file=file, leveldata=TARGETS)
    bank = 3 if hard else 8
    L.start(0, 0, 0)
    L.floor("NearBank", -bank, bank, -5, 10, 0)
    L.floor("FarBank", -bank, bank, 20, 40, 0)
    if hard:
        L.lava("Lava", -bank, bank, 10, 20, -1.5, 0)
    else:
        L.floor("Ditch", -bank, bank, 10, 20, -1.5)
    # The shuttle runs between the banks; stepping on it carries the player.
    L.add({"name": "ShuttleNear", "id": "near", "position": [0, -0.25, 11.6]})
    L.add({"name": "ShuttleFar", "id": "far", "position": [0, -0.25, 18.4]})
    L.add({"name": "Shuttle", "tag": "ground", "position": [0, -0.25, 11.6], "components": {
        "BoxCollider": [{"size": [4, 0.5, 3]}, {"isTrigger": True, "size": [4, 2, 3], "center": [0, 1.25, 0]}],
        "PlatformAttach": {}, "WaypointController": {"waypoints": ["#far", "#near"], "movementSpeed": 1.5, "rotationSpeed": 0}},
        "children": [{"name": "Deck", "scale": [4, 0.5, 3], "components": {"MeshRenderer": {
            "shape": "box", "material": L.material("wood")}}}]})
    L.add({"name": "Spinner", "position": [0, 1, 30], "components": {"Rotator": {"speed": 90, "ForwardY": True}},
           "children": [{"name": "Bar", "scale": [5, 0.4, 0.4], "components": {
               "BoxCollider": {"isTrigger": True, "size": [1, 1, 1]}, "TrapTrigger": {},
               "MeshRenderer": {"shape": "box", "material": L.material("metal")}}}]})
    L.checkpoint(0, 0, 23, width=2 * bank)
    L.pickup(0, 1.0, 5)
    L.pickup(0, 1.0, 36)
    if spawner:
        L.add({"name": "CrateRain", "components": {"SpawnMega": {
            "Spawn": True, "SpawnRandomly": True, "spawnMinLocation3": [-bank, 12, 24], "spawnMaxLocation3": [bank, 12, 38],
            "timeBetweenSpawns": 1.2, "ObSingle": "templates/Crate.json"}}})
    L.finish(0, 0, 38, width=2 * bank)
    return L


def levels():
    return [lvl001("lvl001", "lvl001", True), lvl001("lvl001nolava", "lvl001nolava", False), lvl001test2(),
            lvl002("lvl002", "lvl002", False, False), lvl002("lvl002 (1_hard)", "lvl002_1hard", True, False),
            lvl002("lvl002 (1_hard)script", "lvl002_1hardscript", True, True)]
