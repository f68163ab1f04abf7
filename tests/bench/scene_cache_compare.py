#!/usr/bin/env python3
"""Two or more builds' scene_cache_bench side by side in one run: one round of each build in
turn (the order turning round every round), so that the shared machine's load falls on all
alike. Prints, per world and scene, each build's ratio to the empty frame with the kept
pictures (and, with --full, drawn in full): median and [lowest, highest] over the rounds.

Usage (from a build directory, which holds data/, under Xvfb):
  scene_cache_compare.py ROUNDS FRAMES WIDTH HEIGHT LABEL=BINARY [LABEL=BINARY ...] [--full]
                        [--cpu]
--cpu times the frames by the process's processor time instead of the wall clock.
"""
import re
import statistics
import subprocess
import sys

ROW = re.compile(r"^(.{24}) (.{16}) ([0-9.]+) \[[^]]*\]\s+([0-9.]+) \[")


def one_round(binary, frames, width, height, cpu):
    out = subprocess.run([binary, "1", str(frames), str(width), str(height)] +
                         (["cpu"] if cpu else []),
                         capture_output=True, text=True, check=True).stdout
    rows, world = {}, ""
    started = False
    for line in out.splitlines():
        if line.startswith("world "):
            started = True
            continue
        m = ROW.match(line) if started else None
        if not m:
            continue
        world = m.group(1).strip() or world
        rows[(world, m.group(2).strip())] = (float(m.group(3)), float(m.group(4)))
    return rows


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    full = "--full" in sys.argv
    cpu = "--cpu" in sys.argv
    if len(args) < 5:
        sys.exit(__doc__)
    rounds, frames, width, height = (int(a) for a in args[:4])
    builds = [a.split("=", 1) for a in args[4:]]
    results = {label: {} for label, _ in builds}
    for r in range(rounds):
        order = builds if r % 2 == 0 else list(reversed(builds))
        for label, binary in order:
            for key, value in one_round(binary, frames, width, height, cpu).items():
                results[label].setdefault(key, []).append(value)
    keys = list(results[builds[0][0]].keys())
    print(f"{rounds} rounds of {frames} frames at {width} x {height}, builds in turn, "
          f"{'processor' if cpu else 'wall'} time")
    print("frame rate / empty frame rate: median [lowest, highest]")
    columns = [(label, 0) for label, _ in builds]
    if full:
        columns += [(label + " full", 1) for label, _ in builds]
    print(f"{'world':24} {'scene':16} " + " ".join(f"{c[0]:22}" for c in columns))
    last = ""
    for key in keys:
        cells = []
        for label, col in columns:
            values = [v[col] for v in results[label.replace(" full", "")].get(key, [])]
            if not values:
                cells.append(f"{'-':22}")
                continue
            cells.append(f"{statistics.median(values):.3f} [{min(values):.3f}, {max(values):.3f}]"
                         .ljust(22))
        print(f"{key[0] if key[0] != last else '':24} {key[1]:16} " + " ".join(cells))
        last = key[0]


if __name__ == "__main__":
    main()
