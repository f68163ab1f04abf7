"""A broken or hostile peer, scripted with a socket, against a hosting and against a joining
instance: nothing it sends but a move for its own colour (or "reset") reaches the board, each
receive holding junk gets one line saying why and lets nothing through, messages sent
together are each judged in turn, the frames go on, and its going away ends the game.
Strangers that connect to a waiting host and fail or send junk before any message are no
players: the host drops them and waits on."""
import os
import re
import signal
import socket
import struct
import time

import pytest

from quorvel_e2e import Peer, assert_text, entry_point, join_scripted_host
from test_network import (START, WAITING, host, join, told_the_connection_is_lost, turn_line,
                          waiting_at)

NOT_A_MOVE = r'message ignored: not a move or "reset"'
NOT_ITS_TURN = r"move not applied: it is not the peer's turn"
# What the peer sends (pieces sent apart, waiting for each to be read), and the line the
# instance answers the last one with. Junk anywhere in a receive discards all of it, the
# moves beside the junk and a move begun in the receive before too.
BAD_TEXTS = [
    ([b"hello"], NOT_A_MOVE),
    ([b"16;2-6;2"], r"message ignored: column outside the board"),
    ([b"5;2-6;9"], r"message ignored: row outside the board"),
    ([b"5;12-6;2"], r"message ignored: row outside the board"),
    ([b"-5;2-6;2"], NOT_A_MOVE),
    ([b"+5;2-6;2"], NOT_A_MOVE),
    ([b"5; 2-6;2"], NOT_A_MOVE),
    ([b"5;2-6;2 "], NOT_A_MOVE),
    ([b"5;2-6;2\x00"], r"message ignored: holds a NUL byte"),
    ([b"\x1b[2J\xff\xfe\x01"], NOT_A_MOVE),
    ([b"5;2-6;2x" * 20], NOT_A_MOVE),
    ([b"reset5;2-6;2?4;2-6;3"], NOT_A_MOVE),
    ([b"5;2-", b"?"], NOT_A_MOVE),
]


def hosting(game):
    """The instance hosts and plays White; the peer joins it and shows itself a player with
    a first message, a restart, which the host answers. (Junk before that would make it a
    stranger, which the host drops.)"""
    mark = game.mark()
    game.click(*entry_point(3, 7))  # Multiplayer Server
    peer = Peer().connect()
    peer.send(b"reset")
    game.wait_for(r"receiving \[reset\] \(5\)\n", since=mark)
    assert peer.received(timeout=1.5) == b"reset"
    return peer


def joining(game):
    """The peer hosts and plays White; the instance joins it."""
    peer = Peer().listen()
    join_scripted_host(game, peer)
    return peer


def received_in_all(game, since, total, timeout=60):
    """Waits until the instance has read `total` bytes since the mark, whatever the pieces."""
    deadline = time.monotonic() + timeout
    while True:
        got = sum(int(n) for n in re.findall(r"^receiving \[.*\] \((\d+)\)$",
                                             game.since(since), re.M))
        if got >= total:
            return got
        assert time.monotonic() < deadline, "read %d of %d bytes" % (got, total)
        time.sleep(0.1)


def still_answers(game):
    """The frame loop goes on: a key is handled and the frame rate line changes."""
    mark = game.mark()
    game.key("f", "f")
    game.wait_for(r"fps\n[\s\S]*fps\n", since=mark, timeout=10)


def send_and_wait(game, peer, pieces, answer):
    mark = game.mark()
    for piece in pieces[:-1]:
        read = game.mark()
        peer.send(piece)
        game.wait_for(r"receiving \[.*\] \(%d\)\n" % len(piece), since=read)
    peer.send(pieces[-1])
    return game.wait_for(answer + r"\n", since=mark)


