"""A broken or hostile peer, scripted with a socket, against a hosting and against a joining
instance: nothing it sends but a move for its own colour (or "reset") reaches the board,
each bad text gets one line saying why, the frames go on, and its going away brings the
instance back to the main menu."""
import re
import time

import pytest

from quorvel_e2e import MAIN_MENU, Peer, assert_menu, entry_point

NOT_A_MOVE = r'message ignored: not a move or "reset"'
# What the peer sends, and the line the instance answers it with.
BAD_TEXTS = [
    (b"hello", NOT_A_MOVE),
    (b"16;2-6;2", r"message ignored: column outside the board"),
    (b"5;2-6;9", r"message ignored: row outside the board"),
    (b"-5;2-6;2", NOT_A_MOVE),
    (b"+5;2-6;2", NOT_A_MOVE),
    (b"5; 2-6;2", NOT_A_MOVE),
    (b"5;2-6;2 ", NOT_A_MOVE),
    (b"5;2-6;2\x00", r"message ignored: holds a NUL byte"),
    (b"\x1b[2J\xff\xfe\x01", NOT_A_MOVE),
    (b"5;2-6;2" * 20, r"message ignored: too long for a move"),
    (b"5;2-", NOT_A_MOVE),
    (b"5;2-6;25;2-6;2", r"message ignored: too long for a move"),
    (b"reset" * 8, r"message ignored: too long for a move"),
]


def hosting(game):
    """The instance hosts; the peer joins it."""
    game.click(*entry_point(3, 7))  # Multiplayer Server
    peer = Peer().connect()
    return peer


def joining(game):
    """The peer hosts; the instance joins it."""
    peer = Peer().listen()
    game.click(*entry_point(4, 7))  # Multiplayer Client
    game.type("127.0.0.1")
    game.key("Return")
    peer.accept()
    return peer


def received_in_all(game, since, total, timeout=60):
    """Waits until the instance has read `total` bytes since the mark, whatever the pieces."""
    deadline = time.time() + timeout
    while True:
        got = sum(int(n) for n in re.findall(r"^receiving \[.*\] \((\d+)\)$",
                                             game.since(since), re.M))
        if got >= total:
            return got
        assert time.time() < deadline, "read %d of %d bytes" % (got, total)
        time.sleep(0.1)


def still_answers(game):
    """The frame loop goes on: a key is handled and the frame rate line changes."""
    mark = game.mark()
    game.key("f", "f")
    game.wait_for(r"fps\n[\s\S]*fps\n", since=mark, timeout=10)


@pytest.mark.parametrize("side", [hosting, joining], ids=["against a host", "against a client"])
def test_nothing_a_hostile_peer_sends_reaches_the_board(game, side):
    peer = side(game)
    try:
        time.sleep(0.5)
        before = game.board()
        for data, answer in BAD_TEXTS:
            mark = game.mark()
            peer.send(data)
            game.wait_for(answer + r"\n", since=mark)
        # A burst of many messages in one go: every receive of it is ignored.
        mark = game.mark()
        burst = b"5;2-6;2" * 1500
        peer.send(burst)
        assert received_in_all(game, mark, len(burst)) == len(burst)
        out = game.since(mark)
        assert out.count("receiving [") == out.count("message ignored: ") >= len(burst) // 200
        still_answers(game)
        # A move of the instance's own colour on the peer's turn, which the board refuses,
        # and one of the peer's colour while it is not its turn, which never reaches it.
        mark = game.mark()
        wrong = b"13;2-14;2" if side is hosting else b"5;2-6;2"
        if side is joining:
            peer.send(b"13;2-14;2")  # Black's pawn, sent by White on its turn
            game.wait_for(r"ist jedoch nicht an der Reihe\n", since=mark)
            assert game.board() == before
            mark = game.mark()
            peer.send(b"4;2-6;3")  # the peer's White knight, on its turn: applied
            game.wait_for(r"White: 2 4 - 3 6\n", since=mark)
            before = game.board()
            mark = game.mark()
        peer.send(wrong)
        game.wait_for(r"move not applied: it is not the peer's turn\n", since=mark)
        time.sleep(0.5)
        assert game.board() == before
        assert re.search(r"(White|Black): \d", game.since(mark)) is None

        # Going away in the middle of a text.
        mark = game.mark()
        peer.send(b"5;2-")
        time.sleep(0.3)
        peer.close()
        game.wait_for(r"disconnected\.\.\.\n", since=mark)
        game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))
        assert game.board() == before
        still_answers(game)
    finally:
        peer.close()


def test_a_move_made_before_the_network_game_is_never_sent(game):
    game.click(*entry_point(1, 7))  # Multiplayer Local: moves compose a text for nobody
    mark = game.mark()
    game.move_by_clicks((5, 2), (6, 2))
    game.wait_for(r"to send: 5;2-6;2\n", since=mark)
    game.key("Escape")
    game.click(*entry_point(6, 10))  # Multiplayer Server, in the running menu
    peer = Peer().connect()
    try:
        assert peer.received(timeout=1.5) == b""
        # Black, the peer, is to move; then White's answer by clicks is all that travels.
        mark = game.mark()
        peer.send(b"13;2-14;2")
        game.wait_for(r"Black: 2 13 - 2 14\n", since=mark)
        game.move_by_clicks((4, 2), (6, 3))
        game.wait_for(r"sending 4;2-6;3\n", since=mark)
        assert peer.received(timeout=1.5) == b"4;2-6;3"
    finally:
        peer.close()
