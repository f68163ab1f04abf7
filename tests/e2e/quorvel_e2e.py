"""Starting the real program under X and looking at its window, for the end-to-end tests."""
import os
import subprocess
import sys
import time


class Game:
    """The running program: its process, its window id and everything it printed."""

    def __init__(self, program, cwd="."):
        self.proc = subprocess.Popen([program], cwd=cwd, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
        self.window = None

    def wait_for_window(self, title="Quorvel", timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("the program ended early with status %d:\n%s"
                                     % (self.proc.returncode, self.output()))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^%s$" % title], capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                self.window = ids[0]
                return self.window
            time.sleep(0.2)
        raise AssertionError("no window titled %r within %d s" % (title, timeout))

    def geometry(self):
        info = subprocess.run(["xwininfo", "-id", self.window], capture_output=True,
                              text=True, check=True).stdout
        fields = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                fields[key.strip()] = value.strip()
        return int(fields["Width"]), int(fields["Height"])

    def screenshot(self, path):
        subprocess.run(["import", "-window", self.window, path], check=True)
        return path

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def output(self):
        self.stop()
        return self.proc.stdout.read().decode("latin-1")


def pixel(path, x, y):
    """The colour at (x, y) of a picture, as an (r, g, b) tuple of 0..255."""
    out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    return tuple(out[:3])


def run_checks(checks):
    failed = 0
    for check in checks:
        try:
            check()
            print("PASS", check.__name__)
        except AssertionError as error:
            failed += 1
            print("FAIL", check.__name__, error)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    sys.exit(1 if failed else 0)