@pytest.mark.parametrize("side", [hosting, joining], ids=["against a host", "against a client"])
def test_nothing_a_hostile_peer_sends_reaches_the_board(game, side):
    peer = side(game)
    try:
        time.sleep(0.5)
        before = game.board()
        assert before == START
        for pieces, answer in BAD_TEXTS:
            send_and_wait(game, peer, pieces, answer)
            assert re.search(r"(White|Black): \d", game.output()) is None

        # A burst of one move many times over, cut into receives of 200 bytes, mostly inside
        # a message: every one of them is read whole and judged. White is to move, so the
        # host refuses Black's peer a White move as not its turn, and a client's board
        # refuses White's peer a Black pawn as the wrong side's.
        mark = game.mark()
        if side is hosting:
            burst, judged = b"5;2-6;2" * 1500, NOT_ITS_TURN
        else:
            burst, judged = b"13;2-14;2" * 1500, r"ist jedoch nicht an der Reihe"
        peer.send(burst)
        assert received_in_all(game, mark, len(burst)) == len(burst)
        deadline = time.monotonic() + 60
        while len(re.findall(judged, game.since(mark))) < 1500:
            assert time.monotonic() < deadline, len(re.findall(judged, game.since(mark)))
            time.sleep(0.2)
        out = game.since(mark)
        assert len(re.findall(judged, out)) == 1500
        assert out.count("receiving [") >= len(burst) // 200
        assert "message ignored" not in out
        assert game.board() == before
        still_answers(game)

        # Messages sent together are each judged as they come: a second move of the same
        # colour is not the peer's turn any more, and a restart starts the game again.
        mark = game.mark()
        if side is joining:
            peer.send(b"5;2-6;25;2-6;2")  # White's pawn, then again
            game.wait_for(r"White: 2 5 - 2 6\n[\s\S]*%s\n" % NOT_ITS_TURN, since=mark)
            assert game.board() != before
            mark = game.mark()
            peer.send(b"reset" * 8)
            game.wait_for(r"receiving \[(reset){8}\] \(40\)\n", since=mark)
            game.frames(5)
            assert game.board() == START
            mark = game.mark()
            peer.send(b"4;2-6;3")  # the peer's White knight, on its turn: applied
            game.wait_for(r"White: 2 4 - 3 6\n", since=mark)
            before = game.board()
            mark = game.mark()
            peer.send(b"5;2-6;2")  # White again, on Black's turn
        else:
            peer.send(b"reset" * 8)
            game.wait_for(r"receiving \[(reset){8}\] \(40\)\n", since=mark)
            game.frames(5)
            assert game.board() == START
            mark = game.mark()
            peer.send(b"13;2-14;2")  # the peer's Black pawn, on White's turn
        game.wait_for(NOT_ITS_TURN + r"\n", since=mark)
        time.sleep(0.5)
        assert game.board() == before
        assert re.search(r"(White|Black): \d", game.since(mark)) is None

        # Going away in the middle of a text.
        mark = game.mark()
        peer.send(b"5;2-")
        time.sleep(0.3)
        peer.close()
        told_the_connection_is_lost(game, mark)
        assert game.board() == before
        still_answers(game)
    finally:
        peer.close()


def test_a_network_game_starts_from_the_opening_and_sends_nothing_older(game):
    """Moves made before hosting compose texts for nobody; the network game starts from the
    opening with the clocks at zero, and only its own moves travel."""
    game.click(*entry_point(1, 7))  # Multiplayer Local: moves compose a text for nobody
    mark = game.mark()
    game.move_by_clicks((5, 2), (6, 2))
    game.wait_for(r"to send: 5;2-6;2\n", since=mark)
    game.move_by_clicks((13, 2), (14, 2))
    game.wait_for(r"to send: 13;2-14;2\n", since=mark)
    assert game.board() != START
    game.key("Escape")
    game.click(*entry_point(6, 10))  # Multiplayer Server, in the running menu
    peer = Peer().connect()
    try:
        assert peer.received(timeout=1.5) == b""
        assert game.board() == START
        game.camera_at_new_game()
        # White, this side, is to move; its move by clicks is all that travels.
        mark = game.mark()
        game.move_by_clicks((4, 2), (6, 3))
        game.wait_for(r"sending 4;2-6;3\n", since=mark)
        assert peer.received(timeout=1.5) == b"4;2-6;3"
        peer.send(b"13;2-14;2")
        game.wait_for(r"Black: 2 13 - 2 14\n", since=mark)
    finally:
        peer.close()


