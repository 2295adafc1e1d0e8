"""The look of each level: sky, fog, sun and the materials its pieces are
drawn in. A theme's materials are written to assets/materials/<Theme>_<role>.json
by tools/make-levels.py; the textures they name come from
tools/make-textures.py and are tinted by the material's colour.

Roles every theme has: floor (walked on), wall (houses, ruins, sides),
accent (edges, markers, the odd highlight), wood (planks, bridges), metal
(posts, hammers, blades), lamp (glowing heads), creature (chasers).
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
          sun_rotation=(55, -30, 0), sun_color=(1, 0.97, 0.9), sun_intensity=1.15, ambient=(0.45, 0.5, 0.58),
          fog=(60, 300), materials={
              "floor": mat((0.72, 0.76, 0.8), "plates", 0.25, **METAL),
              "wall": mat((0.55, 0.6, 0.7), "plates", 0.25),
              "accent": mat((1.0, 0.62, 0.2)),
              "wood": mat((0.75, 0.55, 0.35), "planks", 0.5),
              "metal": mat((0.6, 0.62, 0.66), **METAL),
              "lamp": mat((1, 0.9, 0.6), emissive=(2.0, 1.6, 0.9)),
              "creature": mat((0.5, 0.7, 0.4))}),
    # A town in a volcano's shadow: a smoky orange sky, warm bricks, dark cobbles.
    Theme("Town", zenith=(0.35, 0.22, 0.2), horizon=(0.92, 0.55, 0.3), ground=(0.25, 0.15, 0.12),
          sun_rotation=(35, 60, 0), sun_color=(1, 0.78, 0.55), sun_intensity=1.1, ambient=(0.5, 0.38, 0.34),
          fog=(35, 200), materials={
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
          sun_rotation=(60, 20, 0), sun_color=(1, 0.93, 0.8), sun_intensity=1.25, ambient=(0.5, 0.5, 0.52),
          fog=(50, 260), materials={
              "floor": mat((0.82, 0.74, 0.58), "blocks", 0.3, **STONE),
              "wall": mat((0.74, 0.66, 0.52), "blocks", 0.3, **STONE),
              "accent": mat((0.45, 0.6, 0.35), "grass", 0.5),
              "wood": mat((0.55, 0.42, 0.3), "planks", 0.5),
              "metal": mat((0.5, 0.45, 0.4), **METAL),
              "lamp": mat((1, 0.85, 0.5), emissive=(2.0, 1.4, 0.6)),
              "creature": mat((0.6, 0.55, 0.4))}),
    # A green valley of giant ferns where the beasts roam: lush grass, a teal sky.
    Theme("Fantasy", zenith=(0.2, 0.5, 0.62), horizon=(0.75, 0.92, 0.85), ground=(0.25, 0.35, 0.22),
          sun_rotation=(50, -70, 0), sun_color=(1, 0.95, 0.82), sun_intensity=1.15, ambient=(0.42, 0.55, 0.5),
          fog=(40, 220), materials={
              "floor": mat((0.5, 0.72, 0.38), "grass", 0.35, **STONE),
              "wall": mat((0.55, 0.5, 0.45), "blocks", 0.35, **STONE),
              "accent": mat((0.95, 0.45, 0.7)),
              "wood": mat((0.5, 0.36, 0.24), "planks", 0.5),
              "metal": mat((0.5, 0.5, 0.55), **METAL),
              "lamp": mat((0.8, 1, 0.7), emissive=(1.2, 2.2, 1.0)),
              "creature": mat((1, 1, 1), "grass", 0.8)}),
    # The town at night: a deep blue sky, a cold moon, warm lamps.
    Theme("Night", zenith=(0.02, 0.03, 0.09), horizon=(0.12, 0.14, 0.28), ground=(0.03, 0.03, 0.05),
          sun_rotation=(40, 150, 0), sun_color=(0.55, 0.65, 1), sun_intensity=0.5, ambient=(0.22, 0.24, 0.38),
          fog=(25, 140), sun=False, bounce=(0.5, 0.5, 0.65), materials={
              "floor": mat((0.42, 0.44, 0.52), "cobble", 0.35, **STONE),
              "wall": mat((0.8, 0.68, 0.74), "brick", 0.5, **STONE),
              "roof": mat((0.2, 0.22, 0.3), "planks", 0.6),
              "accent": mat((0.9, 0.8, 0.5), emissive=(0.6, 0.5, 0.2)),
              "window": mat((1, 0.85, 0.5), emissive=(1.6, 1.1, 0.45)),
              "wood": mat((0.45, 0.35, 0.28), "planks", 0.5),
              "metal": mat((0.3, 0.3, 0.34), **METAL),
              "lamp": mat((1, 0.85, 0.55), emissive=(3.0, 2.2, 1.0)),
              "creature": mat((0.4, 0.4, 0.5))}),
]}
