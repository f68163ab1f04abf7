"""A root file system of a test's own, in which packages are installed and removed without
touching what the machine has installed: the machine's root seen through an overlay, in a
mount namespace of its own, whose changes are kept in memory. It starts with what the
machine has (so a package's dependencies are there), and apt and dpkg in it keep their own
database and locks. Programs run in it with nsenter; its files are reached from outside
through /proc/PID/root of the process that holds it. Needs root."""
import os
import subprocess


class OwnRoot:
    def __init__(self, folder):
        self.folder = str(folder)
        os.makedirs(self.folder)
        # The holder: in a mount namespace of its own, mounts a memory file system on the
        # folder for the overlay's changes (any file system the machine's root is on can be
        # the lower layer then, even an overlay itself), the overlay, and the kernel's file
        # systems in it; it takes the overlay as its root and waits there. The namespace and
        # its mounts go with it.
        script = (
            'set -e; mount -t tmpfs -o mode=0755 quorvel-root "$1"; '
            'mkdir "$1/upper" "$1/work" "$1/root"; '
            'mount -t overlay overlay -o "lowerdir=/,upperdir=$1/upper,workdir=$1/work" '
            '"$1/root"; '
            'for d in proc sys dev dev/pts dev/shm; do mount --rbind "/$d" "$1/root/$d"; done; '
            'exec chroot "$1/root" sh -c "echo ready; exec sleep infinity"')
        self.holder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
             self.folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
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
        # What the root held was in memory, and went with its namespace.
        os.rmdir(self.folder)