def test_joining_from_a_running_game_starts_from_the_opening_too(game):
    game.click(*entry_point(1, 7))  # Multiplayer Local
    game.move_by_clicks((5, 2), (6, 2))
    game.move_by_clicks((13, 2), (14, 2))
    assert game.board() != START
    peer = Peer().listen()
    try:
        game.key("Escape")
        game.click(*entry_point(7, 10))  # Multiplayer Client, in the running menu
        game.type("127.0.0.1")
        game.key("Return")
        peer.accept()
        game.camera_at_new_game()
        assert game.board() == START
        assert peer.received(timeout=1.5) == b""
        mark = game.mark()
        peer.send(b"5;2-6;2")  # the peer's White pawn: the joiner's board agrees
        game.wait_for(r"White: 2 5 - 2 6\n", since=mark)
        game.move_by_clicks((13, 2), (14, 2))
        assert peer.received(timeout=1.5) == b"13;2-14;2"
    finally:
        peer.close()


def test_a_connection_lost_in_the_middle_of_a_receive_ends_the_game_where_it_failed(game):
    """The host sends a move and a restart and then resets the connection, all while the
    joiner is busy for a moment (held still here), so that one receive brings the bytes and
    the failure comes with the answer to the restart. The move came before the failure and is
    applied; the restart cannot be answered and starts no game: the board keeps the position
    the connection was lost in, and the loss is told once."""
    peer = joining(game)
    try:
        game.eventually(turn_line("white"))
        mark = game.mark()
        os.kill(game.proc.pid, signal.SIGSTOP)
        try:
            peer.send(b"5;2-6;2reset")
            _rst(peer.sock)
            peer.sock = None
        finally:
            os.kill(game.proc.pid, signal.SIGCONT)
        game.wait_for(r"receiving \[5;2-6;2reset\] \(12\)\nWhite: 2 5 - 2 6\n", since=mark)
        told_the_connection_is_lost(game, mark)
        out = game.since(mark)
        assert out.count("disconnected...") == 1, out
        moved = dict(START)
        moved[(6, 2)] = moved.pop((5, 2))
        assert game.board() == moved
    finally:
        peer.close()


def _fin(s):
    s.close()


def _rst(s):
    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    s.close()


def _junk_and_stay(s):
    s.sendall(b"GET / HTTP/1.0\r\n\r\n")


# What strangers do to a waiting host: a port scan closes at once or resets, a browser or
# another program sends what is no message and stays.
STRANGERS = [("closes at once", _fin), ("resets", _rst), ("sends junk and stays", _junk_and_stay)]


def test_strangers_neither_end_nor_take_the_hosts_waiting(pair):
    white, black = pair
    host(white)
    staying = []
    for what, act in STRANGERS:
        mark = white.mark()
        s = socket.create_connection(("127.0.0.1", 7355), timeout=5)
        act(s)
        staying.append(s)
        line = white.wait_for(r"not a player: .*\n", since=mark).group(0)
        assert "waiting for a client again" in line, (what, line)
        white.eventually(lambda shot: assert_text(shot, WAITING, *waiting_at()))
    assert "disconnected" not in white.output()

    # The real joiner gets the game, and with it the port: a third machine is refused at
    # once, and the game goes on.
    join(black)
    white.eventually(turn_line("white"))
    white.camera_at_new_game()
    mark = black.mark()
    white.move_by_clicks((5, 2), (6, 2))
    black.wait_for(r"White: 2 5 - 2 6\n", since=mark)
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection(("127.0.0.1", 7355), timeout=3).close()
    mark = white.mark()
    black.move_by_clicks((13, 2), (14, 2))
    white.wait_for(r"Black: 2 13 - 2 14\n", since=mark)
    assert white.board() == black.board()
    for s in staying:
        s.close()
