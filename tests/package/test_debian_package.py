"""The Debian package as a machine gets it: it installs with its dependencies, `quorvel` (the
command of its desktop entry, found in a user's PATH, which holds /usr/games) starts the game
from any directory with the main menu on screen, the manual page is found by name, and
removing it leaves nothing behind. All of it in a root of the test's own (own_root.py), so
that a quorvel the machine has installed stays as it is. Installing needs root, as on CI."""
import configparser
import os
import re
import subprocess

import pytest

from own_root import OwnRoot
from quorvel_e2e import MAIN_MENU, XServer, assert_menu, start_game

pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="installing a package needs root")

APT = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
# The PATH Debian gives a user's login shell (/etc/profile): games live in /usr/games, which
# root's own PATH leaves out.
USER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
DESKTOP = "/usr/share/applications/org.quorvel.quorvel.desktop"


@pytest.fixture
def root(tmp_path):
    r = OwnRoot(tmp_path / "root-of-its-own")
    yield r
    r.close()


def apt_get(root, *args):
    done = root.run("apt-get", "-q", "-y", *args, env=APT)
    assert done.returncode == 0, done.stdout + done.stderr


def installed(root, name="quorvel"):
    return root.run("dpkg-query", "-W", "-f=${Status}", name).stdout == "install ok installed"


def paths_in(deb):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True,
                             check=True).stdout
    names = subprocess.run(["tar", "-t"], input=listing, capture_output=True,
                           check=True).stdout.decode().split()
    return [os.path.normpath("/" + n) for n in names if os.path.normpath("/" + n) != "/"]


def test_installs_runs_from_anywhere_and_removes_cleanly(package, root):
    # The program and its data, which it depends on, handed to the root's apt.
    debs = []
    for pattern in ("quorvel_*_amd64.deb", "quorvel-data_*_all.deb"):
        deb = package(pattern)
        with open(deb, "rb") as src, open(root.path("/tmp/" + os.path.basename(deb)), "wb") as dst:
            dst.write(src.read())
        debs.append("/tmp/" + os.path.basename(deb))
    # A quorvel the machine has installed goes from this root only.
    if installed(root) or installed(root, "quorvel-data"):
        apt_get(root, "purge", "quorvel", "quorvel-data")
    paths = paths_in(package("quorvel_*_amd64.deb")) + paths_in(package("quorvel-data_*_all.deb"))
    there_before = {p for p in paths if os.path.lexists(root.path(p))}
    assert "/usr/games/quorvel" not in there_before

    apt_get(root, "install", "--no-install-recommends", *debs)
    try:
        assert installed(root) and installed(root, "quorvel-data")
        for p in ("/usr/games/quorvel", "/usr/lib/games/quorvel/quorvel",
                  "/usr/share/games/quorvel/data/bauer-white.txt", DESKTOP,
                  "/usr/share/icons/hicolor/48x48/apps/quorvel.png"):
            assert os.path.exists(root.path(p)), p

        subprocess.run(["desktop-file-validate", root.path(DESKTOP)], check=True)
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(root.path(DESKTOP))
        command = entry["Desktop Entry"]["Exec"]
        assert command == "quorvel"
        found = root.run("sh", "-c", 'PATH="$1" command -v "$2"', "sh", USER_PATH, command)
        assert found.stdout.strip() == "/usr/games/quorvel", found.stderr
        manual = root.run("man", "-w", "6", "quorvel")
        assert manual.stdout.strip() == "/usr/share/man/man6/quorvel.6.gz", manual.stderr

        x = XServer()
        x.env["PATH"] = USER_PATH
        os.makedirs(root.path("/tmp/somewhere-else"))
        try:
            # Started in the root, from a directory of its own, by the entry's command.
            line = root.command(command, cwd="/tmp/somewhere-else")
            game = start_game(line[0], x, cwd="/", args=line[1:])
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
        apt_get(root, "purge", "quorvel", "quorvel-data")

    assert not installed(root) and not installed(root, "quorvel-data")
    left = sorted(p for p in paths if p not in there_before and os.path.lexists(root.path(p)))
    assert not left, left
