"""The package's own test run by autopkgtest against the packages in a folder. scripts/test
runs it in a stage of its own, not through CTest: making the test's root fetches packages
from the registry, which a test in a network namespace of its own cannot reach."""
import glob
import os

import pytest


def pytest_addoption(parser):
    parser.addoption("--packages", required=True, help="folder with the release packages")


@pytest.fixture(scope="session")
def package(request):
    """The one package in the folder whose name matches a pattern."""
    folder = os.path.abspath(request.config.getoption("--packages"))

    def find(pattern):
        found = glob.glob(os.path.join(folder, pattern))
        assert len(found) == 1, "%s in %s: %s" % (pattern, folder, found)
        return found[0]
    return find
