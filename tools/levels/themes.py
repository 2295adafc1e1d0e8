"""The look of each level: sky, fog, sun and the materials its pieces are
drawn in. A theme's materials are written to assets/materials/<Theme>_<role>.json
by tools/make-levels.py; the textures they name come from
tools/make-textures.py and are tinted by the material's colour.

Roles every theme has: floor (walked on), wall (houses, ruins, sides),
accent (edges, markers, the odd highlight), wood (planks, bridges), metal
(posts, hammers, blades), lamp (glowing heads), creature (chasers). Some
themes add roof, window, blade (saws and spinning bars), ice and junk (what
the spawners rain).
"""


class Theme:
    def __init__(self, name, zenith, horizon, ground, sun_rotation, sun_color, sun_intensity, ambient,
                 fog=(30, 220), materials=None, sun=True, bounce=(0.55, 0.5, 0.45)):
        self.name = name
        self.zenith, self.horizon, self.ground = zenith, horizon, ground
        self.sun_rotation = list(sun_rotation)
        self.sun_color, self.sun_intensity, self.ambient = sun_color, sun_intensity, ambient
        self.fog = fog
        self.sun = sun
        self.bounce = bounce
        self.materials = materials or {}

    def material_name(self, role):
        if role not in self.materials:
            raise KeyError("theme %s has no material for the role %r (it has %s)" %
                           (self.name, role, ", ".join(sorted(self.materials))))
        return "%s_%s" % (self.name, role)

    def environment(self):
        # The fog takes the horizon's colour (alpha 0), so far pieces melt into the sky.
        return {"zenith": list(self.zenith), "horizon": list(self.horizon), "ground": list(self.ground),
                "sun": self.sun, "groundBounce": list(self.bounce), "fog": True,
                "fogStart": self.fog[0], "fogEnd": self.fog[1]}

    def light(self):
        return {"color": list(self.sun_color), "intensity": self.sun_intensity, "ambient": list(self.ambient)}


def mat(color, texture=None, scale=0.5, emissive=None, specular=None, shininess=None):
    m = {"color": list(color)}
    if texture:
        m["texture"] = "textures/%s.png" % texture
        m["mainTextureScale"] = [scale, scale]
    if emissive:
        m["emissive"] = list(emissive)
    if specular is not None:
        m["specular"] = specular
    if shininess is not None:
        m["shininess"] = shininess
    return m


METAL = dict(specular=0.7, shininess=96)
STONE = dict(specular=0.08, shininess=8)

