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

from quorvel_e2e import assert_menu, entry_point, running_menu, start_game
from test_network import host, join, play_two_moves, restart, told_the_connection_is_lost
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
