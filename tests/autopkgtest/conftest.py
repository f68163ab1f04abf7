"""The package's own test run by autopkgtest against the packages in a folder. scripts/test
runs it in a stage of its own, not through CTest: making the test's root fetches packages
from the registry, which a test in a network namespace of its own cannot reach."""
import functools
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "package"))
from packages import one_package  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--packages", required=True, help="folder with the release packages")


@pytest.fixture(scope="session")
def package(request):
    """The one package in the folder whose name matches a pattern."""
    return functools.partial(one_package, request.config.getoption("--packages"))
