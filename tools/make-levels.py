#!/usr/bin/env python3
"""Writes the season's level scenes from their descriptions in tools/levels/:
for each level module there (every .py file but the kit, the themes and the
replay planner) its scene under assets/scenes/, its targets under
assets/leveldata/, and the materials of every theme under assets/materials/. The output is the same on
every run; commit it with the description that made it.

Usage: tools/make-levels.py [level module ...]   (default: all of them)
"""
import importlib
import json
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "levels"))

import levelkit  # noqa: E402
from themes import THEMES  # noqa: E402

ASSETS = os.path.join(here, "..", "assets")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main():
    names = sys.argv[1:] or sorted(f[:-3] for f in os.listdir(os.path.join(here, "levels"))
                                   if f.endswith(".py") and f not in ("levelkit.py", "themes.py", "replay.py"))
    for theme in THEMES.values():
        for role, m in theme.materials.items():
            write(os.path.join(ASSETS, "materials", theme.material_name(role) + ".json"), json.dumps(m))
    for name in names:
        module = importlib.import_module(name)
        for level in module.levels():
            write(os.path.join(ASSETS, "scenes", level.file + ".json"), levelkit.dumps(level.scene()))
            if level.targets:
                write(os.path.join(ASSETS, "leveldata", level.leveldata + ".json"), json.dumps(level.targets))
            print("%s: %d checkpoints, %d pickups" % (level.name, level.checkpoints, level.pickups))


if __name__ == "__main__":
    main()
