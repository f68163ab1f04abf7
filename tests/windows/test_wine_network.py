"""The Windows build under Wine and the Linux build play one game over loopback, each way
round: moves made by clicks on one side are applied on the other, "Restart Game" on one side
resets both, and closing one side tells the other that the connection is lost.

Every instance binds the game's port as it starts, and only one can listen on it. The Linux
build asks for address reuse; the Windows build does not (on Windows the option would let a
second listener in), but Wine asks Linux for it on every socket and keeps the one-socket rule
only among Windows programs. So under Wine both instances bind, in either order, and the port
goes to the first that listens. The host is started first all the same: that order lets it
bind also where the second bind fails, and the one that joins needs no port of its own."""
import os
import time

import pytest

from quorvel_e2e import assert_menu, entry_point, running_menu, start_game
from relay import RELAY_ADDRESS, TO_HOST, TO_JOINER, Fault, Relay, namespace_problem
from test_network import host, join, play_two_moves, restart, told_the_connection_is_lost, \
    turn_line
from wine import start_windows


def play(program, exe, servers, started, windows_hosts):
    """Starts the host, then the other, and plays: two moves, then "Restart Game" from the
    client. Returns (windows, linux)."""
    def windows(x):
        return start_windows(exe, x)

    def linux(x):
        return start_game(program, x, os.path.dirname(program))

    order = (windows, linux) if windows_hosts else (linux, windows)
    for start, x in zip(order, servers):
        started.append(start(x))
    white, black = started
    host(white)
    join(black)
    play_two_moves(white, black)
    restart(by=black, other=white)
    return (white, black) if windows_hosts else (black, white)


def test_windows_hosts_and_linux_joins(program, exe, servers, started):
    windows, linux = play(program, exe, servers, started, windows_hosts=True)
    mark = windows.mark()
    linux.stop()
    told_the_connection_is_lost(windows, mark)


def test_linux_hosts_and_windows_joins(program, exe, servers, started):
    windows, linux = play(program, exe, servers, started, windows_hosts=False)
    # The Windows side leaves through its menu: "Exit Game", then "Yes".
    mark = linux.mark()
    windows.key("Escape")
    windows.eventually(lambda s: assert_menu(s, "QUORVEL", running_menu(ai=False),
                                             highlighted=None))
    windows.click(*entry_point(9, 10))
    windows.eventually(lambda s: assert_menu(s, "You really want to quit??", ["No", "Yes"]))
    windows.click(*entry_point(1, 2))
    assert windows.wait_exit(30) == 0
    told_the_connection_is_lost(linux, mark)


@pytest.fixture
def relay():
    problem = namespace_problem()
    if problem:
        pytest.skip(problem)
    r = Relay()
    yield r
    r.stop()


def windows_hosts_through_the_relay(program, exe, servers, started):
    """The Windows build hosts, the Linux build joins it through the relay; returns (windows,
    linux) once both show the game."""
    started.append(start_windows(exe, servers[0]))
    started.append(start_game(program, servers[1], os.path.dirname(program)))
    windows, linux = started
    host(windows)
    join(linux, RELAY_ADDRESS)
    for g in started:
        g.eventually(turn_line("white"))
    return windows, linux


def test_through_a_relay_that_splits_every_move_into_bytes(program, exe, servers, started, relay):
    """The Windows build reads a move that arrives a byte at a time as the Linux build does,
    and the Linux build the Windows build's."""
    windows, linux = windows_hosts_through_the_relay(program, exe, servers, started)
    relay.fault(TO_JOINER, Fault(split=0.2))
    relay.fault(TO_HOST, Fault(split=0.2))
    mark = linux.mark()
    windows.move_by_clicks((5, 2), (6, 2))
    linux.wait_for(r"White: 2 5 - 2 6\n", since=mark, timeout=60)
    assert linux.since(mark).count("receiving [") > 1
    mark = windows.mark()
    linux.move_by_clicks((13, 2), (14, 2))
    windows.wait_for(r"Black: 2 13 - 2 14\n", since=mark, timeout=60)
    assert windows.since(mark).count("receiving [") > 1
    assert windows.board() == linux.board()
    for g in started:
        g.eventually(turn_line("white"))


def test_a_line_cut_for_good_is_told_on_both_sides(program, exe, servers, started, relay):
    """The Windows build asks its system to give a silent connection up after about a minute
    (keepalive times, probe count and a retransmission limit). Wine passes the keepalive times
    on to Linux but refuses the probe count and the retransmission limit, so under Wine an
    idle line is given up after Linux's own count of probes (within a minute) and a move sent
    into a dead line only after Linux's retransmissions (a quarter of an hour): the idle case
    is what can be shown here."""
    windows, linux = windows_hosts_through_the_relay(program, exe, servers, started)
    # The joiner's move makes it the host's player, not a stranger the host would drop.
    mark = linux.mark()
    windows.move_by_clicks((5, 2), (6, 2))
    linux.wait_for(r"White: 2 5 - 2 6\n", since=mark, timeout=60)
    mark = windows.mark()
    linux.move_by_clicks((13, 2), (14, 2))
    windows.wait_for(r"Black: 2 13 - 2 14\n", since=mark, timeout=60)
    marks = windows.mark(), linux.mark()
    relay.cut_the_cable()
    cut = time.monotonic()
    for g, mark in zip(started, marks):
        g.wait_for(r"disconnected\.\.\.\n", since=mark, timeout=max(1, cut + 90 - time.monotonic()))
    for g, mark in zip(started, marks):
        told_the_connection_is_lost(g, mark)
