#!/usr/bin/python3
"""What clicking on the board costs in memory: the real program under its own X server, a
game of two players at one machine, and clicks of a player who selects a pawn and then asks
for a move the board refuses, in turn, so the position never changes. Prints the program's
resident memory before and after the clicks, the growth per click, and the growth of each
tenth of the run (median and spread), after a warm-up of its own.

Usage (from the build directory, which holds quorvel and data/):
    click_memory.py [CLICKS [WORLD [GAP]]]
CLICKS defaults to 1000; WORLD is 0 to 3 as the menu lists them (0, the Alps, by default;
2, the living room, also draws its smoke in every click's selection pass); GAP is the pause
after each click in seconds (0.1; the program draws a few frames in it, and sending the
events takes some more). Prints figures; never fails on them.
"""
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from quorvel_e2e import (XServer, aim_at_pawn, choose_world, click_pawn_and_square,  # noqa: E402
                         entry_point, start_game)

BUILD = os.getcwd()
PROGRAM = os.path.join(BUILD, "quorvel")
WORLDS = ["Somewhere in the Alps", "The Team", "Living Room", "The Dark Valey"]
WARM_UP = 100


def summary(values, unit=""):
    values = sorted(values)
    return "median %.1f%s (IQR %.1f-%.1f, range %.1f-%.1f, n=%d)" % (
        statistics.median(values), unit, values[len(values) // 4],
        values[(3 * len(values)) // 4], values[0], values[-1], len(values))


def settled_memory(game, wait=2.0):
    """The resident memory once the clicks sent have been drawn and the program idles."""
    time.sleep(wait)
    return game.resident_memory()


def main(clicks, world, gap):
    x = XServer()
    try:
        game = start_game(PROGRAM, x, BUILD)
        try:
            game.click(*entry_point(1, 7))  # Multiplayer Local: 32 pieces, no search
            if world:
                mark = choose_world(game, world, 10)
                game.wait_for(r"Using world: \"%s\"" % re.escape(WORLDS[world]), since=mark)
            aim = aim_at_pawn(game)
            click_pawn_and_square(game, aim, WARM_UP, gap)
            before = settled_memory(game)
            growth = []  # kB per click within each tenth of the run
            names = []
            began = time.monotonic()
            # Even, so that every batch starts again with the pawn.
            tenth = max(2, clicks // 20 * 2)
            for first in range(0, clicks, tenth):
                n = min(tenth, clicks - first)
                start = game.resident_memory()
                names += click_pawn_and_square(game, aim, n, gap, timeout=60 + 2 * n)
                growth.append((game.resident_memory() - start) / n)
            took = time.monotonic() - began
            after = settled_memory(game)
        finally:
            game.stop()
    finally:
        x.stop()
    expected = [62, 196] * (clicks // 2) + [62] * (clicks % 2)
    print("%d clicks in \"%s\" after %d of warm-up: the pawn on (5, 2) and the empty square "
          "(8, 2) in turn, %.2f s apart on average (%.2f s of it waiting)" % (
              clicks, WORLDS[world], WARM_UP, took / clicks, gap))
    print("picked as expected (pawn 62, square 196 in turn): %d of %d" % (
        sum(1 for a, b in zip(names, expected) if a == b), clicks))
    print("resident memory before: %.1f MB, after: %.1f MB" % (before / 1024, after / 1024))
    print("growth: %.1f MB in all, %.1f kB per click" % ((after - before) / 1024,
                                                         (after - before) / clicks))
    print("growth per click within each tenth of the run: %s" % summary(growth, " kB"))


if __name__ == "__main__":
    if len(sys.argv) > 4 or any(a in ("-h", "--help") for a in sys.argv[1:]):
        sys.exit(__doc__)
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 1000,
         int(sys.argv[2]) if len(sys.argv) > 2 else 0,
         float(sys.argv[3]) if len(sys.argv) > 3 else 0.1)
