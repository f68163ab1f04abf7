"""Two real instances play one game over loopback: the host plays White, the client types
the host's address and plays Black; moves made by clicks travel both ways, "Restart Game"
resets both, and closing one tells the other that the connection is lost. Hosting and
joining that fail say why: an address that is not four numbers, a port another program
holds."""
import os
import re
import select
import socket
import time

from quorvel_e2e import MAIN_MENU, Peer, anchored, assert_menu, assert_text, entry_point, \
    entry_spacing, start_game, wait_for_free_port

WAITING = "Waiting for client... (press return to abort)"


def waiting_at():
    """Where the waiting message stands: its x, y and the spacing of its glyphs, which are
    drawn closer so that the whole message fits the window."""
    x, advance = entry_spacing(WAITING)
    return x, 218, advance
NETWORK_ERROR = "Network Error! (press return)"
# The board at the start as key O prints it: player and movement type on each square.
ARMY = {2: "00 03 02 01", 3: "00 04 05 01", 4: "00 04 06 01", 5: "00 02 03 01"}
START = {(x + 8 * p, y): str(p) + piece[1] for p in (0, 1) for y, row in ARMY.items()
         for x, piece in zip(range(2, 6), row.split())}


def menu_title(shot, title="QUORVEL", entries=10):
    rows = entries + 2
    assert_text(shot, title, (640 - len(title) * 16) // 2, (480 - rows * 22) // 2)


def turn_line(whose):
    text = "It's %s's turn now" % whose

    def check(shot):
        assert_text(shot, text, *anchored(text, "center-lower"))
    return check


def host(game):
    game.click(*entry_point(3, 7))  # Multiplayer Server
    # The title is wider than the window: centred, its first glyphs fall off the left.
    game.eventually(lambda s: assert_text(s, WAITING, *waiting_at()))


def join(game, address="127.0.0.1"):
    mark = game.mark()
    game.click(*entry_point(4, 7))  # Multiplayer Client
    game.eventually(lambda s: assert_text(s, "Server IP:", (640 - 15 * 16) // 2 - 5,
                                          (480 - 44) // 2 - 10))
    game.type(address)
    game.key("Return")
    game.wait_for(r"server client: '%s'\n" % re.escape(address), since=mark)
    return mark


def play_two_moves(white, black):
    """Once the client has joined: White's pawn, then Black's pawn, each made by clicks on
    one side and applied on the other."""
    # The host's waiting screen goes as the client arrives; both show the game.
    white.eventually(turn_line("white"))
    black.eventually(turn_line("white"))

    mw, mb = white.mark(), black.mark()
    white.move_by_clicks((5, 2), (6, 2))
    white.wait_for(r"sending 5;2-6;2\n", since=mw)
    black.wait_for(r"receiving \[5;2-6;2\] \(7\)\nWhite: 2 5 - 2 6\n", since=mb)
    black.eventually(turn_line("black"))

    mw, mb = white.mark(), black.mark()
    black.move_by_clicks((13, 2), (14, 2))
    black.wait_for(r"sending 13;2-14;2\n", since=mb)
    white.wait_for(r"receiving \[13;2-14;2\] \(9\)\nBlack: 2 13 - 2 14\n", since=mw)
    white.eventually(turn_line("white"))
    board = white.board()
    assert board == black.board()
    assert board[(6, 2)] == "01" and board[(14, 2)] == "11" and (5, 2) not in board


def restart(by, other):
    """The "Restart Game" of the menu of `by` resets both boards and both clocks."""
    mark = other.mark()
    by.key("Escape")
    by.eventually(menu_title)
    by.click(*entry_point(2, 10))
    other.wait_for(r"receiving \[reset\] \(5\)\n", since=mark)
    assert by.board() == other.board() == START
    for g in (by, other):
        g.eventually(lambda s: assert_text(s, "0h 00m 0", 0, 0))


def told_the_connection_is_lost(game, mark):
    """The other side has gone: the window says so, and the network game is over: past the
    message the main menu offers no game to resume, and Escape keeps it on screen."""
    game.wait_for(r"disconnected\.\.\.\n", since=mark)
    game.eventually(lambda s: assert_menu(s, NETWORK_ERROR, []))
    game.key("Return")
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))
    game.key("Escape")
    game.frames(5)
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))


def test_two_instances_play_restart_and_part(pair):
    white, black = pair
    host(white)
    join(black)
    play_two_moves(white, black)
    restart(by=black, other=white)

    # Closing one side tells the other.
    mark = white.mark()
    black.stop()
    told_the_connection_is_lost(white, mark)


