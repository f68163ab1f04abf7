"""The Windows zip: quorvel.exe, its data/ folder, README.txt, LICENSE.txt and the notices of
what else it holds, in one top folder, nothing else needed; unpacked into a fresh folder
(with spaces in its path, as Windows folders often have) it starts under Wine from there and
shows the main menu."""
import os
import zipfile

from quorvel_e2e import MAIN_MENU, assert_menu
from wine import start_windows

LICENSE = os.path.join(os.path.dirname(__file__), "..", "..", "LICENSE")

# Each third-party notice and words it must hold: the font the menu font image is drawn
# from, the window toolkit and the compiler's runtimes linked into quorvel.exe.
NOTICES = {
    "licenses/DejaVu-fonts.txt": ["Bitstream Vera", "DejaVu changes are in public domain",
                                  "ascii-glow.tga"],
    "licenses/freeglut.txt": ["Pawel W. Olszta", "Permission is hereby granted"],
    "licenses/mingw-w64-runtime.txt": ["GCC RUNTIME LIBRARY EXCEPTION", "mingw-w64",
                                       "winpthreads"],
}


def windows_text(z, name):
    """A text file of the zip, which must have Windows line ends throughout."""
    raw = z.read(name).decode("utf-8")
    assert "\n" not in raw.replace("\r\n", ""), name + " has bare line feeds"
    return raw.replace("\r\n", "\n")


def test_holds_readme_licence_and_notices(package):
    with zipfile.ZipFile(package("quorvel-*-windows-x64.zip")) as z:
        top = z.namelist()[0].split("/")[0]

        with open(LICENSE) as f:
            assert windows_text(z, top + "/LICENSE.txt") == f.read()
        for name, words in NOTICES.items():
            text = windows_text(z, top + "/" + name)
            for w in words:
                assert w in text, (name, w)

        readme = " ".join(windows_text(z, top + "/README.txt").split())
        # How to start, the first game, the controls, the port and the licence.
        for words in ("start quorvel.exe", "Press i to play that move",
                      'choose Options, then "Move AI Immediately", then "Yes"',
                      "keeps listening", "left drag", "middle click, Esc", "port 7355",
                      "either version 3 of the License, or (at your option) any later",
                      "LICENSE.txt", "licenses", "quorvel-1.0.0.tar.gz"):
            assert words in readme, words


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
