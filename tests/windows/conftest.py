"""Fixtures of the Windows build's tests: the Linux program, the Windows program under Wine
in a prefix kept in the build tree, and private X servers for both."""
import os
import sys

import pytest

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
from wine import started, wine_servers  # noqa: E402,F401


def pytest_addoption(parser):
    parser.addoption("--program", required=True, help="path of the Linux quorvel program")
    parser.addoption("--windows-program", required=True, help="path of quorvel.exe")
    parser.addoption("--wineprefix", required=True, help="the Wine prefix to use (made once)")


@pytest.fixture(scope="session")
def program(request):
    return os.path.abspath(request.config.getoption("--program"))


@pytest.fixture(scope="session")
def exe(request):
    return os.path.abspath(request.config.getoption("--windows-program"))


@pytest.fixture
def servers(request):
    """Two X servers, for a Linux and a Windows instance."""
    with wine_servers(os.path.abspath(request.config.getoption("--wineprefix")), 2) as xs:
        yield xs
