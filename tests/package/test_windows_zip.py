"""The Windows zip: quorvel.exe and its data/ folder in one top folder, nothing else needed;
unpacked into a fresh folder (with spaces in its path, as Windows folders often have) it
starts under Wine from there and shows the main menu."""
import os
import zipfile

from quorvel_e2e import MAIN_MENU, assert_menu
from wine import start_windows


def test_unpacked_anywhere_it_starts_and_shows_the_main_menu(package, xserver, started,
                                                              tmp_path):
    where = tmp_path / "My Games"
    with zipfile.ZipFile(package("quorvel-*-windows-x64.zip")) as z:
        names = z.namelist()
        z.extractall(where)
    tops = {n.split("/")[0] for n in names}
    assert len(tops) == 1, tops
    top = tops.pop()
    assert top + "/quorvel.exe" in names and top + "/data/bauer-white.txt" in names
    assert not [n for n in names if n.lower().endswith(".dll")]

    game = start_windows(os.path.join(where, top, "quorvel.exe"), xserver)
    started.append(game)
    game.wait_for(r"The GL_ARB_multitexture extension will be used\.\n")
    game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))
