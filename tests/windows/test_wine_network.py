"""The Windows build under Wine and the Linux build play one game over loopback, each way
round: moves made by clicks on one side are applied on the other, "Restart Game" on one side
resets both, and closing one side brings the other back to its main menu.

Every instance binds the game's port as it starts, and only one can listen on it. The Linux
build asks for address reuse; the Windows build does not (on Windows the option would let a
second listener in), but Wine asks Linux for it on every socket and keeps the one-socket rule
only among Windows programs. So under Wine both instances bind, in either order, and the port
goes to the first that listens. The host is started first all the same: that order lets it
bind also where the second bind fails, and the one that joins needs no port of its own."""
import os

from quorvel_e2e import MAIN_MENU, assert_menu, assert_text, entry_point, running_menu, \
    start_game
from test_network import START, host, join, menu_title, move_by_clicks, turn_line
from wine import start_windows


def play_two_moves(white, black):
    """White's pawn, then Black's pawn, each made by clicks and received by the other."""
    white.eventually(turn_line("white"))
    black.eventually(turn_line("white"))

    mw, mb = white.mark(), black.mark()
    move_by_clicks(white, (5, 2), (6, 2))
    white.wait_for(r"sending 5;2-6;2\n", since=mw)
    black.wait_for(r"receiving \[5;2-6;2\] \(7\)\nWhite: 2 5 - 2 6\n", since=mb)
    black.eventually(turn_line("black"))

    mw, mb = white.mark(), black.mark()
    move_by_clicks(black, (13, 2), (14, 2))
    black.wait_for(r"sending 13;2-14;2\n", since=mb)
    white.wait_for(r"receiving \[13;2-14;2\] \(9\)\nBlack: 2 13 - 2 14\n", since=mw)
    white.eventually(turn_line("white"))

    board = white.board()
    assert board == black.board()
    assert board[(6, 2)] == "01" and board[(14, 2)] == "11" and (5, 2) not in board


def restart(by, other):
    """"Restart Game" from the menu of `by`: both boards and both clocks start again."""
    mark = other.mark()
    by.key("Escape")
    by.eventually(menu_title)
    by.click(*entry_point(2, 10))
    other.wait_for(r"receiving \[reset\] \(5\)\n", since=mark)
    assert by.board() == other.board() == START
    for g in (by, other):
        g.eventually(lambda s: assert_text(s, "0h 00m 0", 0, 0))


def back_at_the_main_menu(game, mark):
    game.wait_for(r"disconnected\.\.\.\n", since=mark)
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))


def test_windows_hosts_and_linux_joins(program, exe, servers, started):
    # The host first (see above).
    windows = start_windows(exe, servers[0])
    started.append(windows)
    linux = start_game(program, servers[1], os.path.dirname(program))
    started.append(linux)

    host(windows)
    join(linux)
    play_two_moves(white=windows, black=linux)
    restart(by=linux, other=windows)

    mark = windows.mark()
    linux.stop()
    back_at_the_main_menu(windows, mark)


def test_linux_hosts_and_windows_joins(program, exe, servers, started):
    # The host first (see above).
    linux = start_game(program, servers[0], os.path.dirname(program))
    started.append(linux)
    windows = start_windows(exe, servers[1])
    started.append(windows)

    host(linux)
    join(windows)
    play_two_moves(white=linux, black=windows)
    restart(by=windows, other=linux)

    # The Windows side leaves through its menu: "Exit Game", then "Yes".
    mark = linux.mark()
    windows.key("Escape")
    windows.eventually(lambda s: assert_menu(s, "QUORVEL", running_menu(ai=False),
                                             highlighted=None))
    windows.click(*entry_point(9, 10))
    windows.eventually(lambda s: assert_menu(s, "You really want to quit??", ["No", "Yes"]))
    windows.click(*entry_point(1, 2))
    assert windows.wait_exit(30) == 0
    back_at_the_main_menu(linux, mark)
