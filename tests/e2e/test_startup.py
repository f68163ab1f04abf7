"""Starting and ending the program: what it prints, the window, the main menu on screen,
the fatal start without data, and leaving through the menu."""
import os
import re
import socket

from quorvel_e2e import MAIN_MENU, assert_menu, entry_point, fail, start_game, \
    wait_for_free_port

def test_start_up_output_window_and_main_menu(game):
    out = game.output()
    expected = [
        r"Loading white models...\nBauer\nSpringer\nTurm\nLaeufer\nDame\nKoenig\ndone.\n",
        r"Loading black models...\nBauer\nSpringer\nTurm\nLaeufer\nDame\nKoenig\ndone.\n",
        r"Loading Worlds \.\.\.\. done.\n",
        r"Using world: \"Somewhere in the Alps\"\n",
        r"\nfound GL extensions\n(GL_[A-Za-z0-9_]+\n)+",
        r"\nThe GL_ARB_multitexture extension will be used.\n",
        r"Framebuffer objects will keep the picture while nothing in it changes.\n",
    ]
    pos = 0
    for pattern in expected:
        m = re.compile(pattern).search(out, pos)
        assert m, "missing or out of order: %r\n%s" % (pattern, out[:4000])
        pos = m.end()
    assert "GL_EXT_texture_env_combine\n" in out

    assert game.geometry()[1] == (640, 480)
    game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))


def test_window_names_its_process_and_machine(game):
    # A desktop offers to end a window that no longer answers by the process it names, when
    # that runs on the desktop's own machine.
    props = game.x.run("xprop", "-id", game.window, "_NET_WM_PID", "WM_CLIENT_MACHINE")
    lines = props.stdout.decode().splitlines()
    assert lines == ["_NET_WM_PID(CARDINAL) = %d" % game.proc.pid,
                     'WM_CLIENT_MACHINE(STRING) = "%s"' % socket.gethostname()], lines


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


def test_without_framebuffer_objects_every_frame_is_drawn_in_full(program, xserver):
    """A driver without framebuffer objects (Mesa asked to hide them) gets every frame drawn
    as before: the start-up says so, and the game shows its board and marks."""
    wait_for_free_port()
    xserver.env.update(MESA_GL_VERSION_OVERRIDE="2.1",
                       MESA_EXTENSION_OVERRIDE="-GL_ARB_framebuffer_object")
    game = start_game(program, xserver, os.path.dirname(program))
    try:
        assert "Framebuffer objects are not supported: every frame is drawn in full.\n" in \
            game.output()
        game.click(*entry_point(1, 7))  # Multiplayer Local
        game.view_from_above(5, 2)
        game.click(*game.camera.piece(5, 2))
        game.eventually(lambda s: game.checker_agreement(s) > 0.9 or fail("no board yet"))
        assert {(6, 2), (7, 2)} <= game.marked_squares("green")
    finally:
        game.stop()
