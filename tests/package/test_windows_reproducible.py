"""The Windows release depends only on the commit: built twice from the release's source
tarball, in two folders of different names (one with a space), a year and a day apart by the
clock the builds see (faketime), in time zones a day apart and under different umasks, the
zip, the installer and quorvel.exe come out the same, byte for byte."""
import os
import subprocess
import tarfile
import zipfile

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
# freeglut for Windows, as scripts/setup builds it beside the sources.
FREEGLUT = os.path.join(HERE, "..", "..", "build-freeglut", "install")

# Each build's own folder, clock, time zone and umask.
BUILDS = [
    ("first", {"TZ": "America/Adak"}, 0o022),
    ("second build", {"TZ": "Pacific/Kiritimati", "FAKETIME": "+398d"}, 0o002),
]
OUTPUTS = ["quorvel-1.0.0-windows-x64.zip", "quorvel-1.0.0-windows-x64-setup.exe"]


def build(tarball, folder, env_changes, umask):
    """The Windows release from the source tarball, built in `folder`, as scripts/package
    builds it: the native build's data and icon, the cross build, CPack. Returns the folder
    that holds the packages and the cross build."""
    folder.mkdir()
    with tarfile.open(tarball) as t:
        t.extractall(folder)
    source = next(folder.iterdir())
    env = dict(os.environ, **env_changes)
    env.pop("SOURCE_DATE_EPOCH", None)
    jobs = str(min(4, len(os.sched_getaffinity(0))))
    prefix = ["faketime", "-f", env.pop("FAKETIME")] if "FAKETIME" in env_changes else []

    def run(*args):
        done = subprocess.run(prefix + list(args), cwd=source, env=env, capture_output=True,
                              text=True, preexec_fn=lambda: os.umask(umask))
        assert done.returncode == 0, " ".join(args) + "\n" + done.stdout[-3000:] + \
            done.stderr[-3000:]
        return done

    run("cmake", "-S", ".", "-B", "build", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
        "-DBUILD_TESTING=OFF")
    run("cmake", "--build", "build", "-j", jobs, "--target", "data", "icons")
    run("cmake", "-S", ".", "-B", "build-windows", "--toolchain",
        "cmake/mingw-w64-x86_64.cmake", "-DCMAKE_BUILD_TYPE=Release",
        "-DQUORVEL_FREEGLUT_DIR=" + os.path.abspath(FREEGLUT))
    run("cmake", "--build", "build-windows", "-j", jobs)
    run("cpack", "--config", "build-windows/CPackConfig.cmake", "-B", "packages")
    return source


def zip_differences(a, b):
    """The members of two zips whose name, place, date, attributes or bytes differ."""
    with zipfile.ZipFile(a) as za, zipfile.ZipFile(b) as zb:
        ia, ib = za.infolist(), zb.infolist()
        if [i.filename for i in ia] != [i.filename for i in ib]:
            return ["the names or their order: %s / %s" % (
                [i.filename for i in ia][:8], [i.filename for i in ib][:8])]
        return [x.filename for x, y in zip(ia, ib)
                if (x.date_time, x.external_attr, x.extra, x.CRC, x.header_offset) !=
                (y.date_time, y.external_attr, y.extra, y.CRC, y.header_offset)]


@pytest.mark.skipif(not os.path.exists(os.path.join(FREEGLUT, "lib", "libglut.a")),
                    reason="no freeglut for Windows (scripts/setup builds it)")
def test_two_builds_at_other_times_and_places_give_the_same_bytes(package, tmp_path):
    tarball = package("quorvel-*.tar.gz")
    first, second = [build(tarball, tmp_path / name, env, umask)
                     for name, env, umask in BUILDS]
    for name in ["build-windows/quorvel.exe"] + ["packages/" + o for o in OUTPUTS]:
        a, b = (first / name).read_bytes(), (second / name).read_bytes()
        detail = zip_differences(first / name, second / name) if name.endswith(".zip") else ""
        assert a == b, "%s differs %s" % (name, detail)
