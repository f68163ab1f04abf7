"""A root file system of a test's own, in which packages are installed and removed without
touching what the machine has installed: the machine's root seen through an overlay whose
changes go to a folder of the test, in a mount namespace of its own. Programs run in it with
nsenter; its files are reached from outside through /proc/PID/root of the process that
holds it. It starts with what the machine has (so a package's dependencies are there), and
apt and dpkg in it keep their own database and locks. Needs root."""
import os
import shutil
import subprocess
import time


class OwnRoot:
    def __init__(self, folder):
        self.folder = str(folder)
        upper, work, merged = (os.path.join(self.folder, d) for d in ("upper", "work", "root"))
        for d in (upper, work, merged):
            os.makedirs(d)
        # The holder: mounts the overlay and the kernel's file systems in a mount namespace of
        # its own, takes the overlay as its root and waits there; the namespace and its
        # mounts go with it.
        script = (
            'set -e; mount -t overlay overlay -o "lowerdir=/,upperdir=$1,workdir=$2" "$3"; '
            'for d in proc sys dev dev/pts dev/shm; do mount --rbind "/$d" "$3/$d"; done; '
            'exec chroot "$3" sh -c "echo ready; exec sleep infinity"')
        self.holder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh", upper,
             work, merged], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.holder.stdout.readline()
        if line != "ready\n":
            self.holder.wait()
            raise RuntimeError("no root of its own: " + self.holder.stderr.read())

    def path(self, p):
        """Where the root's file p is seen from outside."""
        return "/proc/%d/root%s" % (self.holder.pid, p)

    def command(self, *args, cwd="/"):
        """The command line that runs args inside the root, in its folder cwd."""
        return ["nsenter", "--target", str(self.holder.pid), "--mount", "--root",
                "--wd=" + self.path(cwd), "--"] + list(args)

    def run(self, *args, cwd="/", env=None):
        return subprocess.run(self.command(*args, cwd=cwd), capture_output=True, text=True,
                              env=env)

    def close(self):
        self.holder.kill()
        self.holder.wait()
        # The overlay is unmounted once the namespace's last process has gone.
        for _ in range(100):
            try:
                shutil.rmtree(self.folder)
                return
            except OSError:
                time.sleep(0.1)
        shutil.rmtree(self.folder)
