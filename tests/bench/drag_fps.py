#!/usr/bin/python3
"""The camera dragged in the real program, counted by Mesa: frames per second while the left
button is held and the pointer sweeps to and fro over the board, beside an empty GLUT frame
(clear and swap, tests/empty_frame_bench) of the same size counted the same way in the same
round. A held button makes the game draw as fast as it can (its frames are paced only at
rest), and every frame of a drag shows a new camera.

The frames are counted by the renderer's own heads-up display, drawn invisibly and written
to a file every quarter of a second (GALLIUM_HUD=fps with GALLIUM_HUD_DUMP_DIR; Mesa's
LIBGL_SHOW_FPS prints nothing under Xvfb, whose software path has no such counter). The
program is ended while the button is still held, so the last samples all fall inside the
drag; the first ones of the drag, which began while the game rested, are left out.

Usage (from a build directory, which holds tests/empty_frame_bench):
    drag_fps.py [ROUNDS=5] [SECONDS=5] [--size WxH ...] [--world K] [LABEL=BUILD_DIR ...]
Each BUILD_DIR holds quorvel and data/; without any, the current directory is the one build.
Sizes default to 640x480 and 1920x1080; K is the world's place in the menu (0 the Alps).
Builds take turns within each round, the order turning round every round. The environment
passes through, so LP_NUM_THREADS=2 runs the renderer on two threads as on a two-core
machine. Prints median and [lowest, highest] over the rounds; never fails on the figures.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from quorvel_e2e import Game, XServer, choose_world, entry_point  # noqa: E402

EMPTY = os.path.join(os.getcwd(), "tests", "empty_frame_bench")
PERIOD = 0.25  # seconds per sample of the frame counter
SWEEP = 200  # pixels either side of the window's centre: 100 degrees of azimuth
STEP = 2  # pixels per motion event: one degree
# A pause after every motion event: about 1600 events a second here, several for every
# frame, so that no frame shows the camera of the one before. Sent with no pause at all
# the events cost the game more than its drawing does.
EVENT_PAUSE = "0.0002"


def counter_env(folder):
    return {"GALLIUM_HUD": "fps", "GALLIUM_HUD_VISIBLE": "false",
            "GALLIUM_HUD_DUMP_DIR": folder, "GALLIUM_HUD_PERIOD": str(PERIOD)}


def samples(folder, seconds):
    """The samples of the last `seconds`, less the two at its edges."""
    with open(os.path.join(folder, "fps")) as f:
        values = [float(v) for v in f.read().split()]
    keep = int(seconds / PERIOD) - 2
    if len(values) < keep or keep < 1:
        raise RuntimeError("the frame counter wrote %d samples, fewer than %d" % (
            len(values), keep))
    return values[-keep:]


def empty_frame(x, width, height, seconds):
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([EMPTY, str(seconds), str(width), str(height)],
                       env=dict(x.env, **counter_env(folder)), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The bench's own last moment is cut off by its exit, not by a held button: only
        # its first sample (the window appearing) is left out besides.
        return statistics.median(samples(folder, seconds)[1:])


def dragged(build, x, width, height, seconds, world):
    """Median frames per second of a drag, and motion events per frame."""
    with tempfile.TemporaryDirectory() as folder:
        game = Game(os.path.join(build, "quorvel"), x, build, env=counter_env(folder))
        try:
            game.wait_for_window()
            game.wait_for(r"Using world")
            game.frames(10)
            game.click(*entry_point(1, 7))  # "Multiplayer Local": 32 pieces, no search
            if world:
                choose_world(game, world)
            x.run("xdotool", "windowmove", game.window, "0", "0", "windowsize", game.window,
                  str(width), str(height))
            deadline = time.monotonic() + 30
            while game.geometry()[1] != (width, height) and time.monotonic() < deadline:
                time.sleep(0.1)
            (left, top), (w, h) = game.geometry()
            if (w, h) != (width, height):
                raise RuntimeError("the window stayed %d x %d" % (w, h))
            time.sleep(1.0)  # the frames of the new size, then the game rests
            cx, cy = left + w // 2, top + h // 2
            x.run("xdotool", "mousemove", str(cx), str(cy), "mousedown", "1")
            events, pos, step = 0, 0, STEP
            began = time.monotonic()
            while time.monotonic() - began < seconds:
                args = ["xdotool"]
                for _ in range(50):
                    pos += step
                    if abs(pos) >= SWEEP:
                        step = -step
                    args += ["mousemove", str(cx + pos), str(cy), "sleep", EVENT_PAUSE]
                x.run(*args)
                events += 50
            took = time.monotonic() - began
            # Ended with the button held, the counter's last sample is of the drag.
            x.run("xdotool", "windowkill", game.window)
            game.proc.wait(timeout=30)
        finally:
            game.stop()
            x.run("xdotool", "mouseup", "1", check=False)
        values = samples(folder, seconds)
        fps = statistics.median(values)
        return fps, events / took / fps


def spread(values):
    return "%.3f [%.3f, %.3f]" % (statistics.median(values), min(values), max(values))


def main():
    args = sys.argv[1:]
    sizes, world, numbers, builds = [], 0, [], []
    i = 0
    while i < len(args):
        if args[i] == "--size":
            w, h = args[i + 1].split("x")
            sizes.append((int(w), int(h)))
            i += 2
        elif args[i] == "--world":
            world = int(args[i + 1])
            i += 2
        elif "=" in args[i]:
            label, build = args[i].split("=", 1)
            builds.append((label, os.path.abspath(build)))
            i += 1
        elif args[i].replace(".", "", 1).isdigit():
            numbers.append(args[i])
            i += 1
        else:
            sys.exit(__doc__)
    rounds = int(numbers[0]) if numbers else 5
    seconds = float(numbers[1]) if len(numbers) > 1 else 5.0
    sizes = sizes or [(640, 480), (1920, 1080)]
    builds = builds or [("this build", os.getcwd())]
    ratios = {(s, label): [] for s in sizes for label, _ in builds}
    rates = {(s, label): [] for s in sizes for label, _ in builds}
    per_frame = {(s, label): [] for s in sizes for label, _ in builds}
    empties = {s: [] for s in sizes}
    for r in range(rounds):
        # Large enough for the largest window at the screen's corner.
        x = XServer(max(w for w, _ in sizes) + 64, max(h for _, h in sizes) + 64)
        try:
            for size in sizes:
                w, h = size
                before = empty_frame(x, w, h, seconds)
                order = builds if r % 2 == 0 else list(reversed(builds))
                got = [(label, dragged(build, x, w, h, seconds, world)) for label, build in order]
                after = empty_frame(x, w, h, seconds)
                base = (before + after) / 2
                empties[size].append(base)
                for label, (fps, events) in got:
                    ratios[(size, label)].append(fps / base)
                    rates[(size, label)].append(fps)
                    per_frame[(size, label)].append(events)
        finally:
            x.stop()
    threads = os.environ.get("LP_NUM_THREADS", "the renderer's default")
    print("camera dragged, frames counted by Mesa: %d rounds of %.0f s, renderer threads: %s"
          % (rounds, seconds, threads))
    print("median [lowest, highest] over the rounds")
    for size in sizes:
        e = empties[size]
        print("%d x %d  empty frame %.0f fps [%.0f, %.0f]" % (size + (statistics.median(e),
                                                                      min(e), max(e))))
        for label, _ in builds:
            fr = rates[(size, label)]
            print("  %-14s ratio to the empty frame %s   %.0f fps [%.0f, %.0f]   "
                  "%.1f motion events per frame" % (
                      label, spread(ratios[(size, label)]), statistics.median(fr), min(fr),
                      max(fr), statistics.median(per_frame[(size, label)])))


if __name__ == "__main__":
    main()
