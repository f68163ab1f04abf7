"""Games with the computer player: its move shown as two green squares until key i plays
it, played at once with "Move AI Immediately" (once the piece moved before has landed), and
the computer against itself until a king is taken."""
import re
import time

from quorvel_e2e import anchored, assert_text, entry_point


def move_ai_immediately(game):
    game.click(*entry_point(5, 7))  # Options
    game.click(*entry_point(2, 4))  # Move AI Immediately
    game.click(*entry_point(0, 2))  # Yes


def play_black_against_the_computer(game):
    game.click(*entry_point(0, 7))  # Single Player
    game.click(*entry_point(1, 2))  # Black: the computer plays White and moves first


def test_the_computers_move_shows_as_two_green_squares_until_key_i_plays_it(game):
    mark = game.mark()
    play_black_against_the_computer(game)
    # A finished search reports its figures as it is released, in the frame that shows
    # its move.
    game.wait_for(r"numberofkillevents", since=mark)
    time.sleep(0.5)
    assert not re.search(r"White: \d", game.since(mark)), "played without key i"
    green = game.marked_squares("green")

    mark = game.mark()
    game.key("i")
    m = game.wait_for(r"to send: (\d+);(\d+)-(\d+);(\d+)\n", since=mark)
    x1, y1, x2, y2 = map(int, m.groups())
    game.wait_for(r"White: %d %d - %d %d\n" % (y1, x1, y2, x2), since=mark)
    assert green == {(x1, y1), (x2, y2)}
    assert game.board().get((x2, y2), "")[:1] == "0"


def test_with_move_ai_immediately_the_computer_plays_by_itself(game):
    move_ai_immediately(game)
    mark = game.mark()
    play_black_against_the_computer(game)
    m = game.wait_for(r"White: (\d+) (\d+) - (\d+) (\d+)\n", since=mark)
    y2, x2 = int(m.group(3)), int(m.group(4))
    assert game.board()[(x2, y2)][0] == "0"
    # Black's turn now, with nothing proposed: no green squares anywhere.
    assert not re.search(r"Black: \d", game.since(mark))
    assert game.marked_squares("green") == set()


def loser(shot):
    """The side the result line in the middle of the window names: WHITE or BLACK."""
    for side in ("WHITE", "BLACK"):
        text = side + " LOST THE GAME!"
        try:
            assert_text(shot, text, *anchored(text, "center-center"))
            return side
        except AssertionError:
            pass
    raise AssertionError("no result line")


def test_the_computer_against_itself_plays_until_a_king_is_taken(game):
    move_ai_immediately(game)
    mark = game.mark()
    game.click(*entry_point(2, 7))  # Simulated Game
    shot = game.eventually(loser, timeout=600)
    found = list(re.finditer(r"(White|Black): \d+ \d+ - \d+ \d+\n", game.since(mark)))
    moves = [m.group(1) for m in found]
    assert moves, "the game ended before a move"
    # Each move waits until the piece of the move before has landed: a glide takes half a
    # second a square (a knight's jump more), so no two moves follow each other at once.
    times = [game.arrival(mark + m.start()) for m in found]
    gaps = [b - a for a, b in zip(times, times[1:])]
    assert not gaps or min(gaps) > 0.2, "moves %.3f s apart" % min(gaps)
    # The capture of a king is not printed: the last move printed is the loser's.
    assert loser(shot) == moves[-1].upper()
    # The game is over: nothing moves any more.
    settled = game.mark()
    time.sleep(1.5)
    assert not re.search(r"(?:White|Black): \d", game.since(settled))
    assert "numberofkillevents" not in game.since(settled)
