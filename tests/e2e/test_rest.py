"""A game at rest waits for the display's frame time between its frames instead of drawing
the same picture as fast as it can; for the player nothing else changes: the frame-rate line
shows the paced rate, the clocks run, a click or a key is answered at once, a move glides
to its square, and a network game hears the peer's move."""
import time

from quorvel_e2e import Peer, assert_text, entry_point, fail, join_scripted_host

# Frames of a game at rest come at most 60 times a second (the display's rate where the
# system tells it, which Xvfb does not); a rate far above shows frames drawn as fast as the
# machine can.
PACED = 70.0
AROUND = [(6, 2), (7, 2), (8, 2), (6, 3), (4, 2)]


def shown_rate(game):
    """The frame rate the program shows, as key f prints it (the second press turns the
    line back on)."""
    mark = game.mark()
    game.key("f")
    m = game.wait_for(r"([\d.]+) fps\n", since=mark, timeout=10)
    game.key("f")
    return float(m.group(1))


def rests(game, seconds=1.5):
    """Waits until the program shows a paced frame rate: the game has come to rest."""
    deadline = time.monotonic() + 30
    while True:
        time.sleep(seconds)
        rate = shown_rate(game)
        if rate <= PACED:
            return rate
        if time.monotonic() > deadline:
            fail("still %.1f frames per second after 30 s at rest" % rate)


def white_clock(shot):
    """The seconds White's clock shows, read from the clock line in the upper left."""
    for m in range(3):
        for s in range(60):
            try:
                assert_text(shot, "0h %02dm %02ds White (LOCAL)" % (m, s), 0, 0)
                return 60 * m + s
            except AssertionError:
                pass
    fail("no clock line of White under three minutes")


def colours(game, shot):
    return {sq: game.square_colour(shot, *sq) for sq in AROUND}


def start_local_game(game):
    game.click(*entry_point(1, 7))  # "Multiplayer Local"


def test_a_resting_game_answers_a_click_and_a_move_glides_to_its_square(game):
    start_local_game(game)
    game.view_from_above(5, 2)
    game.eventually(lambda shot: game.checker_agreement(shot) > 0.95 or fail("camera"))
    rests(game)

    game.click(*game.camera.piece(5, 2))
    want = {(6, 2): "green", (7, 2): "green", (8, 2): "plain", (6, 3): "plain",
            (4, 2): "plain"}
    game.eventually(lambda shot: colours(game, shot) == want or fail(colours(game, shot)))
    rests(game)

    mark = game.mark()
    game.click(*game.camera.square(7, 2))
    game.wait_for(r"White: 2 5 - 2 7\n", since=mark)
    # The pawn glides and the game comes to rest again, with the pawn drawn on its new
    # square: the checker shows everywhere else, (5, 2) included.
    rests(game)
    occupied = {(x, y) for x in list(range(2, 6)) + list(range(10, 14)) for y in range(2, 6)}
    occupied = (occupied - {(5, 2)}) | {(7, 2)}
    shot = game.shot()
    assert game.checker_agreement(shot, occupied) > 0.95
    assert "green" not in colours(game, shot).values()
    board = game.board()
    assert (5, 2) not in board and board[(7, 2)] == "01", board


def test_the_clocks_run_and_keys_work_while_the_game_rests(game):
    start_local_game(game)
    rests(game)
    first = white_clock(game.shot())
    time.sleep(3)
    later = white_clock(game.shot())
    assert later >= first + 2, (first, later)

    # Space at rest puts the camera back where a new game has it.
    game.view_from_above(5, 2)
    game.eventually(lambda shot: game.checker_agreement(shot) > 0.95 or fail("camera"))
    rests(game)
    game.key("space")
    game.camera_at_new_game()
    game.eventually(lambda shot: game.checker_agreement(shot) > 0.95 or fail("camera"))


def test_a_network_game_waiting_for_the_peer_hears_its_move(xserver, program):
    from conftest import start_game
    peer = Peer().listen()
    game = start_game(program, xserver)
    try:
        join_scripted_host(game, peer)
        rests(game)

        mark = game.mark()
        peer.send(b"5;2-6;2")
        game.wait_for(r"receiving \[5;2-6;2\] \(7\)\nWhite: 2 5 - 2 6\n", since=mark,
                      timeout=10)
        board = game.board()
        assert board[(6, 2)] == "01" and (5, 2) not in board, board
    finally:
        game.stop()
        peer.close()
