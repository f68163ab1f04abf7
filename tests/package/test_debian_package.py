"""The Debian package on this machine: it installs with its dependencies, `quorvel` (the
command of its desktop entry, found in a user's PATH, which holds /usr/games) starts the game
from any directory with the main menu on screen, the manual page is found by name, and
removing it leaves nothing behind. Installing needs root, as on CI."""
import configparser
import os
import re
import shutil
import subprocess

import pytest

from quorvel_e2e import MAIN_MENU, XServer, assert_menu, start_game

pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="installing a package needs root")

APT = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
# The PATH Debian gives a user's login shell (/etc/profile): games live in /usr/games, which
# root's own PATH leaves out.
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
DESKTOP = "/usr/share/applications/org.quorvel.quorvel.desktop"


def apt_get(*args):
    done = subprocess.run(["apt-get", "-q", "-y"] + list(args), env=APT, capture_output=True,
                          text=True)
    assert done.returncode == 0, done.stdout + done.stderr


def installed(name="quorvel"):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name],
                            capture_output=True, text=True).stdout
    return status == "install ok installed"


def paths_in(deb):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True,
                             check=True).stdout
    names = subprocess.run(["tar", "-t"], input=listing, capture_output=True,
                           check=True).stdout.decode().split()
    return [os.path.normpath("/" + n) for n in names if os.path.normpath("/" + n) != "/"]


def test_installs_runs_from_anywhere_and_removes_cleanly(package, tmp_path):
    # The program and its data, which it depends on.
    debs = [package("quorvel_*_amd64.deb"), package("quorvel-data_*_all.deb")]
    if installed() or installed("quorvel-data"):  # left by an interrupted earlier run
        apt_get("purge", "quorvel", "quorvel-data")
    paths = paths_in(debs[0]) + paths_in(debs[1])
    there_before = {p for p in paths if os.path.lexists(p)}
    assert "/usr/games/quorvel" not in there_before

    apt_get("install", "--no-install-recommends", *debs)
    try:
        assert installed() and installed("quorvel-data")
        for p in ("/usr/games/quorvel", "/usr/lib/games/quorvel/quorvel",
                  "/usr/share/games/quorvel/data/bauer-white.txt", DESKTOP,
                  "/usr/share/icons/hicolor/48x48/apps/quorvel.png"):
            assert os.path.exists(p), p

        subprocess.run(["desktop-file-validate", DESKTOP], check=True)
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(DESKTOP)
        command = entry["Desktop Entry"]["Exec"]
        assert command == "quorvel"
        assert shutil.which(command, path=USER_PATH) == "/usr/games/quorvel"
        manual = subprocess.run(["man", "-w", "6", "quorvel"], capture_output=True, text=True)
        assert manual.stdout.strip() == "/usr/share/man/man6/quorvel.6.gz", manual.stderr

        x = XServer()
        x.env["PATH"] = USER_PATH
        try:
            game = start_game(command, x, cwd=str(tmp_path))
            try:
                game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))
                # Task bars match the window to its menu entry by its class and show its
                # icon: the desktop entry names the class.
                props = x.run("xprop", "-id", game.window, "WM_CLASS", "_NET_WM_ICON")
                lines = props.stdout.decode().splitlines()
                assert lines[0] == 'WM_CLASS(STRING) = "quorvel", "Quorvel"', lines[0]
                assert entry["Desktop Entry"]["StartupWMClass"] == "Quorvel"
                icons = re.findall(r"Icon \((\d+) x (\d+)\)", props.stdout.decode())
                assert [int(w) for w, h in icons if w == h] == [16, 22, 24, 32, 48, 64], \
                    lines[1:3]
            finally:
                game.stop()
        finally:
            x.stop()
    finally:
        apt_get("purge", "quorvel", "quorvel-data")

    assert not installed() and not installed("quorvel-data")
    left = sorted(p for p in paths if p not in there_before and os.path.lexists(p))
    assert not left, left
