"""Two real instances play through a fault-injecting relay, as over a real network: TCP may
split a move into single bytes, glue two texts into one segment, delay every text, stall one
direction for half a minute or reset the connection; a restart may cross a move on the line.
Whatever it does, both boards stay the same, and both windows keep drawing; a lost connection
is told on both sides, and the host can host again at once. (A line that goes silent:
test_network_outages.py.)"""
import socket
import time

import pytest

from quorvel_e2e import assert_menu, entry_point
from test_network import START
from relay import RELAY_ADDRESS, TO_HOST, TO_JOINER, Fault, Relay, namespace_problem
from test_network import NETWORK_ERROR, host, join, told_the_connection_is_lost, turn_line


@pytest.fixture
def relay():
    problem = namespace_problem()
    if problem:
        pytest.skip(problem)
    r = Relay()
    yield r
    r.stop()


def through_the_relay(white, black):
    host(white)
    join(black, RELAY_ADDRESS)
    white.eventually(turn_line("white"))
    black.eventually(turn_line("white"))


def white_moves(white, black, frm, to, how="White"):
    """A move by clicks on the host, applied on the joiner; returns the joiner's output of
    it."""
    mark = black.mark()
    white.move_by_clicks(frm, to)
    black.wait_for(r"%s: %d %d - %d %d\n" % (how, frm[1], frm[0], to[1], to[0]), since=mark,
                   timeout=60)
    return black.since(mark)


def black_moves(white, black, frm, to):
    mark = white.mark()
    black.move_by_clicks(frm, to)
    white.wait_for(r"Black: %d %d - %d %d\n" % (frm[1], frm[0], to[1], to[0]), since=mark,
                   timeout=60)
    return white.since(mark)


def same_boards_and_both_draw(white, black, whose):
    board = white.board()
    assert board == black.board()
    for g in (white, black):
        g.eventually(turn_line(whose))
    return board


def both_lose_the_connection(white, black, marks, timeout=30):
    for g, mark in zip((white, black), marks):
        g.wait_for(r"disconnected\.\.\.\n", since=mark, timeout=timeout)


def refused(address="127.0.0.1"):
    try:
        socket.create_connection((address, 7355), timeout=3).close()
    except ConnectionRefusedError:
        return True
    return False


def test_a_move_split_into_single_bytes_arrives_whole(pair, relay):
    white, black = pair
    through_the_relay(white, black)
    # However a busy machine groups the bytes into its reads, the move arrives in more than
    # one of them, and is applied whole.
    relay.fault(TO_JOINER, Fault(split=0.2))
    out = white_moves(white, black, (5, 2), (6, 2))
    assert out.count("receiving [") > 1, out
    relay.fault(TO_HOST, Fault(split=1.0))  # one byte a second
    out = black_moves(white, black, (13, 2), (14, 2))
    assert out.count("receiving [") > 1, out
    assert "message ignored" not in white.output() + black.output()
    same_boards_and_both_draw(white, black, "white")


def test_texts_glued_together_are_each_applied(pair, relay):
    white, black = pair
    through_the_relay(white, black)
    # A move the board refuses, then the legal one, reach the joiner in one segment.
    relay.fault(TO_JOINER, Fault(glue=2))
    white.view_from_above(5, 2)
    white.click(*white.camera.piece(5, 2))
    white.view_from_above(8, 2)
    mark = white.mark()
    white.click(*white.camera.square(8, 2))
    white.wait_for(r"to send: 5;2-8;2\n", since=mark)
    out = white_moves(white, black, (5, 2), (6, 2))
    assert "receiving [5;2-8;25;2-6;2] (14)\n" in out, out
    assert "darf jedoch nicht nach x: 8 y: 2" in out
    relay.fault(TO_JOINER, Fault())
    black_moves(white, black, (13, 2), (14, 2))

    # "Restart Game", and the first move of the new game right after it.
    relay.fault(TO_JOINER, Fault(glue=2))
    mark = black.mark()
    white.key("Escape")
    white.click(*entry_point(2, 10))
    white.camera_at_new_game()
    out = white_moves(white, black, (4, 2), (6, 3))
    assert "receiving [reset4;2-6;3] (12)\n" in black.since(mark)
    board = same_boards_and_both_draw(white, black, "black")
    assert board[(6, 3)] == "02" and (4, 2) not in board and (6, 2) not in board


