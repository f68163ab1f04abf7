"""The four worlds: each is chosen from the menu, says so, and the screen shows its box of
pictures around the board, where the camera model says each picture must be."""
import os
import time

import pytest

from quorvel_e2e import choose_world, entry_point

# Index in the world menu, name, and the picture files of its faces (the x = -1 face is
# "left" here, named after its file in the Alps and the valley and swapped in the others).
WORLDS = [
    (0, "Somewhere in the Alps", "default",
     {"front": "sky-front", "left": "sky-right", "right": "sky-left"}),
    (1, "The Team", "team", {"front": "sky-front", "left": "sky-left", "right": "sky-right"}),
    (2, "Living Room", "livingRoom",
     {"front": "sky-front", "left": "sky-left", "right": "sky-right"}),
    (3, "The Dark Valey", "valley", {"front": "Front01", "left": "Right01", "right": "Left01"}),
]
# Points above the ring and below the clock lines, left and right of the middle, where the
# living room's smoke does not rise.
POINTS = [(x, y) for x in (30, 90, 150, 490, 550, 610) for y in (70, 100, 130)]


def agreement(game, shot, folder, files):
    """Share of the points whose colour is the colour of the picture at that place."""
    from quorvel_e2e import picture
    pictures = {}
    hits = 0
    for px, py in POINTS:
        face, s, t = game.camera.sky_texel(px, py)
        if face not in pictures:
            pictures[face] = picture(os.path.join("data", "worlds", folder, files[face] + ".tga"))
        pic = pictures[face]
        want = pic.pixel(min(pic.width - 1, s * pic.width), min(pic.height - 1, t * pic.height))
        got = shot.pixel(px, py)
        hits += all(abs(a - b) <= 30 for a, b in zip(got, want))
    return hits / len(POINTS)


@pytest.mark.parametrize("index,name,folder,files", WORLDS, ids=[w[2] for w in WORLDS])
def test_a_chosen_world_is_named_and_shown(game, index, name, folder, files):
    game.click(*entry_point(1, 7))  # Multiplayer Local, so the menu goes after the choice
    mark = choose_world(game, index)
    game.wait_for(r'Using world: "%s"\n' % name, since=mark)

    def shows_it(shot):
        own = agreement(game, shot, folder, files)
        assert own >= 0.8, own

    shot = game.eventually(shows_it)
    for _, other, other_folder, other_files in WORLDS:
        if other != name:
            assert agreement(game, shot, other_folder, other_files) < 0.5, other


# The camera that shows the living room's fires from the hearth up: level with the ring,
# drawn back as far as it goes, so the ring covers little of them.
SMOKE_VIEW = {"distance": 12, "rot_y": 90}
# The column the smoke rises in, from the hearth below the ring to the top of the wall.
SMOKE_COLUMN = [(x, y) for x in range(230, 470, 8) for y in range(45, 340, 8)]


def wall_showing(game, shot):
    """Share of the smoke column where the living room's wall shows as its picture is."""
    from quorvel_e2e import picture
    pictures = {}
    hits = 0
    for px, py in SMOKE_COLUMN:
        face, s, t = game.camera.sky_texel(px, py)
        name = {"front": "sky-front", "top": "sky-sky"}.get(face)
        if name is None:
            continue
        if face not in pictures:
            pictures[face] = picture(os.path.join("data", "worlds", "livingRoom", name + ".tga"))
        pic = pictures[face]
        want = pic.pixel(min(pic.width - 1, s * pic.width), min(pic.height - 1, t * pic.height))
        hits += all(abs(a - b) <= 30 for a, b in zip(shot.pixel(px, py), want))
    return hits / len(SMOKE_COLUMN)


def show_the_fires(game):
    """Shows the living room's fires in a game just started."""
    game.click(*entry_point(1, 7))  # Multiplayer Local
    mark = choose_world(game, 2)
    game.wait_for(r'Using world: "Living Room"\n', since=mark)
    game.zoom(SMOKE_VIEW["distance"])
    game.turn_camera(rot_y=SMOKE_VIEW["rot_y"])


def test_missing_smoke_sprite_is_named_and_its_smoke_shows_no_square(program, tmp_path):
    """Without one sprite file the game says which, once, and its fires rise in soft puffs
    of the other sprites: the wall behind them shows as much as in a game with every sprite,
    watched at the same time (the smoke grows and rises per frame, so the machine's load
    shapes it). Drawn without a picture a sprite was a solid square of its fire's colour,
    and the squares hid much of the column."""
    from quorvel_e2e import XServer, start_game, wait_for_free_port
    from test_startup import data_like_the_build
    sprite = "worlds/livingRoom/smoke01.tga"
    data_like_the_build(program, str(tmp_path), leave_out={sprite})
    wait_for_free_port()
    servers, games = [XServer(), XServer()], []
    try:
        # The second game cannot have the network port too, which only matters for hosting.
        for x, cwd in zip(servers, [os.path.dirname(program), str(tmp_path)]):
            games.append(start_game(program, x, cwd))
            show_the_fires(games[-1])
        shares = [[], []]
        for _ in range(30):
            for game, share in zip(games, shares):
                share.append(wall_showing(game, game.shot()))
            time.sleep(0.1)
        full, without = (sorted(share)[len(share) // 2] for share in shares)
        said = "File not found - data/%s\n" % sprite
        assert games[1].output().count(said) == 1, games[1].output()[-3000:]
        assert said not in games[0].output()
        # Measured: the medians of 30 shots lie within 0.02 of each other; with the squares
        # the column showed 0.15 to 0.25 less of the wall.
        assert without >= full - 0.07, (without, full)
    finally:
        for game in games:
            game.stop()
        for x in servers:
            x.stop()
