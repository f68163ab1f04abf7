"""However long one plays, clicking on the board costs no memory: each click draws the scene
once more in the GL's selection mode, and nothing of that pass may stay behind."""
from quorvel_e2e import aim_at_pawn, choose_world, click_pawn_and_square, entry_point

CLICKS = 200
# Growth allowed for the clicks, in kB: room for the noise of a shared machine (the driver's
# upload buffers and the C library's heap move in steps of a megabyte or so), yet a tenth of
# the half megabyte that every click once kept.
BOUND = 20 * 1024


def test_clicks_on_the_board_leave_the_resident_memory_where_it_was(game):
    game.click(*entry_point(1, 7))  # "Multiplayer Local"
    # The living room: besides the sky box, the ring and the pieces, its smoke too is drawn in
    # the selection pass of every click.
    mark = choose_world(game, 2)
    game.wait_for(r"Using world: \"Living Room\"", since=mark)
    aim = aim_at_pawn(game)
    click_pawn_and_square(game, aim, 40)  # the first picks set up what every pick reuses
    before = game.resident_memory()

    names = click_pawn_and_square(game, aim, CLICKS)

    grown = game.resident_memory() - before
    # Every click was picked as it always was: the pawn, then the square, in turn.
    assert names == [62, 196] * (CLICKS // 2), names
    assert grown < BOUND, "%d clicks grew the program by %.1f MB" % (CLICKS, grown / 1024)
