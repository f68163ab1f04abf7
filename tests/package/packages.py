"""The release packages in the folder scripts/package made, found by their names."""
import glob
import os


def one_package(folder, pattern):
    """The one package in the folder whose name matches a pattern."""
    found = glob.glob(os.path.join(os.path.abspath(folder), pattern))
    assert len(found) == 1, "%s in %s: %s" % (pattern, folder, found)
    return found[0]