THEMES = {t.name: t for t in [
    # A bright training yard: white sky, clean plates, friendly colours.
    Theme("Training", zenith=(0.30, 0.52, 0.85), horizon=(0.78, 0.87, 0.95), ground=(0.40, 0.42, 0.40),
          sun_rotation=(55, -30, 0), sun_color=(1, 0.97, 0.9), sun_intensity=1.15, ambient=(0.6, 0.65, 0.72),
          fog=(60, 300), bounce=(0.8, 0.8, 0.8), materials={
              "floor": mat((0.72, 0.76, 0.8), "plates", 0.25, **METAL),
              "wall": mat((0.55, 0.6, 0.7), "plates", 0.25),
              "accent": mat((1.0, 0.62, 0.2)),
              "wood": mat((0.75, 0.55, 0.35), "planks", 0.5),
              "metal": mat((0.6, 0.62, 0.66), **METAL),
              "lamp": mat((1, 0.9, 0.6), emissive=(2.0, 1.6, 0.9)),
              "creature": mat((0.5, 0.7, 0.4))}),
    # A town in a volcano's shadow: a smoky orange sky, warm bricks, dark cobbles.
    Theme("Town", zenith=(0.35, 0.22, 0.2), horizon=(0.92, 0.55, 0.3), ground=(0.25, 0.15, 0.12),
          sun_rotation=(35, 60, 0), sun_color=(1, 0.78, 0.55), sun_intensity=1.1, ambient=(0.72, 0.6, 0.54),
          fog=(35, 200), bounce=(0.95, 0.8, 0.7), materials={
              "floor": mat((0.55, 0.5, 0.48), "cobble", 0.35, **STONE),
              "wall": mat((0.78, 0.45, 0.33), "brick", 0.5, **STONE),
              "roof": mat((0.45, 0.2, 0.16), "planks", 0.6),
              "accent": mat((0.95, 0.85, 0.6)),
              "wood": mat((0.6, 0.42, 0.28), "planks", 0.5),
              "metal": mat((0.35, 0.33, 0.33), **METAL),
              "lamp": mat((1, 0.8, 0.5), emissive=(2.2, 1.4, 0.6)),
              "creature": mat((0.5, 0.4, 0.3))}),
    # Sun-bleached ruins: a pale sky, sandstone blocks, moss.
    Theme("Ruins", zenith=(0.38, 0.6, 0.86), horizon=(0.93, 0.88, 0.76), ground=(0.5, 0.45, 0.36),
          sun_rotation=(60, 20, 0), sun_color=(1, 0.93, 0.8), sun_intensity=1.25, ambient=(0.62, 0.62, 0.64),
          fog=(50, 260), bounce=(0.85, 0.8, 0.7), materials={
              "floor": mat((0.82, 0.74, 0.58), "blocks", 0.3, **STONE),
              "wall": mat((0.74, 0.66, 0.52), "blocks", 0.3, **STONE),
              "accent": mat((0.45, 0.6, 0.35), "grass", 0.5),
              "wood": mat((0.55, 0.42, 0.3), "planks", 0.5),
              "metal": mat((0.5, 0.45, 0.4), **METAL),
              "lamp": mat((1, 0.85, 0.5), emissive=(2.0, 1.4, 0.6)),
              "creature": mat((0.6, 0.55, 0.4))}),
    # A green valley of giant ferns where the beasts roam: lush grass, a teal sky.
    Theme("Fantasy", zenith=(0.2, 0.5, 0.62), horizon=(0.75, 0.92, 0.85), ground=(0.25, 0.35, 0.22),
          sun_rotation=(50, -70, 0), sun_color=(1, 0.95, 0.82), sun_intensity=1.15, ambient=(0.62, 0.75, 0.7),
          fog=(40, 220), bounce=(0.85, 0.85, 0.8), materials={
              "floor": mat((0.5, 0.72, 0.38), "grass", 0.35, **STONE),
              "wall": mat((0.55, 0.5, 0.45), "blocks", 0.35, **STONE),
              "accent": mat((0.95, 0.45, 0.7)),
              "wood": mat((0.5, 0.36, 0.24), "planks", 0.5),
              "metal": mat((0.5, 0.5, 0.55), **METAL),
              "lamp": mat((0.8, 1, 0.7), emissive=(1.2, 2.2, 1.0)),
              "creature": mat((1, 1, 1), "grass", 0.8)}),
    # The town at night: a deep blue sky, a cold moon, warm lamps.
    Theme("Night", zenith=(0.02, 0.03, 0.09), horizon=(0.12, 0.14, 0.28), ground=(0.03, 0.03, 0.05),
          sun_rotation=(40, 150, 0), sun_color=(0.55, 0.65, 1), sun_intensity=0.5, ambient=(0.28, 0.3, 0.46),
          fog=(25, 140), sun=False, bounce=(0.65, 0.65, 0.8), materials={
              "floor": mat((0.42, 0.44, 0.52), "cobble", 0.35, **STONE),
              "wall": mat((0.8, 0.68, 0.74), "brick", 0.5, **STONE),
              "roof": mat((0.2, 0.22, 0.3), "planks", 0.6),
              "accent": mat((0.9, 0.8, 0.5), emissive=(0.6, 0.5, 0.2)),
              "window": mat((1, 0.85, 0.5), emissive=(1.6, 1.1, 0.45)),
              "wood": mat((0.45, 0.35, 0.28), "planks", 0.5),
              "metal": mat((0.3, 0.3, 0.34), **METAL),
              "lamp": mat((1, 0.85, 0.55), emissive=(3.0, 2.2, 1.0)),
              "creature": mat((0.4, 0.4, 0.5))}),
    # A frozen works in the mountains: an ice-blue sky, frosted floors, steel blades.
    Theme("Ice", zenith=(0.36, 0.58, 0.82), horizon=(0.82, 0.92, 0.98), ground=(0.55, 0.62, 0.7),
          sun_rotation=(30, 40, 0), sun_color=(0.9, 0.95, 1), sun_intensity=1.2, ambient=(0.52, 0.6, 0.72),
          fog=(40, 220), bounce=(0.6, 0.68, 0.78), materials={
              "floor": mat((0.78, 0.88, 0.97), "ice", 0.3, specular=0.6, shininess=64),
              "wall": mat((0.62, 0.72, 0.84), "blocks", 0.3, **STONE),
              "accent": mat((0.3, 0.75, 0.95), emissive=(0.05, 0.25, 0.4)),
              "wood": mat((0.55, 0.5, 0.5), "planks", 0.5),
              "metal": mat((0.75, 0.78, 0.85), **METAL),
              "blade": mat((0.85, 0.88, 0.95), "plates", 1.0, specular=0.9, shininess=128),
              "lamp": mat((0.8, 0.95, 1), emissive=(1.2, 1.8, 2.4)),
              "creature": mat((0.7, 0.8, 0.9))}),
    # The town burning at dusk: an ash-red sky, scorched bricks, soot on the roofs.
    Theme("Ember", zenith=(0.18, 0.07, 0.08), horizon=(0.75, 0.3, 0.15), ground=(0.15, 0.08, 0.06),
          sun_rotation=(18, 75, 0), sun_color=(1, 0.55, 0.3), sun_intensity=1.0, ambient=(0.78, 0.55, 0.48),
          fog=(25, 170), bounce=(1, 0.8, 0.7), materials={
              "floor": mat((0.42, 0.36, 0.34), "cobble", 0.35, **STONE),
              "wall": mat((0.55, 0.3, 0.24), "brick", 0.5, **STONE),
              "roof": mat((0.42, 0.28, 0.24), "planks", 0.6),
              "accent": mat((1.0, 0.7, 0.35), emissive=(0.4, 0.18, 0.05)),
              "wood": mat((0.45, 0.3, 0.2), "planks", 0.5),
              "metal": mat((0.3, 0.28, 0.28), **METAL),
              "lamp": mat((1, 0.7, 0.4), emissive=(2.4, 1.2, 0.4)),
              "creature": mat((0.5, 0.35, 0.3))}),
    # A swamp forest under a storm: a sick green sky, mud, mossy stones, dark trunks.
    Theme("Swamp", zenith=(0.1, 0.16, 0.12), horizon=(0.45, 0.55, 0.38), ground=(0.12, 0.14, 0.08),
          sun_rotation=(45, -120, 0), sun_color=(0.85, 0.95, 0.7), sun_intensity=0.95, ambient=(0.55, 0.64, 0.5),
          fog=(20, 130), bounce=(0.75, 0.8, 0.6), materials={
              "floor": mat((0.4, 0.45, 0.28), "grass", 0.35, **STONE),
              "wall": mat((0.6, 0.66, 0.52), "blocks", 0.35, **STONE),
              "accent": mat((0.95, 0.8, 0.25), emissive=(0.3, 0.2, 0.02)),
              "wood": mat((0.35, 0.25, 0.17), "planks", 0.5),
              "metal": mat((0.4, 0.42, 0.4), **METAL),
              "lamp": mat((0.9, 1, 0.6), emissive=(1.6, 2.0, 0.8)),
              "creature": mat((1, 1, 1), "grass", 0.8)}),
    # The end of the world: a bruised purple sky over cracked stone, rust and ice together.
    Theme("Apocalypse", zenith=(0.16, 0.06, 0.22), horizon=(0.85, 0.4, 0.45), ground=(0.2, 0.1, 0.15),
          sun_rotation=(25, -40, 0), sun_color=(1, 0.7, 0.75), sun_intensity=1.05, ambient=(0.64, 0.54, 0.66),
          fog=(30, 200), bounce=(0.8, 0.65, 0.75), materials={
              "floor": mat((0.55, 0.5, 0.55), "blocks", 0.3, **STONE),
              "wall": mat((0.72, 0.62, 0.76), "basalt", 0.4, **STONE),
              "roof": mat((0.35, 0.2, 0.3), "planks", 0.6),
              "accent": mat((0.95, 0.35, 0.6), emissive=(0.35, 0.05, 0.2)),
              "wood": mat((0.5, 0.36, 0.3), "planks", 0.5),
              "metal": mat((0.6, 0.45, 0.4), "rust", 0.5, **METAL),
              "blade": mat((0.8, 0.8, 0.88), "plates", 1.0, specular=0.9, shininess=128),
              "ice": mat((0.7, 0.85, 1.0), "ice", 0.3, specular=0.6, shininess=64),
              "lamp": mat((1, 0.6, 0.8), emissive=(2.4, 1.0, 1.6)),
              "creature": mat((0.55, 0.4, 0.5))}),
    # Inside the volcano: black basalt, a red glow from below, smoke for a sky.
    Theme("Volcano", zenith=(0.2, 0.07, 0.05), horizon=(0.7, 0.28, 0.12), ground=(0.5, 0.12, 0.02),
          sun_rotation=(70, 10, 0), sun_color=(1, 0.55, 0.3), sun_intensity=1.0, ambient=(0.85, 0.6, 0.52),
          fog=(25, 150), bounce=(1, 0.75, 0.6), materials={
              "floor": mat((0.6, 0.55, 0.52), "basalt", 0.3, **STONE),
              "wall": mat((0.55, 0.46, 0.44), "basalt", 0.25, **STONE),
              "accent": mat((1.0, 0.55, 0.2), emissive=(0.6, 0.2, 0.02)),
              "wood": mat((0.4, 0.28, 0.2), "planks", 0.5),
              "metal": mat((0.35, 0.3, 0.3), "rust", 0.5, **METAL),
              "lamp": mat((1, 0.6, 0.3), emissive=(2.6, 1.2, 0.3)),
              "creature": mat((0.4, 0.3, 0.3))}),
    # A scrapyard under a hazy yellow sky: rusted plates, crushed crates, oily ground.
    Theme("Junkyard", zenith=(0.4, 0.42, 0.45), horizon=(0.85, 0.78, 0.58), ground=(0.3, 0.27, 0.22),
          sun_rotation=(50, 100, 0), sun_color=(1, 0.92, 0.75), sun_intensity=1.15, ambient=(0.64, 0.6, 0.55),
          fog=(35, 190), bounce=(0.85, 0.8, 0.7), materials={
              "floor": mat((0.55, 0.52, 0.48), "cobble", 0.35, **STONE),
              "wall": mat((0.7, 0.6, 0.55), "rust", 0.4, **METAL),
              "accent": mat((0.95, 0.8, 0.15)),
              "wood": mat((0.6, 0.45, 0.3), "planks", 0.5),
              "metal": mat((0.55, 0.5, 0.48), "rust", 0.5, **METAL),
              "junk": mat((0.75, 0.62, 0.5), "rust", 0.6, **METAL),
              "lamp": mat((1, 0.9, 0.5), emissive=(2.2, 1.8, 0.7)),
              "creature": mat((0.5, 0.45, 0.4))}),
]}
