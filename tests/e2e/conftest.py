"""Fixtures of the end-to-end tests: a private X server, and the real program running in
it from the build directory, where the build has generated data/."""
import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))
import quorvel_e2e  # noqa: E402
from quorvel_e2e import Game, XServer, wait_for_free_port  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--program", required=True, help="path of the quorvel program")
    parser.addoption("--wallclock-shift", help="path of the library that moves the time of "
                     "day a program reads (tests/e2e/wallclock_shift.c); by default the "
                     "build's, beside the program")
    parser.addoption("--shard", default=None, metavar="K/N",
                     help="run only the Kth of every N tests of the file (K from 1), so that "
                     "a file of long waits runs as N tests at once")


def pytest_collection_modifyitems(config, items):
    shard = config.getoption("--shard")
    if not shard:
        return
    k, n = (int(v) for v in shard.split("/"))
    kept = items[k - 1::n]
    config.hook.pytest_deselected(items=[i for i in items if i not in kept])
    items[:] = kept


@pytest.fixture(scope="session")
def program(request):
    return os.path.abspath(request.config.getoption("--program"))


@pytest.fixture(scope="session")
def wallclock_shift(request):
    path = request.config.getoption("--wallclock-shift")
    if not path:
        # Where the build puts it, beside the program.
        program = os.path.abspath(request.config.getoption("--program"))
        path = os.path.join(os.path.dirname(program), "tests", "libwallclock_shift.so")
    if not os.path.exists(path):
        pytest.fail("no library to move the time of day with at %s" % path)
    return os.path.abspath(path)


@pytest.fixture
def xserver():
    x = XServer()
    yield x
    x.stop()


def start_game(program, xserver, cwd=None):
    return quorvel_e2e.start_game(program, xserver, cwd or os.path.dirname(program))


@pytest.fixture
def game(program, xserver):
    wait_for_free_port()
    g = start_game(program, xserver)
    yield g
    g.stop()


@pytest.fixture
def launch(program, xserver):
    """Starts the program in a given directory without waiting for its window (it may end
    at once); every instance is stopped at the end."""
    started = []

    def start(cwd):
        g = Game(program, xserver, cwd)
        started.append(g)
        return g

    yield start
    for g in started:
        g.stop()


@pytest.fixture
def pair(program):
    """Two instances, each in an X server of its own: the one to host and the one to join."""
    wait_for_free_port()
    servers = [XServer(), XServer()]
    games = []
    try:
        for x in servers:
            games.append(start_game(program, x))
        yield games
    finally:
        for g in games:
            g.stop()
        for x in servers:
            x.stop()
