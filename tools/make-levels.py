#!/usr/bin/env python3
"""Writes the season's level scenes from their descriptions in tools/levels/:
for each level module there (every .py file but the kit, the themes, the
replay planner and the device converter) its scene under assets/scenes/, its targets under
assets/leveldata/, and the materials of every theme under assets/materials/. The output is the same on
every run; commit it with the description that made it.

Then every scene of the scene list with agents (NavMeshAgent) gets its baked
navigation mesh, assets/navmesh/<scene>.navmesh: the game is built first
(cmake --build build --target vaultline, or give another binary in
$VAULTLINE) and bakes them with `vaultline --bake-nav-all`, which leaves a
mesh that is up to date alone. --no-bake skips this.

Usage: tools/make-levels.py [--no-bake] [level module ...]   (default: all of them)
"""
import importlib
import json
import os
import subprocess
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


def bake():
    """Bakes the navigation mesh of every scene with agents with the game itself; False if it could not."""
    root = os.path.normpath(os.path.join(here, ".."))
    game = os.environ.get("VAULTLINE")
    if not game:
        build = os.path.join(root, "build")
        if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            print("navmesh: no build/ folder: build the game (see README.md) and run this again, "
                  "or bake with vaultline --bake-nav-all", file=sys.stderr)
            return False
        if subprocess.run(["cmake", "--build", build, "--target", "vaultline"], stdout=subprocess.DEVNULL).returncode:
            print("navmesh: the game did not build; the meshes were not baked", file=sys.stderr)
            return False
        game = os.path.join(build, "src", "app", "vaultline")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    return subprocess.run([game, "--assets", os.path.join(root, "assets"), "--bake-nav-all"], env=env).returncode == 0


def main():
    args = sys.argv[1:]
    baking = "--no-bake" not in args
    args = [a for a in args if a != "--no-bake"]
    names = args or sorted(f[:-3] for f in os.listdir(os.path.join(here, "levels"))
                                   if f.endswith(".py") and f not in ("levelkit.py", "themes.py", "replay.py", "devices.py"))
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
    if baking and not bake():
        sys.exit(1)


if __name__ == "__main__":
    main()
