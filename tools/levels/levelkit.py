"""The level kit: what every level of the season shares, so that a level's
own file is mostly placement. A level module builds a `Level`, places its
pieces with the helpers below (floors, boosts, pads, checkpoints, pickups,
traps, lava, chasers, lamps, ...) and the kit adds the skeleton every level
needs: the sky, fog and sun of its theme, the player rig, the notices, the
pause menu with its settings panels, the level flow (transition, music,
statistics of the three modes, level-complete screen, finish volume), the
kill floor under everything, and all the wiring between them.

Coordinates are the game's: +x right, +y up, +z forward; a level runs
mostly along +z. Floors are given by their extent and their top, the way a
designer thinks of them; the kit turns them into unit boxes scaled to size.
"""
import json
import math

from themes import THEMES

NOTICES = {"object": "#notices", "component": "NoticeController"}
STATS = {"object": "/LevelFlow/Statistics", "component": "GameMode_statistics"}
PICKUP_SOUND = {"object": "/LevelFlow/PickupSound", "component": "AudioSource"}
FINISH = {"object": "/LevelFlow/Finish", "component": "EndLevelTrigger"}
PLAYER = "/PlayerContainer/Player"

CHALLENGE_KEYS = ("season1_GetOut", "season1_TrashRock")


def level_window(key):
    """The level window a level of the season goes back to: the challenge levels' or the normal levels'."""
    if key in CHALLENGE_KEYS:
        return "season1_HermesTrials"
    return "season1_WorldApocalypse" if key.startswith("season1_") else None


def request_window(window, click, leave):
    """A button's calls that ask the main menu for `window` before leaving: the click, the request, the switch."""
    return {"Button": {"onClick": [click, {"target": "#pause", "component": "PauseController",
                                           "operation": "SetRequest_LevelsWindow", "argument": window}, leave]}}

# A standing capsule's centre sits 1.08 above the floor; starts and spawns go 1.1 above.
SPAWN_HEIGHT = 1.1


def r(v):
    """Numbers as a designer would write them: no float noise."""
    if isinstance(v, float):
        v = round(v, 4)
        if v == int(v):
            return int(v)
    return v


def vec(*vs):
    return [r(float(v)) for v in vs]


