"""The four worlds: each is chosen from the menu, says so, and the screen shows its box of
pictures around the board, where the camera model says each picture must be."""
import os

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
