"""The program opens its 640 x 480 window titled "Quorvel" and sets up the board."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from quorvel_e2e import Game, pixel, run_checks  # noqa: E402

PROGRAM = sys.argv[1]


def window_opens_with_its_size_and_loads_the_models():
    game = Game(PROGRAM)
    try:
        game.wait_for_window()
        assert game.geometry() == (640, 480), game.geometry()
        shot = game.screenshot(os.path.join(tempfile.mkdtemp(), "window.png"))
        # Until the game view draws, every frame is cleared to black.
        assert pixel(shot, 320, 240) == (0, 0, 0), pixel(shot, 320, 240)
    finally:
        out = game.output()
    expected = ("Loading white models...\nBauer\nSpringer\nTurm\nLaeufer\nDame\nKoenig\n"
                "done.\nLoading black models...\nBauer\nSpringer\nTurm\nLaeufer\nDame\n"
                "Koenig\ndone.\n")
    assert expected in out, out


def missing_model_ends_with_status_1():
    # Started where there is no data/ directory, the set-up cannot find its first model.
    game = Game(os.path.abspath(PROGRAM), cwd=tempfile.mkdtemp())
    status = game.proc.wait(timeout=60)
    out = game.proc.stdout.read().decode("latin-1")
    assert status == 1, (status, out)
    assert "File Not Found : data/bauer-white.txt\n" in out, out


run_checks([window_opens_with_its_size_and_loads_the_models, missing_model_ends_with_status_1])
