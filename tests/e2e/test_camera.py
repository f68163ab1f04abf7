"""Turning and zooming the camera by dragging, within its limits, turning the squares with
the wheel, and the space key that puts the camera back; each checked against where the
camera model puts the checker on screen."""
import pytest

from quorvel_e2e import HEIGHT, WIDTH, Camera, entry_point, fail


def shows(game, camera):
    """Waits until the screen shows the checker where `camera` puts it; returns the shot."""
    game.camera = camera
    return game.eventually(lambda shot: game.checker_agreement(shot) > 0.95
                           or fail(game.checker_agreement(shot)))


def raw_drag(game, dx, dy, button=1):
    game.drag(WIDTH // 2, HEIGHT // 2, dx, dy, button=button, steps=max(1, (abs(dx) + abs(dy)) // 20))


@pytest.mark.parametrize("what,button,dx,dy,camera", [
    ("turn left", 1, 180, 0, Camera(rot_x=270)),
    ("turn right and up", 1, -100, 30, Camera(rot_x=50, rot_y=130)),
    ("up past the top stops at 180", 1, 0, 400, Camera(rot_y=180)),
    ("down past the bottom stops at 45", 1, 0, -400, Camera(rot_y=45)),
    ("zoom in past 5.5", 3, 0, 400, Camera(distance=5.5)),
    ("zoom out past 12", 3, 0, -400, Camera(distance=12)),
], ids=lambda v: v if isinstance(v, str) else "")
def test_dragging_moves_the_camera_within_its_limits(game, what, button, dx, dy, camera):
    game.click(*entry_point(1, 7))  # Multiplayer Local
    shows(game, Camera())
    mark = game.mark()
    raw_drag(game, dx, dy, button)
    shows(game, camera)
    assert "hits" not in game.since(mark), "a drag never picks"
    # The old view is really gone, and the space key brings it back.
    game.camera = Camera()
    assert game.checker_agreement(game.shot()) < 0.9
    game.key("space")
    shows(game, Camera())


def test_the_wheel_turns_the_squares_and_their_marks(game):
    game.click(*entry_point(1, 7))
    # The pawn's band turned 20 degrees short of facing the eye; nine notches then turn it
    # 25 degrees past.
    game.view_from_above(5, 2)
    game.turn_squares(game.camera.inner - 20)
    shows(game, game.camera)
    game.click(*game.camera.piece(5, 2))
    marks = [(6, 2), (7, 2)]
    game.eventually(lambda shot: [game.square_colour(shot, *sq) for sq in marks] ==
                    ["green", "green"] or fail("not marked"))
    mark = game.mark()
    turned = Camera(rot_y=180, inner=(game.camera.inner + 45) % 360)
    game.turn_squares(turned.inner)  # nine notches, a band's width
    shot = shows(game, turned)
    assert [game.square_colour(shot, *sq) for sq in marks] == ["green", "green"]
    assert "hits" not in game.since(mark), "the wheel never picks"