class Level:
    def __init__(self, name, key, theme, file=None, leveldata=None, music=True):
        self.name = name
        self.file = file or name
        self.targets = None
        self.key = key
        self.theme = THEMES[theme]
        self.leveldata = leveldata or name
        self.music = music
        self.objects = []
        self.start_at = None
        self.finish_at = None
        self.checkpoints = 0
        self.pickups = 0
        self.controller = {}
        self.boxes = []  # (min, max) of every solid box, for the kill floor

    # --- raw placement -------------------------------------------------

    def add(self, obj):
        self.objects.append(obj)
        return obj

    def material(self, role):
        return "materials/%s.json" % self.theme.material_name(role)

    def box(self, name, center, size, role="floor", tag=None, rotation=None, collider=True, trigger=False,
            color=None, components=None, children=None, shape="box"):
        """A drawn unit box scaled to `size` at `center` (its solid collider unless told otherwise)."""
        obj = {"name": name}
        if tag:
            obj["tag"] = tag
        obj["position"] = vec(*center)
        if rotation:
            obj["rotation"] = vec(*rotation)
        obj["scale"] = vec(*size)
        comps = {}
        if collider:
            comps["BoxCollider"] = {"isTrigger": True, "size": [1, 1, 1]} if trigger else {"size": [1, 1, 1]}
            if not trigger and not rotation:
                half = [s / 2 for s in size]
                self.boxes.append(([c - h for c, h in zip(center, half)], [c + h for c, h in zip(center, half)]))
        if role:
            renderer = {"shape": shape, "material": self.material(role)}
            if color:
                renderer["color"] = vec(*color)
            comps["MeshRenderer"] = renderer
        comps.update(components or {})
        obj["components"] = comps
        if children:
            obj["children"] = children
        return self.add(obj)

    def floor(self, name, x0, x1, z0, z1, top, depth=1.0, role="floor", tag="ground", **kw):
        """A walkable slab from x0..x1, z0..z1 whose top is at `top`."""
        return self.box(name, ((x0 + x1) / 2, top - depth / 2, (z0 + z1) / 2), (x1 - x0, depth, z1 - z0),
                        role=role, tag=tag, **kw)

    def block(self, name, x0, x1, z0, z1, bottom, top, role="wall", tag="ground", **kw):
        """A solid block standing from `bottom` to `top` (a house, a pillar, a step)."""
        return self.floor(name, x0, x1, z0, z1, top, depth=top - bottom, role=role, tag=tag, **kw)

    def wall(self, name, x0, x1, z0, z1, bottom, top, role="wall", **kw):
        """An untagged block: a side wall or a ceiling; walking on it changes no speed."""
        return self.block(name, x0, x1, z0, z1, bottom, top, role=role, tag=None, **kw)

    def boost(self, name, x0, x1, z0, z1, base, height=0.3):
        """A SpeedBoost strip on a floor whose top is `base`."""
        return self.add({"template": "templates/SpeedBoost.json", "name": name,
                         "position": vec((x0 + x1) / 2, base + height / 2, (z0 + z1) / 2),
                         "scale": vec(x1 - x0, height, z1 - z0)})

    def jumppad(self, name, x0, x1, z0, z1, base, height=0.3):
        return self.add({"template": "templates/JumpPad.json", "name": name,
                         "position": vec((x0 + x1) / 2, base + height / 2, (z0 + z1) / 2),
                         "scale": vec(x1 - x0, height, z1 - z0)})

    def trap(self, name, x0, x1, z0, z1, bottom, top):
        """A visible killing volume (drawn in lava)."""
        return self.add({"template": "templates/Trap.json", "name": name,
                         "position": vec((x0 + x1) / 2, (bottom + top) / 2, (z0 + z1) / 2),
                         "scale": vec(x1 - x0, top - bottom, z1 - z0)})

    def template(self, path, name, position, rotation=None, overrides=None, **extra):
        obj = {"template": path, "name": name, "position": vec(*position)}
        if rotation:
            obj["rotation"] = vec(*rotation)
        if overrides:
            obj["overrides"] = overrides
        obj.update(extra)
        return self.add(obj)

    # --- the road ------------------------------------------------------

    def start(self, x, floor, z, yaw=0):
        """Where the player starts, standing on `floor`, facing `yaw` degrees about y (0: +z)."""
        self.start_at = (x, floor, z, yaw)

    def checkpoint(self, x, floor, z, width=8.0, depth=2.0, yaw=0):
        """A checkpoint across the path at z: the respawn stands on `floor` facing `yaw`."""
        self.checkpoints += 1
        return self.add({"template": "templates/Checkpoint.json", "name": "Checkpoint%d" % self.checkpoints,
                         "position": vec(x, floor + SPAWN_HEIGHT, z), "rotation": [0, r(float(yaw)), 0],
                         "overrides": {"Volume": {"scale": vec(width, 3, depth),
                                                  "CheckpointTrigger": {"myNoticeController": NOTICES}},
                                       "Marker": {"scale": vec(width, 0.04, depth)}}})

    def pickup(self, x, y, z):
        """A collectible whose centre is at (x, y, z); 1.0 above a floor is walked through."""
        self.pickups += 1
        return self.add({"template": "templates/Collectible.json", "name": "Pickup%d" % self.pickups,
                         "position": vec(x, y, z),
                         "overrides": {"": {"CollectTrigger": {"gmStats": STATS, "collectSound": PICKUP_SOUND}}}})

    def finish(self, x, floor, z, width=8.0, depth=2.0):
        self.finish_at = (x, floor, z, width, depth)

    def movement(self, **fields):
        """Per-level values of the player's Pure_FPP_Controller (Gravity, MultiJump, ...)."""
        self.controller.update(fields)

    # --- hazards -------------------------------------------------------

    def lava(self, name, x0, x1, z0, z1, top, speed, depth=2.0, embers=True, start_area=None):
        """Lava whose surface starts at `top` and rises `speed` units a second after 1 s. With `start_area`
        ((x0, x1, z0, z1) round the start) it waits, still, until the player first walks out of that area
        (a `StartArea` volume on the start's floor switches it on), and its second begins then."""
        children = []
        if embers:
            children.append({"name": "Embers", "position": [0, 0.5, 0], "components": {"ParticleEmitter": {
                "rate": r(min(60.0, (x1 - x0) * (z1 - z0) / 8)), "lifetime": 1.6, "lifetimeVariation": 0.5,
                "speed": 1.2, "speedVariation": 0.6, "spread": 30, "emitBox": [1, 0, 1], "startSize": 0.18,
                "endSize": 0.02, "maxParticles": 120}}})
        rise = {"endLvlTrigger": FINISH, "speedMove": r(float(speed))}
        if start_area:
            rise = {"enabled": False, **rise}
            self.start_area(name + "Start", *start_area, [{"object": "/" + name, "component": "LavaMoveUp"}])
        return self.add({"name": name, "position": vec((x0 + x1) / 2, top - depth / 2, (z0 + z1) / 2),
                         "scale": vec(x1 - x0, depth, z1 - z0), "components": {
                             "BoxCollider": {"isTrigger": True, "size": [1, 1, 1]},
                             "MeshRenderer": {"shape": "box", "material": "materials/Lava.json"},
                             "LavaMoveUp": rise},
                         "children": children})

    def start_area(self, name, x0, x1, z0, z1, enable, height=4.0):
        """A volume over x0..x1, z0..z1 from the start's floor up `height` that switches on the components
        `enable` (references) the first time the player walks out of it."""
        floor = self.start_at[1]
        return self.add({"name": name, "position": vec((x0 + x1) / 2, floor + height / 2 - 0.5, (z0 + z1) / 2),
                         "components": {"BoxCollider": {"isTrigger": True, "size": vec(x1 - x0, height + 1, z1 - z0)},
                                        "StartArea": {"enableOnLeave": enable}}})

    def nav(self, name, x0, x1, z0, z1, floor):
        """Ground the chasers may run on: x0..x1, z0..z1 at `floor` (one box for every chaser on it)."""
        return self.add({"name": name, "position": vec((x0 + x1) / 2, floor - 0.5, (z0 + z1) / 2),
                         "components": {"NavMeshSurfaceBox": {"size": vec(x1 - x0, 1, z1 - z0)}}})

    def chaser(self, name, x, floor, z, nav=None, speed=3.0, color=(0.4, 0.8, 0.3), size=1.0):
        """A chaser that runs after the player and kills on touch, on the navigation box `nav`
        ((x0, x1, z0, z1) at `floor`) or on ground that `nav()` gave already."""
        if nav:
            self.nav(name + "Ground", *nav, floor)
        model = name.lower() + "Model"
        return self.add({"name": name, "position": vec(x, floor, z), "components": {
            "NavMeshAgent": {"speed": r(float(speed)), "angularSpeed": 240},
            "PathFollowPlayer": {"player": PLAYER, "anim": {"object": "#" + model, "component": "Animator"}}},
            "children": [
                {"name": "Model", "id": model, "components": {"Animator": {"controller": "animations/Chaser.animator.json"}},
                 "children": dino_body(self, size, color)},
                {"name": "Bite", "position": vec(0, 0.8 * size, 0), "scale": vec(0.9 * size, 1.4 * size, 0.9 * size),
                 "components": {"BoxCollider": {"isTrigger": True, "size": [1, 1, 1]}, "TrapTrigger": {}}}]})

    def hammer(self, name, x, floor, z, yaw=0, length=3.0):
        """A hammer swinging across the path (its head kills, its strike throws sparks)."""
        return self.add({"name": name, "position": vec(x, floor + length + 0.6, z), "rotation": [0, r(float(yaw)), 0],
                         "components": {"Animator": {"controller": "animations/Hammer.animator.json"},
                                        "TrapEventFx": {"particleFX": "#%sSparks" % name}},
                         "children": [
                             {"name": "Shaft", "position": vec(0, -length / 2, 0), "scale": vec(0.25, length, 0.25),
                              "components": {"MeshRenderer": {"shape": "box", "material": self.material("metal")}}},
                             {"name": "Head", "position": vec(0, -length, 0), "scale": [1.6, 0.9, 0.9],
                              "components": {"BoxCollider": {"isTrigger": True, "size": [1, 1, 1]}, "TrapTrigger": {},
                                             "MeshRenderer": {"shape": "box", "material": self.material("metal")}}},
                             {"name": "Sparks", "id": name + "Sparks", "position": vec(0, -length - 0.4, 0),
                              "components": {"ParticleEmitter": {"emitting": False, "burst": 30, "speed": 4,
                                                                 "spread": 80, "gravity": 6, "lifetime": 0.6}}}]})

    def spinner(self, name, x, floor, z, height=1.5, length=7.0, speed=60.0, thickness=0.4, reverse=False):
        """A bar spinning about y at `height` above the floor (the other way round with `reverse`); it kills
        on touch. At 1.3 to 1.7 it is crouched under."""
        return self.add({"name": name, "position": vec(x, floor + height, z), "components": {
            "Rotator": {"speed": r(float(speed)), "ReverseY" if reverse else "ForwardY": True}}, "children": [
            {"name": "Hub", "position": vec(0, -height / 2, 0), "scale": vec(0.5, height, 0.5),
             "components": {"BoxCollider": {"size": [1, 1, 1]},
                            "MeshRenderer": {"shape": "box", "material": self.material("wall")}}},
            {"name": "Bar", "scale": vec(length, thickness, thickness), "components": {
                "BoxCollider": {"isTrigger": True, "size": [1, 1, 1]}, "TrapTrigger": {},
                "MeshRenderer": {"shape": "box", "material": self.material("metal")}}}]})

    def pendulum(self, name, x, floor, z, yaw=0, height=5.0, speed=1.5, timer=0.0):
        """A blade swinging on a pivot `height` above the floor across x (turned by `yaw`): speed 1.5 swings
        it 37.5 degrees each way, through the middle every 2 s; it kills on touch."""
        arm = height - 1.3
        pendulum = {"speed": r(float(speed))}
        if timer:
            pendulum["timer"] = r(float(timer))
        return self.add({"name": name, "position": vec(x, floor + height, z), "rotation": [0, r(float(yaw)), 0],
                         "children": [{"name": "Pivot", "components": {"PendulumTrap": pendulum}, "children": [
                             {"name": "Arm", "position": vec(0, -arm / 2, 0), "scale": vec(0.15, arm, 0.15),
                              "components": {"MeshRenderer": {"shape": "box", "material": self.material("metal")}}},
                             {"name": "Blade", "position": vec(0, -arm - 0.2, 0), "scale": [1.4, 0.7, 0.3],
                              "components": {"BoxCollider": {"isTrigger": True, "size": [1, 1, 1]}, "TrapTrigger": {},
                                             "MeshRenderer": {"shape": "box", "material": self.material("metal")}}}]}]})

    def waypoints(self, name, points, y):
        """Marker objects for a WaypointController, at height y; returns their references."""
        refs = []
        for i, (x, z) in enumerate(points):
            wid = "%s%d" % (name[0].lower() + name[1:], i + 1)
            self.add({"name": "%sPoint%d" % (name, i + 1), "id": wid, "position": vec(x, y, z)})
            refs.append("#" + wid)
        return refs

    def patrol(self, name, points, floor, speed=3.0, size=(1.2, 1.8, 1.2), role="metal", kills=True):
        """A block walking round `points` ((x, z) pairs on `floor`), first to last and again; it kills
        on touch unless told otherwise."""
        y = floor + size[1] / 2
        comps = {"WaypointController": {"waypoints": self.waypoints(name, points, y), "movementSpeed": r(float(speed)),
                                        "rotationSpeed": 6},
                 "MeshRenderer": {"shape": "box", "material": self.material(role)}}
        if kills:
            comps["BoxCollider"] = {"isTrigger": True, "size": [1, 1, 1]}
            comps["TrapTrigger"] = {}
        return self.add({"name": name, "position": vec(points[0][0], y, points[0][1]), "scale": vec(*size),
                         "components": comps})

    def truck(self, name, points, floor, speed=6.0, start=0, color=(0.9, 0.7, 0.15)):
        """A truck driving round the loop of `points` ((x, z) on `floor`), from the `start`th point,
        its nose (+z) ahead; its body kills on touch."""
        refs = self.waypoints(name, points, floor + 0.9)
        refs = refs[start + 1:] + refs[:start + 1]
        x, z = points[start]
        return self.add({"name": name, "position": vec(x, floor + 0.9, z), "components": {
            "WaypointController": {"waypoints": refs, "movementSpeed": r(float(speed)), "rotationSpeed": 5},
            "BoxCollider": {"isTrigger": True, "size": [1.6, 1.6, 2.6]}, "TrapTrigger": {}}, "children": [
            {"name": "Body", "position": [0, 0, -0.3], "scale": [1.5, 1.5, 2.0],
             "components": {"MeshRenderer": {"shape": "box", "material": self.material("metal"), "color": vec(*color)}}},
            {"name": "Cab", "position": [0, -0.1, 1.0], "scale": [1.4, 1.2, 0.7],
             "components": {"MeshRenderer": {"shape": "box", "material": "materials/Glass.json"}}},
            {"name": "Headlights", "position": [0, -0.3, 1.4], "scale": [1.2, 0.25, 0.05],
             "components": {"MeshRenderer": {"shape": "box", "material": self.material("lamp")}}}]})

    def ferry(self, name, near, far, floor, size=(4.0, 3.0), speed=1.5):
        """A platform to ride between `near` and `far` ((x, z), its deck's top at `floor`): the player
        standing on it is carried (PlatformAttach)."""
        y = floor - 0.25
        refs = self.waypoints(name, [far, near], y)
        w, d = size
        return self.add({"name": name, "tag": "ground", "position": vec(near[0], y, near[1]), "components": {
            "BoxCollider": [{"size": vec(w, 0.5, d)}, {"isTrigger": True, "size": vec(w, 2, d), "center": [0, 1.25, 0]}],
            "PlatformAttach": {}, "WaypointController": {"waypoints": refs, "movementSpeed": r(float(speed)),
                                                          "rotationSpeed": 0}},
            "children": [{"name": "Deck", "scale": vec(w, 0.5, d), "components": {"MeshRenderer": {
                "shape": "box", "material": self.material("wood")}}}]})

    def lamp(self, name, x, floor, z, height=4.0, glow=(1.0, 0.8, 0.45)):
        """A street lamp: a post and a glowing head with a soft halo of motes."""
        return self.add({"name": name, "position": vec(x, floor, z), "children": [
            {"name": "Post", "position": vec(0, height / 2, 0), "scale": vec(0.18, height, 0.18),
             "components": {"BoxCollider": {"size": [1, 1, 1]},
                            "MeshRenderer": {"shape": "box", "material": self.material("metal")}}},
            {"name": "Head", "position": vec(0, height + 0.25, 0), "scale": [0.6, 0.5, 0.6],
             "components": {"MeshRenderer": {"shape": "sphere", "material": self.material("lamp")}}},
            {"name": "Halo", "position": vec(0, height + 0.25, 0), "components": {"ParticleEmitter": {
                "rate": 6, "lifetime": 1.5, "speed": 0.2, "spread": 180, "startSize": 0.9, "endSize": 0.3,
                "startColor": vec(*glow, 0.35), "endColor": vec(*glow, 0), "maxParticles": 20}}}]})

    def dropper(self, name, x, floor, z, every=1.5, height=16.0, box=None, after_z=None, first=0.0,
                template="templates/Junk.json"):
        """Junk falling from `height` above the floor every `every` seconds (SpawnMega copying `template`,
        which falls 8 a second, kills on touch and is gone at the floor 2 s later). At (x, z) a dark patch on
        the floor shows where it lands; with `box` ((x0, x1, z0, z1)) it lands anywhere in the box instead.
        `after_z`: it starts when the player passes that z (droppers with the same gate drop on one beat);
        `first`: the wait from the level's start before the first drop, to stagger droppers without a gate."""
        top = floor + height
        spawner = {"Spawn": True, "ObSingle": template, "timeBetweenSpawns": r(float(every)), "rotation": [0, 0, 90]}
        if box:
            x0, x1, z0, z1 = box
            spawner.update({"SpawnRandomly": True, "spawnMinLocation3": vec(x0, top, z0),
                            "spawnMaxLocation3": vec(x1, top, z1)})
        else:
            spawner["specificSpawnPoint"] = vec(x, top, z)
            # The floor's own texture, darkened: a shadow or a stain, not a hole.
            self.box(name + "Shadow", (x, floor + 0.01, z), (1.5, 0.02, 1.5), role="floor", collider=False,
                     color=(0.45, 0.4, 0.38))
        if first:
            spawner["singleSpawnTime"] = r(float(first))
        if after_z is not None:
            spawner.update({"startAtSpecificZ": True, "moreThanZ": True, "ZStartSpawn": r(float(after_z)),
                            "player": PLAYER})
        return self.add({"name": name, "position": vec(x, top, z), "components": {"SpawnMega": spawner}})

    def slowmo(self, name, x0, x1, z0, z1, floor, stop=1.0):
        """A slow-motion zone over x0..x1, z0..z1 (time at a twentieth, a light fall), its stop volume
        `stop` units past its near edge, the screen tint and the two sounds; blue motes show it."""
        x, z, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        zone = name[0].lower() + name[1:] + "Zone"
        self.add({"name": name + "Effect", "id": name + "Effect",
                  "components": {"ScreenTintEffect": {"color": [0.55, 0.72, 1], "strength": 0.4}}})
        sound = lambda clip: {"AudioSource": {"clip": clip, "mixer": "audio/Mixer.json", "mixerGroup": "Sounds"}}
        return self.add({"name": name, "position": vec(x, floor, z), "children": [
            {"name": "Marker", "position": [0, 0.01, 0], "scale": vec(w, 0.02, d),
             "components": {"MeshRenderer": {"shape": "box", "color": [0.35, 0.55, 1, 0.6]}}},
            {"name": "Zone", "id": zone, "position": [0, 2, 0], "components": {
                "BoxCollider": {"isTrigger": True, "size": vec(w, 4, d)},
                "SlowMotionTime": {"mixer": "audio/Mixer.json", "CameraSlowMotionEffect": "#" + name + "Effect",
                                   "PlayerController": {"object": PLAYER, "component": "Pure_FPP_Controller"},
                                   "sfx_slowmo_on": "/%s/SlowOn" % name, "sfx_slowmo_off": "/%s/SlowOff" % name,
                                   "gamePause": {"object": "#pause", "component": "PauseController"},
                                   "playerHealth": {"object": PLAYER, "component": "PlayerHealth"}}}},
            {"name": "StopVolume", "position": vec(0, 2, -d / 2 + stop), "components": {
                "BoxCollider": {"isTrigger": True, "size": vec(w, 4, 0.5)},
                "TriggerStopSlowMo": {"slowMo": {"object": "#" + zone, "component": "SlowMotionTime"}}}},
            {"name": "StopMarker", "position": vec(0, 0.02, -d / 2 + stop), "scale": vec(w, 0.02, 0.5),
             "components": {"MeshRenderer": {"shape": "box", "color": [1, 0.85, 0.2]}}},
            {"name": "SlowOn", "components": sound("sounds/slowmo_start.ogg")},
            {"name": "SlowOff", "components": sound("sounds/slowmo_end.ogg")},
            {"name": "Motes", "position": [0, 1.5, 0], "components": {"ParticleEmitter": {
                "maxParticles": 150, "rate": 25, "lifetime": 3, "speed": 0.4, "spread": 180, "emitBox": vec(w, 3, d),
                "startSize": 0.08, "endSize": 0.08, "startColor": [0.7, 0.85, 1, 0.8], "endColor": [0.7, 0.85, 1, 0]}}}]})

    def role_or(self, role, fallback):
        """The theme's material for `role`, or for `fallback` when the theme has none."""
        return role if role in self.theme.materials else fallback

    def saw(self, name, x, y, z, radius=1.0, yaw=0, speed=540, path=None, travel=3.0):
        """A spinning saw blade standing upright, its centre at (x, y, z) (half buried when y is the floor).
        At yaw 0 the blade's face looks along x (it cuts along the path); yaw 90 stands it across.
        `path`, a list of points, makes it run from point to point at `travel` units a second.
        The kill box is a little inside the teeth."""
        blade = self.material(self.role_or("blade", "metal"))
        teeth = [{"name": "Tooth%d" % (i + 1),
                  "position": vec(0, radius * math.sin(i * math.pi / 4), radius * math.cos(i * math.pi / 4)),
                  "rotation": [r(i * 45.0), 0, 0], "scale": vec(0.1, radius * 0.22, radius * 0.22),
                  "components": {"MeshRenderer": {"shape": "box", "material": blade}}} for i in range(8)]
        spin = {"name": "Blade", "components": {"Rotator": {"speed": r(float(speed)), "ForwardX": True}}, "children": [
            {"name": "Disc", "rotation": [0, 0, 90], "scale": vec(radius * 2, 0.08, radius * 2),
             "components": {"MeshRenderer": {"shape": "cylinder", "material": blade}}},
            {"name": "Hub", "rotation": [0, 0, 90], "scale": vec(radius * 0.5, 0.2, radius * 0.5),
             "components": {"MeshRenderer": {"shape": "cylinder", "material": self.material("metal")}}}] + teeth}
        edge = {"name": "Edge", "scale": vec(0.3, radius * 1.7, radius * 1.7),
                "components": {"BoxCollider": {"isTrigger": True, "size": [1, 1, 1]}, "TrapTrigger": {}}}
        components = {}
        children = [spin, edge]
        if path:
            ids = []
            for i, p in enumerate(path):
                ids.append("#%s%d" % (name, i + 1))
                self.add({"name": "%sStop%d" % (name, i + 1), "id": "%s%d" % (name, i + 1), "position": vec(*p)})
            components["WaypointController"] = {"waypoints": ids, "movementSpeed": r(float(travel)), "rotationSpeed": 0}
        return self.add({"name": name, "position": vec(x, y, z), "rotation": [0, r(float(yaw)), 0],
                         "components": components, "children": children})

    # --- the skeleton --------------------------------------------------

    def skeleton(self):
        t = self.theme
        x, floor, z, yaw = self.start_at
        objs = [
            {"name": "Environment", "components": {"Environment": t.environment()}},
            {"name": "Sun", "rotation": t.sun_rotation, "components": {"Light": t.light()}},
            {"name": "StartYaw", "rotation": [0, r(float(yaw)), 0], "children": [
                {"name": "StartPosition", "tag": "StartPosition", "position": vec(0, 0, 0)}],
             "position": vec(x, floor + SPAWN_HEIGHT, z)},
        ]
        player = {"Pure_FPP_Controller": {
            "pauseController": {"object": "#pause", "component": "PauseController"},
            "variableJoystick": {"object": "/PauseMenu/GameplayCanvas/TouchControls/Joystick", "component": "VariableJoystick"}},
            "PlayerHealth": {"myNoticeController": NOTICES}}
        player["Pure_FPP_Controller"].update({k: r(v) for k, v in self.controller.items()})
        objs.append({"template": "templates/PlayerRig.json", "name": "PlayerContainer", "id": "rig", "position": [0, 0, 0],
                     "overrides": {"Player": player, "Player/Camera": {"Pure_FPP_Camera": {"cameraTouchPad": {
                         "object": "/PauseMenu/GameplayCanvas/TouchControls/LookPad", "component": "TouchLookPad"}}}}})
        objs.append({"template": "templates/Notices.json", "name": "Notices", "id": "notices"})
        pause = {"template": "templates/PauseMenu.json", "name": "PauseMenu", "id": "pause"}
        pause_overrides = {}
        if self.music:
            pause_overrides[""] = {"PauseController": {"MusicSinX": {"object": "/LevelFlow/Music", "component": "AudioSource"}}}
        window = level_window(self.key)
        if window:
            # Quit to menu and the level-complete screen's Menu lead back to the level's window.
            pause_overrides["PauseCanvas/QuitToMenuButton"] = request_window(
                window, {"target": "/PauseMenu/UiSounds", "component": "ButtonReact", "operation": "PlayUI_click"},
                {"target": "#pause", "component": "PauseController", "operation": "QuitToMenu"})
        if pause_overrides:
            pause["overrides"] = pause_overrides
        objs.append(pause)
        fx, ffloor, fz, fw, fd = self.finish_at
        flow = {"Statistics": {"GameMode_statistics": {"levelData": "leveldata/%s.json" % self.leveldata}},
                "LevelComplete_Canvas": {"LevelEndResults": {"noticeController": NOTICES}},
                "Finish": {"position": vec(fx, ffloor + 1.5, fz), "scale": vec(fw, 3, fd), "EndLevelTrigger": {
                    "Joystick": "/PauseMenu/GameplayCanvas/TouchControls/Joystick",
                    "GameplayCanvas": "/PauseMenu/GameplayCanvas",
                    "PureFPP": {"object": PLAYER, "component": "Pure_FPP_Controller"},
                    "PureFPPCamera": {"object": PLAYER + "/Camera", "component": "Pure_FPP_Camera"},
                    "PlayerModel": PLAYER + "/Model", "keySaveLevel": self.key}}}
        if window:
            flow["LevelComplete_Canvas/MenuButton"] = request_window(
                window, {"target": "/LevelFlow/UiSounds", "component": "ButtonReact", "operation": "PlayUI_click_select"},
                {"target": "/LevelFlow/SceneTransition", "component": "SceneTransition", "operation": "SwitchToMenu"})
        if not self.music:
            flow["Music"] = {"active": False}
        objs.append({"template": "templates/LevelFlow.json", "name": "LevelFlow", "overrides": flow})
        return objs

    def kill_floor(self):
        lo = [min(b[0][i] for b in self.boxes) for i in range(3)]
        hi = [max(b[1][i] for b in self.boxes) for i in range(3)]
        margin = 30
        return {"template": "templates/KillFloor.json", "name": "KillFloor",
                "position": vec((lo[0] + hi[0]) / 2, lo[1] - 20, (lo[2] + hi[2]) / 2),
                "scale": vec(hi[0] - lo[0] + 2 * margin, 10, hi[2] - lo[2] + 2 * margin)}

    def scene(self):
        assert self.start_at and self.finish_at, self.name + ": a level needs start() and finish()"
        return {"objects": self.skeleton() + self.objects + [self.kill_floor()]}


