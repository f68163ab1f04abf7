"""Fixtures of the icon's tests: the icon tool of the build, run from the build directory."""
import os

import pytest


def pytest_addoption(parser):
    parser.addoption("--icon-tool", required=True, help="path of the build's icon tool")


@pytest.fixture(scope="session")
def icon_tool(request):
    return os.path.abspath(request.config.getoption("--icon-tool"))
