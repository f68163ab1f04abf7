"""The line between two real instances goes down, as a Wi-Fi hand-over, a router restart or
a pulled cable make it: a loss of up to half a minute, idle or with a move on its way, never
ends the game, and a line that stays down is told on both sides within a minute and a half."""
import time

import pytest

from test_network import told_the_connection_is_lost
from test_network_faults import (black_moves, both_lose_the_connection, relay,  # noqa: F401
                                 same_boards_and_both_draw, through_the_relay, white_moves)


# (seconds the line is down, seconds after the last move it goes, a move sent into the cut)
SHORT_LOSSES = [(15, 1, False), (15, 5, False), (15, 9, False),
                (30, 1, False), (30, 5, False), (30, 9, False), (30, 1, True)]


def both_have_played(white, black):
    """A move each way: the joiner is the host's player, not a stranger it would drop."""
    through_the_relay(white, black)
    white_moves(white, black, (5, 2), (6, 2))
    black_moves(white, black, (13, 2), (14, 2))


@pytest.mark.parametrize("down,after,move_into_cut", SHORT_LOSSES,
                         ids=["%ds down %ds after the move%s" % (d, a, ", a move sent into it" * m)
                              for d, a, m in SHORT_LOSSES])
def test_a_short_loss_of_the_line_does_not_end_the_game(pair, relay, down, after, move_into_cut):
    white, black = pair
    both_have_played(white, black)
    time.sleep(after)
    marks = white.mark(), black.mark()
    relay.cut_the_cable()
    cut = time.monotonic()
    if move_into_cut:
        white.move_by_clicks((4, 2), (6, 3))
    time.sleep(max(0, cut + down - time.monotonic()))
    relay.mend_the_cable()
    if move_into_cut:
        black.wait_for(r"White: 2 4 - 3 6\n", since=marks[1], timeout=90)
    else:
        white_moves(white, black, (4, 2), (6, 3))
    black_moves(white, black, (13, 5), (14, 5))
    for g, mark in zip((white, black), marks):
        assert "disconnected" not in g.since(mark)
    same_boards_and_both_draw(white, black, "white")


@pytest.mark.parametrize("move_into_cut", [False, True], ids=["idle", "a move in flight"])
def test_a_line_cut_for_good_is_noticed_on_both_sides(pair, relay, move_into_cut):
    white, black = pair
    both_have_played(white, black)
    marks = white.mark(), black.mark()
    relay.cut_the_cable()
    cut = time.monotonic()
    if move_into_cut:
        white.move_by_clicks((4, 2), (6, 3))
    # Nothing closes: only the probes and retries the system makes on a silent connection
    # find out, after about a minute without an answer.
    both_lose_the_connection(white, black, marks, timeout=max(1, cut + 90 - time.monotonic()))
    print("noticed after %.0f s" % (time.monotonic() - cut))
    for g, mark in zip((white, black), marks):
        told_the_connection_is_lost(g, mark)
    if not move_into_cut:
        assert white.board() == black.board()