def dino_body(level, size, color):
    """A low-poly beast: body, head and tail of boxes, legs of capsules."""
    s = size
    mat = level.material("creature")
    part = lambda name, pos, scale, shape="box": {"name": name, "position": vec(*(p * s for p in pos)),
                                                  "scale": vec(*(q * s for q in scale)),
                                                  "components": {"MeshRenderer": {"shape": shape, "material": mat,
                                                                                  "color": vec(*color)}}}
    return [part("Body", (0, 1.0, 0), (0.9, 0.8, 1.6)), part("Head", (0, 1.5, 0.95), (0.6, 0.55, 0.8)),
            part("Jaw", (0, 1.2, 1.1), (0.5, 0.15, 0.6)), part("Tail", (0, 1.05, -1.2), (0.35, 0.35, 1.2)),
            part("LegLeft", (-0.3, 0.35, 0.1), (0.3, 0.35, 0.3), "capsule"),
            part("LegRight", (0.3, 0.35, 0.1), (0.3, 0.35, 0.3), "capsule")]


def dumps(value, indent=0, width=118):
    """JSON written the way the hand-made scenes are: short values on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), dumps(v, indent + 2, width)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def time_text(seconds):
    return "%02d:%02d:00" % (seconds // 60, seconds % 60)


def targets(die, time, collect):
    """The LevelData_gameMode file: (hard, normal, easy) for deaths, whole seconds and pickups."""
    d = {}
    for mode, values in (("die", die), ("timeSeconds", time)):
        for grade, v in zip(("hard", "normal", "easy"), values):
            d["%s_%s" % (mode, grade)] = v
    for grade, v in zip(("hard", "normal", "easy"), time):
        d["timeText_" + grade] = time_text(v)
    for grade, v in zip(("hard", "normal", "easy"), collect):
        d["collect_" + grade] = v
    return d
