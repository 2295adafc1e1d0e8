#!/usr/bin/env python3
"""Takes a picture of every level of the season and writes the gallery page:
docs/gallery/<Level>.png (1280 x 720, drawn offscreen by the game itself,
nine seconds after the start, when the controls hint is gone, from the eyes
of a player who has stood still on the start) and
docs/gallery.md. The levels are those of the scene list whose finish stores
their progress key "season1_<name>", in the list's order; a level added to
the list joins the gallery on the next run. The game is built first if it
is not there yet. The pictures are the same on every run.

Usage: tools/make-gallery.py [build folder]   (default: build)
"""
import ast
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")
GALLERY = os.path.join(ROOT, "docs", "gallery")
# Nine seconds at 1/60 s: the controls hint (8 s) has gone, and no level kills or moves a player who
# stands on the start that long (tests/levels/StandingAtTheStartTest.cpp).
FRAMES = 540
CHALLENGES = "season1_HermesTrials"


def season_levels():
    """(name, challenge) of every level of the season in the scene list, in its order."""
    with open(os.path.join(ASSETS, "scenes", "scenes.json"), encoding="utf-8") as f:
        entries = json.load(f)
    levels = []
    for entry in entries:
        with open(os.path.join(ASSETS, entry["file"]), encoding="utf-8") as f:
            text = f.read()
        if '"keySaveLevel": "season1_%s"' % entry["name"] in text:
            levels.append((entry["name"], '"argument": "%s"' % CHALLENGES in text))
    return levels


def caption(name):
    """The first sentence of the level's description in tools/levels/, without its name."""
    path = os.path.join(ROOT, "tools", "levels", name + ".py")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as f:
        doc = ast.get_docstring(ast.parse(f.read())) or ""
    text = " ".join(doc.split())
    if text.startswith(name + ":"):
        text = text[len(name) + 1:].strip()
    end = text.find(". ")
    text = text if end < 0 else text[:end + 1]
    return text[:1].upper() + text[1:]


def shoot(game, name, data):
    png = os.path.join(GALLERY, name + ".png")
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([game, "--headless", "--scene", name, "--frames", str(FRAMES), "--size", "1280x720",
                          "--data-dir", os.path.join(data, name), "--screenshot", png],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0 or not os.path.exists(png):
        sys.exit("make-gallery: %s was not drawn:\n%s" % (name, run.stderr))
    print(os.path.relpath(png, ROOT))


def page(levels):
    lines = ["# The season in pictures", "",
             "Each level of the season as the player first sees it, from the start, nine",
             "seconds in, once the controls hint has gone (1280 × 720, drawn offscreen by the",
             "game). `python3 tools/make-gallery.py`",
             "takes them again; `docs/levels.md` describes the levels and how they are made.", ""]
    for title, challenge in (("The normal levels", False), ("The challenge levels", True)):
        group = [n for n, c in levels if c == challenge]
        if not group:
            continue
        lines += ["## " + title, ""]
        for name in group:
            lines += ["### " + name, ""]
            if caption(name):
                lines += [caption(name), ""]
            lines += ["![%s](gallery/%s.png)" % (name, name), ""]
    return "\n".join(lines)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    game = os.path.join(build, "src", "app", "vaultline")
    if not os.access(game, os.X_OK):
        subprocess.run(["cmake", "--build", build, "--target", "vaultline"], check=True)
    levels = season_levels()
    os.makedirs(GALLERY, exist_ok=True)
    with tempfile.TemporaryDirectory() as data:  # a fresh store: no records, no settings of a player
        for name, _ in levels:
            shoot(game, name, data)
    with open(os.path.join(ROOT, "docs", "gallery.md"), "w", encoding="utf-8") as f:
        f.write(page(levels) + "\n")
    print("docs/gallery.md: %d levels" % len(levels))


if __name__ == "__main__":
    main()