def test_the_host_can_restart_too_and_the_client_may_close_first(pair):
    white, black = pair
    host(white)
    join(black)
    white.eventually(turn_line("white"))
    white.move_by_clicks((4, 2), (6, 3))  # the knight
    black.wait_for(r"White: 2 4 - 3 6\n")
    restart(by=white, other=black)
    mark = black.mark()
    white.stop()
    told_the_connection_is_lost(black, mark)


def test_joining_where_nobody_listens_fails_at_once(game):
    mark = join(game)
    game.wait_for(r"failed to connect to server on localhost!\n", since=mark, timeout=3)
    game.eventually(lambda s: assert_menu(s, NETWORK_ERROR, []), timeout=5)
    game.key("Return")  # back to the main menu, which stays while no game runs
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))


def test_escape_in_the_address_box_gives_up(game):
    mark = game.mark()
    game.click(*entry_point(4, 7))
    game.type("127.0")
    game.key("Escape")
    game.wait_for(r"server client: user aborted!\n", since=mark)
    assert "server client: '" not in game.since(mark)


def test_two_instances_cannot_both_host(pair):
    first, second = pair
    host(first)
    second.click(*entry_point(3, 7))
    second.eventually(lambda s: assert_menu(s, NETWORK_ERROR, []))


def test_the_address_box_takes_every_key_while_it_is_open(game):
    """Keys typed past the box's 15 characters, and Backspace in an empty box, go nowhere:
    none reaches the game behind it (f would toggle the frame rate, O print the board, a
    digit change the computer's level)."""
    mark = game.mark()
    game.click(*entry_point(4, 7))  # Multiplayer Client
    game.key("BackSpace")
    game.type("123456789012345" + "fO3" * 5)
    game.key("Return")
    game.wait_for(r"server client: '123456789012345'\n", since=mark)
    game.wait_for(r"failed to connect to server on localhost!\n", since=mark)
    out = game.since(mark)
    assert "fps" not in out and "__0__1" not in out, out


def test_short_and_odd_address_forms_fail_at_once_without_traffic(game):
    """Forms that other readers of addresses take for this machine ("0x7f.1" is 127.0.0.1,
    "0" this machine) reach nobody: a host listening here sees no connection, the line says
    why, and the menu shows its usual failure. The address in full then joins."""
    peer = Peer().listen()
    try:
        for text in ["0x7f.1", "0", "127.1", "2130706433", "127.0.0.1 x", "0177.0.0.1",
                     "127.000.000.001"]:
            mark = join(game, text)
            game.wait_for(r"joining failed: not an IPv4 address of four numbers 0 to 255 "
                          r"\(connecting to target failed\)\n"
                          r"failed to connect to server on localhost!\n", since=mark)
            game.eventually(lambda s: assert_menu(s, NETWORK_ERROR, []))
            assert select.select([peer._listener], [], [], 0.5)[0] == [], \
                "%r reached the host" % text
            game.key("Return")
            game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))
        mark = join(game)
        peer.accept()
        game.eventually(turn_line("white"))
        assert "failed" not in game.since(mark)
    finally:
        peer.close()


IN_USE = "port 7355 is in use by another program"


def other_program_listening(reuse):
    """Another program listening on the game's port on every address, as a plain server
    would (`reuse`: with the address-reuse option most servers set)."""
    deadline = time.monotonic() + 120
    while True:
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if reuse:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("0.0.0.0", 7355))
            s.listen(1)
            return s
        except OSError:
            s.close()
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def host_and_fail(game, step):
    mark = game.mark()
    game.click(*entry_point(3, 7))  # Multiplayer Server
    game.wait_for(r"hosting failed: %s \(%s\)\n" % (IN_USE, step), since=mark)
    game.eventually(lambda s: assert_menu(s, NETWORK_ERROR, []))
    game.key("Return")
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=None))


def test_hosting_on_a_port_another_program_listens_on_says_so(program, xserver):
    """Another program that listened on the port before the game started keeps the game from
    binding it; once it has gone, hosting works."""
    wait_for_free_port()
    other = other_program_listening(reuse=False)
    game = start_game(program, xserver, os.path.dirname(program))
    try:
        host_and_fail(game, "binding to socket failed")
        other.close()
        host(game)
        Peer().connect().close()
    finally:
        other.close()
        game.stop()


def test_hosting_after_another_program_took_the_port_says_so(game):
    """The game binds its port as it starts; a program that allows address reuse can still
    listen on it then (one that does not is refused), and the game's own listen fails."""
    plain = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        try:
            plain.bind(("0.0.0.0", 7355))
            raise AssertionError("a program without address reuse took the game's port")
        except OSError as e:
            assert e.errno == 98, e  # EADDRINUSE
    finally:
        plain.close()
    other = other_program_listening(reuse=True)
    try:
        host_and_fail(game, "listening for incoming connections failed")
    finally:
        other.close()
