"""The reader of the game's standard output goes away (`quorvel | head`, a tee or a log
collector that ends): the game plays on, and leaves through its menu with status 0."""
import os

from quorvel_e2e import Game, START_SQUARES, entry_point, fail, wait_for_free_port


class FirstLineOnly(Game):
    """The program with its output read up to the end of the first line, as `head -n 1`
    reads it, and the pipe then closed."""

    def _chunks(self):
        yield self.proc.stdout.readline()
        self.proc.stdout.close()


def test_the_game_plays_on_when_its_output_is_no_longer_read(program, xserver):
    wait_for_free_port()
    game = FirstLineOnly(program, xserver, os.path.dirname(program))
    try:
        game.wait_for_window()
        game.wait_for(r"\n")
        game.click(*entry_point(1, 7))  # "Multiplayer Local"
        # Every click on the board prints what it picked, into the closed pipe.
        game.move_by_clicks((5, 2), (7, 2))
        occupied = (START_SQUARES - {(5, 2)}) | {(7, 2)}
        game.eventually(lambda shot: game.checker_agreement(shot, occupied) > 0.95 or
                        fail("the pawn is not seen on its new square"))
        assert game.proc.poll() is None, "the game ended with status %s" % game.proc.poll()
        game.key("Escape")
        game.click(*entry_point(9, 10))  # "Exit Game"
        game.click(*entry_point(1, 2))  # "Yes"
        assert game.wait_exit(30) == 0
    finally:
        game.stop()