def test_delays_and_a_stalled_direction_change_nothing(pair, relay):
    white, black = pair
    through_the_relay(white, black)
    for direction in (TO_JOINER, TO_HOST):
        relay.fault(direction, Fault(delay=(0.5, 3.0)))
    white_moves(white, black, (5, 2), (6, 2))
    black_moves(white, black, (13, 2), (14, 2))
    for direction in (TO_JOINER, TO_HOST):
        relay.fault(direction, Fault())

    # White's next move waits half a minute in the relay; meanwhile both keep drawing.
    relay.fault(TO_JOINER, Fault(hold=True))
    mark = black.mark()
    white.move_by_clicks((4, 2), (6, 3))
    relay.wait_for_chunks(TO_JOINER, 2)
    stalled = time.monotonic()
    while time.monotonic() - stalled < 30:
        black.eventually(turn_line("white"))
        white.eventually(turn_line("black"))
        time.sleep(5)
    assert "White: 2 4" not in black.since(mark)
    relay.release(TO_JOINER)
    black.wait_for(r"White: 2 4 - 3 6\n", since=mark)
    same_boards_and_both_draw(white, black, "black")


def test_after_a_reset_both_are_told_and_the_host_hosts_again_at_once(pair, relay):
    white, black = pair
    through_the_relay(white, black)
    # Both have played: the joiner is no stranger that the host would merely drop.
    white_moves(white, black, (5, 2), (6, 2))
    black_moves(white, black, (13, 2), (14, 2))
    marks = white.mark(), black.mark()
    relay.reset()
    both_lose_the_connection(white, black, marks)
    white.eventually(lambda s: assert_menu(s, NETWORK_ERROR, []))
    assert refused(), "a joiner got in while the host shows the error"
    for g, mark in zip((white, black), marks):
        told_the_connection_is_lost(g, mark)
    white.click(*entry_point(1, 7))  # Multiplayer Local
    white.frames(5)
    assert refused(), "a joiner got in while the host plays at one machine"

    white.key("Escape")
    white.click(*entry_point(6, 10))  # Multiplayer Server, in the running menu
    join(black)
    white.camera_at_new_game()
    white.eventually(turn_line("white"))
    white_moves(white, black, (4, 2), (6, 3))
    same_boards_and_both_draw(white, black, "black")
    assert relay.connections == 1


def restart(game):
    """ "Restart Game" from the running menu."""
    game.key("Escape")
    game.click(*entry_point(2, 10))
    game.camera_at_new_game()


def joiner_restarts_while_whites_move_is_held(white, black, relay):
    relay.fault(TO_JOINER, Fault(hold=True))
    white.move_by_clicks((5, 2), (6, 2))
    relay.wait_for_chunks(TO_JOINER, 1)
    return black, white, TO_JOINER


def host_restarts_while_blacks_move_is_held(white, black, relay):
    white_moves(white, black, (5, 2), (6, 2))
    relay.fault(TO_HOST, Fault(hold=True))
    black.move_by_clicks((13, 2), (14, 2))
    relay.wait_for_chunks(TO_HOST, 1)
    return white, black, TO_HOST


@pytest.mark.parametrize("crossing", [joiner_restarts_while_whites_move_is_held,
                                      host_restarts_while_blacks_move_is_held])
def test_a_restart_that_crosses_a_move_leaves_one_game(pair, relay, crossing):
    white, black = pair
    through_the_relay(white, black)
    by, other, held = crossing(white, black, relay)
    marks = by.mark(), other.mark()
    restart(by)
    # The other side sets up anew and answers; the answer waits behind the held move.
    other.wait_for(r"receiving \[reset\] \(5\)\n", since=marks[1])
    relay.release(held)
    out = by.wait_for(r"restart confirmed by the peer\n", since=marks[0]).string
    assert "move not applied: the peer has not seen the restart yet" in out
    assert white.board() == black.board() == START
    for g in (white, black):
        g.eventually(turn_line("white"))
    other.camera_at_new_game()
    # And the new game is one game: its first moves are applied on both sides.
    white_moves(white, black, (4, 2), (6, 3))
    black_moves(white, black, (13, 2), (14, 2))
    same_boards_and_both_draw(white, black, "white")
