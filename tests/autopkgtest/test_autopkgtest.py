"""The package's own test (debian/tests, as Debian's CI runs it) against the packages just
built: Debian's autopkgtest installs them and runs the test in a root of its own, a minimal
Debian made afresh by mmdebstrap with what they and the test depend on, so nothing of the
machine's own installation changes. The test runs there with a network of its own (only
loopback), so the game's port is its own too, and the packages install without a registry.
Needs root (the root is entered with chroot) and Debian's package registry."""
import os
import re
import shlex
import shutil
import subprocess

import pytest

pytestmark = pytest.mark.skipif(os.geteuid() != 0, reason="entering a root with chroot needs root")

# What autopkgtest itself runs in the testbed: dpkg-dev's tools for the source tree, and
# apt-ftparchive for the repository it serves the packages under test from.
TESTBED_TOOLS = ["dpkg-dev", "apt-utils"]

# Inside the new namespaces: the loopback network up, and the root given the kernel's file
# systems (a /dev/shm and a /proc of its own), then autopkgtest.
ENTER = """set -e
root=$1; shift
ip link set lo up
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
mount --rbind /sys "$root/sys"
exec "$@"
"""


def suite():
    """The release of this machine, which the packages were built on."""
    with open("/etc/os-release") as f:
        return re.search(r"^VERSION_CODENAME=(\S+)$", f.read(), re.M).group(1)


def depends(deb):
    return subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True,
                          check=True).stdout.strip()


def depends_of_tests(control):
    """The packages that the tests of a debian/tests/control name beside the ones under test
    (@ or a package of this source)."""
    names = []
    for stanza in re.split(r"\n\s*\n", control.strip()):
        lines = [line for line in stanza.split("\n") if not line.startswith("#")]
        fields = re.findall(r"^Depends:(.*(?:\n[ \t].*)*)", "\n".join(lines), re.M)
        for field in fields:
            names += [d.strip() for d in " ".join(field.split()).split(",") if d.strip()]
    return [n for n in names if n != "@" and not re.match(r"quorvel\b", n)]


def test_installed_game_passes_its_own_test_in_a_root_of_its_own(package, tmp_path):
    debs = [package("quorvel_*_amd64.deb"), package("quorvel-data_*_all.deb")]
    source = tmp_path / "source"
    subprocess.run(["dpkg-source", "-x", package("quorvel_*.dsc"), str(source)], check=True,
                   capture_output=True)
    control = (source / "debian" / "tests" / "control").read_text()

    # What the packages under test need from the archive, without themselves.
    needs = [d.strip() for d in depends(debs[0]).split(",") if not
             re.match(r"quorvel", d.strip())]
    needs += depends_of_tests(control) + TESTBED_TOOLS
    root = tmp_path / "root"
    root.mkdir()
    try:
        satisfy = "chroot \"$1\" apt-get satisfy -y -q --no-install-recommends " + \
            shlex.quote(", ".join(needs))
        made = subprocess.run(["mmdebstrap", "--variant=apt", "--customize-hook=" + satisfy,
                               suite(), str(root)], capture_output=True, text=True, timeout=900)
        assert made.returncode == 0, made.stdout[-3000:] + made.stderr[-3000:]
        for pkg in ("quorvel", "quorvel-data"):
            assert not (root / "var/lib/dpkg/info" / (pkg + ".list")).exists(), pkg

        out = tmp_path / "autopkgtest"
        done = subprocess.run(
            ["unshare", "--mount", "--net", "--pid", "--fork", "--mount-proc",
             "--propagation", "private", "sh", "-c", ENTER, "enter", str(root),
             "autopkgtest", "--output-dir", str(out)] + debs + [str(source) + "/", "--",
                                                                "chroot", str(root)],
            capture_output=True, text=True, timeout=900)
        summary = (out / "summary").read_text() if (out / "summary").exists() else ""
        assert done.returncode == 0, summary + done.stdout[-4000:] + done.stderr[-4000:]
        assert summary.split() == ["menu-exit", "PASS"], summary
        log = (out / "menu-exit-stdout").read_text()
        assert log == "menu shown; Exit Game, Yes: status 0\n", log
    finally:
        shutil.rmtree(root, ignore_errors=True)
