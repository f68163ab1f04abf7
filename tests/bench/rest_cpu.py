#!/usr/bin/python3
"""What a game at rest costs: the processor time of the real program under Xvfb, read from
/proc/PID/stat over a span of wall time, as a share of one core, while nothing moves:

    menu      the main menu right after the start, nothing chosen
    local     a local game of two players, the position unchanged, nobody clicking, in the
              Alps (the first world); "local Team" and so on: the same in each other world,
              the living room's smoke moving all the while
    network   a network game that waits for the peer's move: the program joins a scripted
              host on 127.0.0.1:7355, which never moves for White

Beside each, the same span of an empty GLUT frame (clear and swap as fast as it goes), the
cost of a window that never rests, measured in the same run.

Usage (from the build directory, which holds quorvel, data/ and tests/empty_frame_bench;
the network case binds port 7355, so run it where nothing else uses the port, for example
in a private network namespace):
    rest_cpu.py [SECONDS=10] [RUNS=3] [PROGRAM=./quorvel]
Prints figures; never fails on them.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from quorvel_e2e import (Peer, XServer, choose_world, entry_point, join_scripted_host,  # noqa: E402
                         start_game)

BUILD = os.getcwd()
EMPTY = os.path.join(BUILD, "tests", "empty_frame_bench")
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the whole process, every thread included."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def share(pid, seconds):
    """The process's processor time over `seconds` of wall time, in per cent of one core."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


def settle(game, seconds=2.0):
    """Lets the first frames of a new picture pass: the kept picture is made on the second."""
    game.frames(5)
    time.sleep(seconds)


def menu(program, x, seconds):
    game = start_game(program, x, BUILD)
    try:
        settle(game)
        return share(game.proc.pid, seconds)
    finally:
        game.stop()


def local(program, x, seconds):
    game = start_game(program, x, BUILD)
    try:
        game.click(*entry_point(1, 7))  # "Multiplayer Local"
        settle(game)
        return share(game.proc.pid, seconds)
    finally:
        game.stop()


def in_world(k):
    """A local game at rest in world k of the menu's list."""
    def case(program, x, seconds):
        game = start_game(program, x, BUILD)
        try:
            game.click(*entry_point(1, 7))  # "Multiplayer Local"
            choose_world(game, k)
            settle(game)
            return share(game.proc.pid, seconds)
        finally:
            game.stop()
    return case


def network(program, x, seconds):
    peer = Peer().listen()
    game = start_game(program, x, BUILD)
    try:
        join_scripted_host(game, peer)
        settle(game)
        return share(game.proc.pid, seconds)
    finally:
        game.stop()
        peer.close()


def empty(x, seconds):
    proc = subprocess.Popen([EMPTY, str(seconds + 3)], env=x.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
        return share(proc.pid, seconds)
    finally:
        proc.wait()


def summary(values):
    if not values:
        return "no sample"
    values = sorted(values)
    return "median %5.1f %%  [%5.1f - %5.1f], n=%d" % (statistics.median(values), values[0],
                                                       values[-1], len(values))


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    program = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else "quorvel")
    cases = [("menu", menu), ("local", local), ("local Team", in_world(1)),
             ("local Living Room", in_world(2)), ("local Valley", in_world(3)),
             ("network", network)]
    figures = {name: [] for name, _ in cases}
    figures["empty frame"] = []
    for _ in range(runs):
        x = XServer()
        try:
            figures["empty frame"].append(empty(x, seconds))
            for name, case in cases:
                # A start that times out on a busy machine costs that sample, not the run.
                try:
                    figures[name].append(case(program, x, seconds))
                except AssertionError as e:
                    print("%s: no sample: %s" % (name, str(e).splitlines()[0]), file=sys.stderr)
        finally:
            x.stop()
    print("rest_cpu: %s, %.0f s per sample; per cent of one core" % (program, seconds))
    for name in ["empty frame"] + [n for n, _ in cases]:
        print("  %-18s %s" % (name, summary(figures[name])))


if __name__ == "__main__":
    main()
