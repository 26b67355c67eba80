#!/usr/bin/env python3
"""Tests of tools/check_layers.py: on a small tree of its own, every include that points up is
named by file and line and fails the check, and nothing else is; the repository itself passes.
Run by ctest (check_layers), or by hand: python3 tools/check_layers_test.py"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parent
CHECKER = TOOLS / "check_layers.py"
REPO = TOOLS.parent
TOPS = {"engine", "platform", "game", "app", "tests", "bench", "tools", "fuzz"}

# (file, the include on its line 3, points up). Relative includes resolve from the file's folder.
CASES = [
    ("engine/core/world.h", "engine/math/math.h", False),
    ("engine/core/world.h", "game/core/game_mgr.h", True),
    ("engine/render/camera.cpp", "platform/host.h", True),
    ("engine/render/camera.cpp", "app/options.h", True),
    ("platform/host.cpp", "engine/core/world.h", False),
    ("platform/host.cpp", "game/profile/player.h", True),
    ("game/profile/player.cpp", "game/services/game_manager.h", True),
    ("game/services/ads.cpp", "game/profile/player.h", False),
    ("game/core/game_mgr.cpp", "game/race/game_play.h", True),
    ("game/core/game_mgr.cpp", "game/ui/kit.h", True),
    ("game/ui/kit.cpp", "game/core/game_mgr.h", False),
    ("game/traffic/car_ai.cpp", "game/race/game_play.h", True),
    ("game/race/game_play.cpp", "game/traffic/car_ai.h", False),
    ("game/race/game_play.cpp", "game/screens/race/hud.h", True),
    ("game/race/game_play.cpp", "../screens/race/hud.h", True),
    ("game/race/game_play.cpp", "game_play.h", False),
    ("game/race/autopilot/bot.cpp", "game/race/game_play.h", False),
    ("game/screens/race/hud.cpp", "game/screens/garage/garage.h", True),
    ("game/screens/garage/garage.cpp", "game/screens/race/hud.h", False),
    ("game/content/scenes.cpp", "game/screens/garage/garage.h", False),
    ("game/content/scenes.cpp", "app/options.h", True),
    ("game/traffic/car_ai.cpp", "tests/race_fixture.h", True),
    ("app/run.cpp", "game/content/scenes.h", False),
    ("app/run.cpp", "tests/race_fixture.h", True),
    # A library's header included with quotes is not the repository's business.
    ("game/core/game_mgr.cpp", "nlohmann/json.hpp", False),
]


def run_checker(root):
    return subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True, text=True)


def write_tree(root, cases):
    """One file per case, its include on line 3, and the file it includes (a library's header
    excepted); returns "file:3" of the cases that point up."""
    upward = set()
    for index, (source, include, up) in enumerate(cases):
        name = pathlib.PurePosixPath(source)
        name = name.with_name(f"{name.stem}_{index}{name.suffix}")
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(f'// case {index}\n#include <vector>\n#include "{include}"\n')
        first = include.split("/", 1)[0]
        if first != "nlohmann":
            target = root / include if first in TOPS else path.parent / include
            target.parent.mkdir(parents=True, exist_ok=True)
            target.touch()
        if up:
            upward.add(f"{name}:3")
    return upward


class CheckLayersTest(unittest.TestCase):
    def test_names_every_upward_include_and_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            expected = write_tree(root, CASES)
            result = run_checker(root)
            named = {line.split(": ", 1)[0] for line in result.stdout.splitlines() if ": includes " in line}
            self.assertEqual(named, expected, result.stdout)
            self.assertIn(f"{len(expected)} upward includes", result.stdout)
            self.assertEqual(result.returncode, 1)

    def test_a_tree_that_only_includes_down_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            write_tree(root, [case for case in CASES if not case[2]])
            result = run_checker(root)
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertIn("0 upward includes", result.stdout)

    def test_the_repository_passes(self):
        result = run_checker(REPO)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("0 upward includes", result.stdout)


if __name__ == "__main__":
    unittest.main()
