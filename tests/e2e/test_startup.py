"""Starting and ending the program: what it prints, the window, the main menu on screen,
the fatal start without data, and leaving through the menu."""
import os
import re
import shutil
import socket

import pytest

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


def data_like_the_build(program, target, leave_out=()):
    """A data/ folder in `target` whose entries are links to the build's, but for the paths
    (relative to data/) in `leave_out`, which are left for the test to make. Folders on the
    way to a left-out path are made as folders of links, so that the rest stays."""
    source = os.path.join(os.path.dirname(program), "data")
    parents = {os.path.dirname(p) for p in leave_out}
    parents = {os.path.join(*parts[:k]) for p in parents if p
               for parts in [p.split("/")] for k in range(1, len(parts) + 1)}

    def fill(rel):
        os.makedirs(os.path.join(target, "data", rel), exist_ok=True)
        for name in os.listdir(os.path.join(source, rel)):
            path = os.path.join(rel, name) if rel else name
            if path in leave_out:
                continue
            if path in parents:
                fill(path)
            else:
                os.symlink(os.path.join(source, path), os.path.join(target, "data", path))

    fill("")
    return os.path.join(target, "data")


# Ways to leave the game without what it cannot do without, each with what the start then
# says last: it ends at once, naming what it lacks.
def no_data(data, build_data):
    shutil.rmtree(data)


def data_a_file(data, build_data):
    shutil.rmtree(data)
    open(data, "w").close()


def font_missing(data, build_data):
    pass


def font_a_folder(data, build_data):
    os.mkdir(os.path.join(data, "ascii-glow.tga"))


def font_cut_short(data, build_data):
    with open(os.path.join(build_data, "ascii-glow.tga"), "rb") as whole:
        font = whole.read()
    with open(os.path.join(data, "ascii-glow.tga"), "wb") as cut:
        cut.write(font[:len(font) // 2])


UNUSABLE = [
    (no_data, "Data folder not found : data (looked in {cwd})\n"),
    (data_a_file, "Data folder is not a directory : data (looked in {cwd})\n"),
    (font_missing, "File not found - data/ascii-glow.tga\n"),
    (font_a_folder, "File is a directory - data/ascii-glow.tga\n"),
    (font_cut_short, "File is truncated - data/ascii-glow.tga\n"),
]


@pytest.mark.parametrize("prepare,said", UNUSABLE, ids=[u[0].__name__ for u in UNUSABLE])
def test_start_without_what_it_needs_ends_with_status_1(launch, program, tmp_path, prepare,
                                                        said):
    data = data_like_the_build(program, str(tmp_path), leave_out={"ascii-glow.tga"})
    prepare(data, os.path.join(os.path.dirname(program), "data"))
    game = launch(str(tmp_path))
    assert game.wait_exit(60) == 1
    out = game.output()
    assert out.endswith(said.format(cwd=tmp_path)), out[-2000:]


def test_window_names_its_process_and_machine(game):
    # A desktop offers to end a window that no longer answers by the process it names, when
    # that runs on the desktop's own machine.
    props = game.x.run("xprop", "-id", game.window, "_NET_WM_PID", "WM_CLIENT_MACHINE")
    lines = props.stdout.decode().splitlines()
    assert lines == ["_NET_WM_PID(CARDINAL) = %d" % game.proc.pid,
                     'WM_CLIENT_MACHINE(STRING) = "%s"' % socket.gethostname()], lines


def test_missing_model_ends_with_status_1(launch, program, tmp_path):
    data_like_the_build(program, str(tmp_path), leave_out={"turm-black.txt"})
    game = launch(str(tmp_path))
    assert game.wait_exit(60) == 1
    assert game.output().endswith("File Not Found : data/turm-black.txt\n")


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


REQUIRED = ["GL_ARB_multitexture", "GL_EXT_texture_env_combine"]


def test_a_driver_without_the_ring_extensions_is_told_which_are_missing(program, launch,
                                                                         xserver):
    """Mesa asked to hide the combine extension: the start ends with status 1 and names
    exactly the required extensions that the printed list lacks. (Mesa cannot hide these two
    one at a time: asked to hide one, it drops both from the list.)"""
    xserver.env["MESA_EXTENSION_OVERRIDE"] = "-GL_EXT_texture_env_combine"
    game = launch(os.path.dirname(program))
    assert game.wait_exit(60) == 1
    out = game.output()
    listed = re.search(r"\nfound GL extensions\n((?:GL_\w+\n?)*)", out)
    assert listed, out[-3000:]
    missing = [e for e in REQUIRED if e not in listed.group(1)]
    if not missing:
        pytest.skip("this Mesa keeps both extensions whatever the override")
    if len(missing) == 2:
        expected = ("\nThe GL_ARB_multitexture and GL_EXT_texture_env_combine extensions "
                    "are not supported!.\n")
    else:
        expected = "\nThe %s extension is not supported!.\n" % missing[0]
    assert out.endswith(expected), out[-500:]
    assert "will be used" not in out
