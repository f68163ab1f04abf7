"""Starting and ending the program: what it prints, the window, the main menu on screen,
the fatal start without data, and leaving through the menu."""
import re

from quorvel_e2e import MAIN_MENU, assert_menu, entry_point

def test_start_up_output_window_and_main_menu(game):
    out = game.output()
    expected = [
        r"Loading white models...\nBauer\nSpringer\nTurm\nLaeufer\nDame\nKoenig\ndone.\n",
        r"Loading black models...\nBauer\nSpringer\nTurm\nLaeufer\nDame\nKoenig\ndone.\n",
        r"Loading Worlds \.\.\.\. done.\n",
        r"Using world: \"Somewhere in the Alps\"\n",
        r"\nfound GL extensions\n(GL_[A-Za-z0-9_]+\n)+",
        r"\nThe GL_ARB_multitexture extension will be used.\n",
    ]
    pos = 0
    for pattern in expected:
        m = re.compile(pattern).search(out, pos)
        assert m, "missing or out of order: %r\n%s" % (pattern, out[:4000])
        pos = m.end()
    assert "GL_EXT_texture_env_combine\n" in out

    assert game.geometry()[1] == (640, 480)
    game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))


def test_missing_data_ends_with_status_1(launch, tmp_path):
    game = launch(str(tmp_path))
    assert game.wait_exit(60) == 1
    assert "File Not Found : data/bauer-white.txt\n" in game.output()


def test_exit_game_then_no_returns_and_yes_ends_with_status_0(game):
    game.click(*entry_point(6, 7))
    game.eventually(lambda shot: assert_menu(shot, "You really want to quit??", ["No", "Yes"]))
    game.click(*entry_point(0, 2))  # "No": no game runs, so the main menu stays
    game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU, highlighted=0))
    game.click(*entry_point(6, 7))
    game.click(*entry_point(1, 2))
    assert game.wait_exit(10) == 0
