"""Fixtures of the release packages' tests: the folder that holds them, and a private X
server (with the Wine prefix of the build tree ready, for the Windows zip)."""
import functools
import os
import sys

import pytest

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))
from packages import one_package  # noqa: E402
from wine import started, wine_servers  # noqa: E402,F401


def pytest_addoption(parser):
    parser.addoption("--packages", required=True, help="folder with the release packages")
    parser.addoption("--wineprefix", required=True, help="the Wine prefix to use (made once)")


@pytest.fixture(scope="session")
def package(request):
    """The one package in the folder whose name matches a pattern."""
    return functools.partial(one_package, request.config.getoption("--packages"))


@pytest.fixture
def xserver(request):
    with wine_servers(os.path.abspath(request.config.getoption("--wineprefix")), 1) as xs:
        yield xs[0]
