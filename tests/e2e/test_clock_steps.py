"""The time of day set back or forward while the game runs (an NTP step, a change by hand, a
laptop resumed) changes nothing the player sees: a game at rest goes on drawing, its clocks
go on counting from where they were, a host takes a joiner at once, and a network game hears
its peer. The game reads the time of day through a preloaded library that moves it by the
seconds a test writes into a file (wallclock_shift.c); nothing else about the machine
changes."""
import os
import struct
import time

import pytest

from quorvel_e2e import Peer, entry_point, join_scripted_host, start_game, wait_for_free_port
from test_rest import rests, shown_rate, start_local_game, white_clock

# Far more than the few seconds a busy machine needs to answer: a game held still until its
# time of day catches up would need the whole step.
PROMPT = 15


class WallClock:
    """The shift of the game's time of day, in seconds."""

    def __init__(self, path):
        self.path = path
        self.set(0.0)

    def set(self, seconds):
        with open(self.path, "wb") as f:
            f.write(struct.pack("d", seconds))

    def env(self, library):
        return {"LD_PRELOAD": library, "QUORVEL_TEST_CLOCK_SHIFT": str(self.path)}


@pytest.fixture
def clock(tmp_path):
    return WallClock(tmp_path / "shift")


@pytest.fixture
def shifted_game(program, xserver, wallclock_shift, clock):
    """The game in its build directory, reading its time of day through the shift."""
    wait_for_free_port()
    g = start_game(program, xserver, os.path.dirname(program), env=clock.env(wallclock_shift))
    yield g
    g.stop()


def step_through(clock, steps):
    """Sets the time of day by each step in turn, a second apart."""
    total = 0
    for step in steps:
        total += step
        clock.set(total)
        time.sleep(1)


def ids(steps):
    return "_".join("%+d" % x for x in steps)


# Back a little (a correction), back an hour, forward an hour, and forward and back again (a
# clock that was wrong for a while): a wait timed by the time of day before the last step
# would last as long as the step.
STEPS = [[-30], [-3600], [3600], [3600, -3600]]


@pytest.mark.parametrize("steps", STEPS, ids=ids)
def test_a_game_at_rest_draws_and_counts_on_when_the_time_of_day_is_set(shifted_game, clock,
                                                                        steps):
    game = shifted_game
    start_local_game(game)
    rests(game)
    before = white_clock(game.shot())
    started = time.monotonic()
    step_through(clock, steps)
    # No event reaches the game meanwhile: the clock line must change by frames that the
    # game runs by itself, and count the real seconds.
    time.sleep(2)
    after = white_clock(game.shot())
    elapsed = time.monotonic() - started
    assert before + 2 <= after <= before + elapsed + 2, (before, after, elapsed)
    # The frame rate it shows is still the paced one, measured in real time.
    assert 10 <= rests(game) <= 70


@pytest.mark.parametrize("steps", [[-30], [3600, -3600]], ids=ids)
def test_a_host_takes_its_joiner_at_once_after_the_time_of_day_is_set(shifted_game, clock,
                                                                      steps):
    game = shifted_game
    game.click(*entry_point(3, 7))  # "Multiplayer Server"
    # Return takes the waiting message away; the game goes on listening.
    game.key("Return")
    rests(game)
    step_through(clock, steps)
    mark = game.mark()
    peer = Peer().connect()
    try:
        joined = time.monotonic()
        game.wait_for(r"Loading white models\.\.\.\n", since=mark, timeout=PROMPT)
        assert time.monotonic() - joined < PROMPT
        # White moves; the joiner hears of it.
        game.move_by_clicks((5, 2), (6, 2))
        assert b"5;2-6;2" in peer.received(timeout=PROMPT)
    finally:
        peer.close()


@pytest.mark.parametrize("steps", [[3600], [3600, -3600]], ids=ids)
def test_a_network_game_hears_its_peer_after_the_time_of_day_is_set(shifted_game, clock,
                                                                    steps):
    game = shifted_game
    peer = Peer().listen()
    try:
        join_scripted_host(game, peer)
        rests(game)
        step_through(clock, steps)
        mark = game.mark()
        peer.send(b"5;2-6;2")
        game.wait_for(r"receiving \[5;2-6;2\] \(7\)\nWhite: 2 5 - 2 6\n", since=mark,
                      timeout=PROMPT)
        assert 10 <= shown_rate(game) <= 70
    finally:
        peer.close()
