#!/usr/bin/env python3
"""The include-graph check on small source trees made for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check-includes.py")


def run_check(files):
    """Writes `files` ({path: [included paths]}) into a fresh tree and runs the check on it."""
    with tempfile.TemporaryDirectory() as root:
        for path, includes in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write("#pragma once\n")
                for inc in includes:
                    f.write(f'#include "{inc}"\n')
                f.write("#include <vector>\n")
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludesTest(unittest.TestCase):
    CASES = [
        ("layered folders pass", {
            "runtime/core/Log.h": [],
            "runtime/events/Event.h": ["runtime/core/Log.h"],
            "runtime/display/Stage.h": ["runtime/events/Event.h", "runtime/display/Other.h"],
            "runtime/display/Other.h": [],
            "engine/Game.h": ["runtime/display/Stage.h"],
            "game/Main.h": ["engine/Game.h"],
        }, 0, ["no cycle"]),
        ("two folders in a circle fail with both includes", {
            "runtime/bitmap/Picture.h": ["runtime/display/Shape.h"],
            "runtime/display/Shape.h": ["runtime/bitmap/Picture.h"],
        }, 1, ["bitmap -> display -> bitmap",
               "runtime/bitmap/Picture.h includes runtime/display/Shape.h",
               "runtime/display/Shape.h includes runtime/bitmap/Picture.h"]),
        ("a circle through three folders is printed whole", {
            "runtime/clock/Loop.cpp": ["runtime/display/Stage.h"],
            "runtime/display/Stage.h": ["runtime/tween/Tween.h"],
            "runtime/tween/Tween.h": ["runtime/clock/Loop.h"],
            "runtime/clock/Loop.h": [],
        }, 1, ["clock -> display -> tween -> clock"]),
        ("a source file makes an edge as a header does", {
            "runtime/net/Client.cpp": ["runtime/sound/Sound.h"],
            "runtime/sound/Sound.cc": ["runtime/net/Client.h"],
            "runtime/net/Client.h": [],
            "runtime/sound/Sound.h": [],
        }, 1, ["net -> sound -> net"]),
        ("engine reaching into game fails", {
            "engine/menu/Item.cpp": ["game/Preloader.h"],
            "game/Preloader.h": ["engine/menu/Item.h"],
            "engine/menu/Item.h": [],
        }, 1, ["engine/ includes game/: engine/menu/Item.cpp includes game/Preloader.h"]),
    ]

    def test_cases(self):
        for name, files, code, expected in self.CASES:
            with self.subTest(name):
                got_code, out = run_check(files)
                self.assertEqual(got_code, code, out)
                for text in expected:
                    self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
