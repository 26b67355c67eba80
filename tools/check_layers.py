#!/usr/bin/env python3
"""Checks that every #include "..." in the layered code points down the layers.

The layers, bottom to top (a file may include its own layer and any layer below it):

    engine              the platform layer the game runs inside
    platform            what a phone provides, and its desktop stand-ins
    game/profile        the player's stored record, sheets, rosters, settings
    game/services       the host facade, adverts, consent, game services, toasts
    game/core           boot, the race service, sound, the asset cache
    game/ui             screen base, the UI kit, tweens
    game/traffic        traffic cars, the pool, the police car, the road's lanes
    game/race           player car, driver input, race rules, autopilot
    game/screens/race   heads-up display, pause, game over
    game/screens/garage title menu, garage pages, dialogs
    game/content        the scenes and templates
    app                 main, the command line, the loop (may include everything)

Anything else the code includes by a path of this repository (tests/, bench/, tools/, fuzz/)
sits above all of them. An include that starts with one of the repository's top folders is taken
from the root; any other from the including file's folder when such a file is there, and else
(a library's header) it is not checked.

Prints each include that points up as "file:line: ..." and the count; exits 1 when there is
any. Usage: check_layers.py [--root DIR] (default: the repository this script is in).
"""

import argparse
import pathlib
import re
import sys

# Bottom to top. A longer prefix wins over a shorter one (game/screens/race over game/).
LAYERS = [
    "engine",
    "platform",
    "game/profile",
    "game/services",
    "game/core",
    "game/ui",
    "game/traffic",
    "game/race",
    "game/screens/race",
    "game/screens/garage",
    "game/content",
    "app",
]
CHECKED = ["engine", "platform", "game", "app"]
ABOVE_ALL = ["tests", "bench", "tools", "fuzz"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative):
    """The layer index of a path relative to the root, len(LAYERS) above all, None unlayered."""
    path = relative.as_posix()
    best = None
    for index, prefix in enumerate(LAYERS):
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(LAYERS[best]):
                best = index
    if best is not None:
        return best
    if path.split("/", 1)[0] in ABOVE_ALL:
        return len(LAYERS)
    return None


def layer_name(index):
    return LAYERS[index] if index < len(LAYERS) else "tests, bench, tools or fuzz"


def resolve(root, source, target):
    """The included path relative to the root, or None for a library's header."""
    first = target.split("/", 1)[0]
    if first in CHECKED or first in ABOVE_ALL:
        return pathlib.PurePosixPath(target)
    candidate = (source.parent / target).resolve()
    try:
        relative = candidate.relative_to(root)
    except ValueError:
        return None
    return relative if candidate.is_file() else None


def upward_includes(root):
    root = root.resolve()
    found = []
    for top in CHECKED:
        folder = root / top
        if not folder.is_dir():
            continue
        for source in sorted(folder.rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root)
            own = layer_of(relative)
            if own is None:
                continue
            text = source.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, source, match.group(1))
                if target is None:
                    continue
                theirs = layer_of(target)
                if theirs is not None and theirs > own:
                    found.append((relative.as_posix(), number, match.group(1), own, theirs))
    return found


def main(argv):
    parser = argparse.ArgumentParser(description="Refuses includes that point up the layers.")
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    args = parser.parse_args(argv)
    found = upward_includes(args.root)
    for path, number, target, own, theirs in found:
        print(f'{path}:{number}: includes "{target}": {layer_name(own)} may not include {layer_name(theirs)}')
    print(f"{len(found)} upward include{'s' if len(found) != 1 else ''}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
