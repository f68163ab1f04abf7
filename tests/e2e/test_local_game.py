"""Two players at one machine: selecting pieces shows where they can go, in green for the
side to move and in red for the other; a second click moves; a refused move changes
nothing."""
from quorvel_e2e import entry_point, fail


def start_local_game(game):
    game.click(*entry_point(1, 7))  # "Multiplayer Local"


def seen_from_above(game, x, y):
    """Turns the view so that square (x, y) faces the eye, and waits for the frame."""
    game.view_from_above(x, y)
    game.eventually(lambda shot: game.checker_agreement(shot) > 0.95 or fail("camera"))


def colours(game, shot, squares):
    return {sq: game.square_colour(shot, *sq) for sq in squares}


def test_a_pawn_shows_its_reach_in_green_and_a_second_click_moves_it(game):
    start_local_game(game)
    seen_from_above(game, 5, 2)
    around = [(6, 2), (7, 2), (8, 2), (6, 3), (4, 2)]
    before = colours(game, game.shot(), around)
    assert set(before.values()) == {"plain"}, before

    game.click(*game.camera.piece(5, 2))
    want = {(6, 2): "green", (7, 2): "green", (8, 2): "plain", (6, 3): "plain",
            (4, 2): "plain"}
    game.eventually(lambda shot: colours(game, shot, around) == want
                    or fail(colours(game, shot, around)))

    mark = game.mark()
    game.click(*game.camera.square(7, 2))
    game.wait_for(r"White: 2 5 - 2 7\n", since=mark)
    game.wait_for(r"to send: 5;2-7;2\n", since=mark)
    board = game.board()
    assert (5, 2) not in board and board[(7, 2)] == "01", board
    # The marks are gone; the pawn glides to its square.
    game.eventually(lambda shot: "green" not in colours(game, shot, around).values()
                    or fail("marks left"))


def test_an_opponents_piece_shows_its_reach_in_red_and_cannot_be_moved(game):
    start_local_game(game)
    seen_from_above(game, 13, 2)
    game.click(*game.camera.piece(13, 2))
    around = [(14, 2), (15, 2), (0, 2), (14, 3)]
    want = {(14, 2): "red", (15, 2): "red", (0, 2): "plain", (14, 3): "plain"}
    game.eventually(lambda shot: colours(game, shot, around) == want
                    or fail(colours(game, shot, around)))
    before = game.board()
    mark = game.mark()
    game.click(*game.camera.square(14, 2))
    game.wait_for(r"ist jedoch nicht an der Reihe\n", since=mark)
    assert game.board() == before


def test_a_refused_move_leaves_the_board_as_it_was(game):
    start_local_game(game)
    seen_from_above(game, 5, 2)
    before = game.board()
    game.click(*game.camera.piece(5, 2))
    mark = game.mark()
    game.click(*game.camera.square(6, 3))
    game.wait_for(r"darf jedoch nicht nach x: 6 y: 3\n", since=mark)
    game.wait_for(r"to send: 5;2-6;3\n", since=mark)
    assert game.board() == before
    # Still White's turn: the pawn can still go where it could.
    game.click(*game.camera.piece(5, 2))
    mark = game.mark()
    game.click(*game.camera.square(6, 2))
    game.wait_for(r"White: 2 5 - 2 6\n", since=mark)
