"""The source of the release: quorvel-VERSION.tar.gz is the Debian source package's own
tarball, holding the commit's files under quorvel-VERSION/ and nothing of a build; unpacked
from the source package into a fresh folder and built there (configure, build, package), it
gives the very same binary packages, byte for byte, as scripts/package did, and runs the unit
tests that need no X server and no network on the way, without either."""
import filecmp
import hashlib
import os
import re
import subprocess
import tarfile

BINARIES = ["quorvel_*_amd64.deb", "quorvel-data_*_all.deb", "quorvel-dbgsym_*_amd64.deb"]


def test_source_tarball_is_the_source_packages(package):
    dsc = open(package("quorvel_*.dsc")).read()
    tarball = package("quorvel-*.tar.gz")
    version = re.search(r"^Version: (\S+)$", dsc, re.M).group(1)
    assert os.path.basename(tarball) == "quorvel-%s.tar.gz" % version
    with open(tarball, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    named = re.findall(r"^ ([0-9a-f]{64}) \d+ (\S+)$", dsc, re.M)
    assert named == [(digest, "quorvel_%s.tar.gz" % version)], named

    with tarfile.open(tarball) as t:
        names = t.getnames()
    top = "quorvel-%s/" % version
    assert all(n.startswith(top) or n == top[:-1] for n in names), names[:5]
    for path in ("CMakeLists.txt", "debian/rules", "src/main.cpp", "LICENSE"):
        assert top + path in names, path
    assert not [n for n in names if re.match(re.escape(top) + r"build", n)]


def test_source_package_builds_the_same_packages(package, tmp_path):
    tree = tmp_path / "quorvel"
    subprocess.run(["dpkg-source", "-x", package("quorvel_*.dsc"), str(tree)], check=True,
                   capture_output=True)
    # As on Debian's builders: no X server, and no network, not even loopback (where a
    # network namespace of its own can be had), for the unit tests that run at build time.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DEB_BUILD_OPTIONS")}
    alone = ["unshare", "--net"] if os.geteuid() == 0 else []
    done = subprocess.run(alone + ["dpkg-buildpackage", "-us", "-uc", "-b", "-j2"], cwd=tree,
                          env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    ran = re.search(r"^100% tests passed, 0 tests failed out of (\d+)$", done.stdout, re.M)
    assert ran and int(ran.group(1)) >= 100, done.stdout[-3000:]
    for pattern in BINARIES:
        first = package(pattern)
        again = tmp_path / os.path.basename(first)
        assert again.is_file(), sorted(os.listdir(tmp_path))
        assert filecmp.cmp(first, again, shallow=False), "%s differs" % pattern
