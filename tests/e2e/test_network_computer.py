"""The computer's moves with "Move AI Immediately" on, in a network game against a scripted
peer and at one machine: a move the computer plays always travels to the peer, it never plays
the peer's colour, and closing the menu replays nothing."""
import re
import time

from quorvel_e2e import Peer, entry_point
from test_network import START

MOVE_TEXT = r"to send: (\d+);(\d+)-(\d+);(\d+)\n"


def move_immediately(game, entries, options):
    """Options, "Move AI Immediately", "Yes", from a main menu with `entries` entries whose
    `options` entry is Options; the menu must be on screen."""
    game.click(*entry_point(options, entries))
    game.click(*entry_point(2, 4))  # Move AI Immediately (0)
    game.click(*entry_point(0, 2))  # Yes


def nothing_played(game, mark, peer=None):
    game.frames(10)
    out = game.since(mark)
    assert "to send" not in out and "sending" not in out and "Das Feld" not in out, out
    assert re.search(r"(White|Black): \d", out) is None, out
    if peer is not None:
        assert peer.received(timeout=1) == b""


def test_in_a_network_game_the_computer_moves_only_for_this_side_and_always_tells(game):
    move_immediately(game, 7, 5)
    mark = game.mark()
    game.click(*entry_point(3, 7))  # Multiplayer Server
    peer = Peer().connect()
    try:
        # Connecting closes the waiting screen, which plays the computer's move if one waits:
        # none does, so nothing goes to the new peer. Nor when the menu is closed again.
        nothing_played(game, mark, peer)
        game.key("Escape", "Escape")
        nothing_played(game, mark, peer)

        # Key k on this side's turn: the move is played at once, and the peer hears of it.
        mark = game.mark()
        game.key("k")
        m = game.wait_for(MOVE_TEXT, since=mark)
        text = "%s;%s-%s;%s" % m.groups()
        game.wait_for(r"White: %s %s - %s %s\n" % (m.group(2), m.group(1), m.group(4),
                                                    m.group(3)), since=mark)
        game.wait_for(r"sending %s\n" % re.escape(text), since=mark)
        assert peer.received(timeout=1.5) == text.encode()
        board = game.board()
        assert board != START

        # The peer's turn: a search asked for with the menu open finishes there and shows its
        # move; closing the menu does not play it for the peer.
        mark = game.mark()
        game.key("Escape", "k")
        time.sleep(3)
        game.key("Escape")
        nothing_played(game, mark, peer)
        assert game.board() == board
        # Without the menu, the proposal for the peer's colour is only shown, too.
        game.key("k")
        time.sleep(3)
        nothing_played(game, mark, peer)
        peer.send(b"13;2-14;2")
        game.wait_for(r"Black: 2 13 - 2 14\n", since=mark)
    finally:
        peer.close()


def test_at_one_machine_closing_the_menu_replays_nothing(game):
    move_immediately(game, 7, 5)
    game.click(*entry_point(1, 7))  # Multiplayer Local
    mark = game.mark()
    game.key("Escape", "Escape")
    nothing_played(game, mark)
    game.key("k")  # played at once, once
    game.wait_for(r"White: \d+ \d+ - \d+ \d+\n", since=mark)
    game.frames(10)
    board = game.board()
    mark = game.mark()
    game.key("Escape", "Escape")
    game.key("Escape", "Escape")
    nothing_played(game, mark)
    assert game.board() == board
