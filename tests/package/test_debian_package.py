"""The Debian package on this machine: it installs with its dependencies, `quorvel` (the
command of its desktop entry) starts the game from any directory with the main menu on
screen, and removing it leaves nothing behind. Installing needs root, as on CI."""
import configparser
import os
import shutil
import subprocess

import pytest

from quorvel_e2e import MAIN_MENU, XServer, assert_menu, start_game

pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="installing a package needs root")

APT = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def apt_get(*args):
    done = subprocess.run(["apt-get", "-q", "-y"] + list(args), env=APT, capture_output=True,
                          text=True)
    assert done.returncode == 0, done.stdout + done.stderr


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "quorvel"],
                            capture_output=True, text=True).stdout
    return status == "install ok installed"


def paths_in(deb):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True,
                             check=True).stdout
    names = subprocess.run(["tar", "-t"], input=listing, capture_output=True,
                           check=True).stdout.decode().split()
    return [os.path.normpath("/" + n) for n in names if os.path.normpath("/" + n) != "/"]


def test_installs_runs_from_anywhere_and_removes_cleanly(package, tmp_path):
    deb = package("quorvel_*_amd64.deb")
    if installed():  # left by an interrupted earlier run
        apt_get("purge", "quorvel")
    paths = paths_in(deb)
    there_before = {p for p in paths if os.path.lexists(p)}
    assert "/usr/bin/quorvel" not in there_before

    apt_get("install", "--no-install-recommends", deb)
    try:
        assert installed()
        for p in ("/usr/bin/quorvel", "/usr/lib/quorvel/quorvel",
                  "/usr/share/quorvel/data/bauer-white.txt",
                  "/usr/share/applications/quorvel.desktop"):
            assert os.path.exists(p), p

        desktop = "/usr/share/applications/quorvel.desktop"
        subprocess.run(["desktop-file-validate", desktop], check=True)
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(desktop)
        command = entry["Desktop Entry"]["Exec"]
        assert command == "quorvel"
        assert shutil.which(command) == "/usr/bin/quorvel"

        x = XServer()
        try:
            game = start_game(command, x, cwd=str(tmp_path))
            try:
                game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))
            finally:
                game.stop()
        finally:
            x.stop()
    finally:
        apt_get("purge", "quorvel")

    assert not installed()
    left = sorted(p for p in paths if p not in there_before and os.path.lexists(p))
    assert not left, left
