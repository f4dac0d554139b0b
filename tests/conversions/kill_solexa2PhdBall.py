#!/usr/bin/python3
"""-solexa2PhdBall killed (SIGKILL) at random times, then run again.

An undisturbed run on eight FASTQ files gives eight balls and their list.
Each killed run must leave behind only what is whole: balls equal to the
undisturbed run's under the same names, and a list that is either absent or
the undisturbed one, naming balls that are all there. A rerun in the same
place must succeed; when the killed run left no list, it gives exactly the
undisturbed run's balls and list (the same numbers), and no temporary file
stays in the ball directory. Some kills fall at random moments of the run,
the others while the run names its balls and list (slowed down for the test
by SORVEL_TEST_NAMING_PAUSE_MS, the kill timed from the note the run leaves
in the ball directory before it names anything).

usage: kill_solexa2PhdBall.py sorvel work-directory [kills [kills-while-naming]]
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def normalised(text):
    text = re.sub(r"TIME: [^\n]*", "TIME: T", text)
    return re.sub(r"solexa2PhdBall \d{6}:\d{6}", "solexa2PhdBall D", text)


def make_inputs(directory, files, reads):
    rng = random.Random(11)
    os.makedirs(directory)
    names = []
    for f in range(files):
        name = os.path.join(directory, "lane%d.fq" % f)
        with open(name, "w") as out:
            for r in range(reads):
                bases = "".join(rng.choice("ACGT") for _ in range(100))
                out.write("@r%d_%d\n%s\n+\n%s\n" % (f, r, bases, "I" * 100))
        names.append(name)
    return names


class tree:
    def __init__(self, root, inputs):
        shutil.rmtree(root, ignore_errors=True)
        self.root = root
        self.work = os.path.join(root, "work")
        self.balls = os.path.join(root, "phdball_dir")
        for d in (self.work, self.balls, os.path.join(root, "home")):
            os.makedirs(d)
        with open(os.path.join(self.work, "files.fof"), "w") as f:
            f.write("".join(n + "\n" for n in inputs))
        self.env = dict(os.environ, HOME=os.path.join(root, "home"), SORVEL_HOME=os.path.join(root, "home"))
        self.env.pop("SORVEL_PARAMETERS", None)

    def start(self, sorvel, pause_ms=0):
        env = dict(self.env, SORVEL_TEST_NAMING_PAUSE_MS=str(pause_ms)) if pause_ms else self.env
        return subprocess.Popen([sorvel, "-solexa2PhdBall", "files.fof", "-phdBallFOF", "balls.fof"], cwd=self.work,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def wait_for_note(self, process):
        """Whether the run began naming its outputs before it ended."""
        while process.poll() is None:
            if any(n.startswith(".sorvelNaming.") for n in os.listdir(self.balls)):
                return True
            time.sleep(0.002)
        return False

    def state(self):
        fof_path = os.path.join(self.work, "balls.fof")
        fof = open(fof_path).read() if os.path.exists(fof_path) else None
        balls = {n: normalised(open(os.path.join(self.balls, n)).read()) for n in os.listdir(self.balls)
                 if n.startswith("phd.ball.")}
        others = sorted(n for n in os.listdir(self.balls) if not n.startswith("phd.ball."))
        return fof, balls, others


def main():
    sorvel, root = sys.argv[1:3]
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    shutil.rmtree(root, ignore_errors=True)
    inputs = make_inputs(os.path.join(root, "inputs"), 8, 6000)

    undisturbed = tree(os.path.join(root, "undisturbed"), inputs)
    started = time.monotonic()
    p = undisturbed.start(sorvel)
    _, err = p.communicate()
    duration = time.monotonic() - started
    if p.returncode != 0:
        fail("the undisturbed run ended with %d: %s" % (p.returncode, err.decode()[-2000:]))
    want_fof, want_balls, others = undisturbed.state()
    if len(want_balls) != 8 or others or want_fof != "".join("../phdball_dir/phd.ball.%d\n" % n for n in range(1, 9)):
        fail("the undisturbed run wrote %s and %r" % (sorted(want_balls), want_fof))

    rng = random.Random(int(os.environ.get("SORVEL_KILL_SEED", "5")))
    naming_kills = int(sys.argv[4]) if len(sys.argv) > 4 else 6
    pause_ms = 60
    whole_before = 0
    for k in range(kills + naming_kills):
        t = tree(os.path.join(root, "killed"), inputs)
        if k < kills:
            p = t.start(sorvel)
            time.sleep(rng.uniform(0.0, 0.7 * duration))
        else:
            # nine names (eight balls and the list), each after a pause
            p = t.start(sorvel, pause_ms)
            if not t.wait_for_note(p):
                fail("kill %d: the run ended before it named its outputs" % k)
            time.sleep(rng.uniform(0.0, 9.5 * pause_ms / 1000.0))
        p.send_signal(signal.SIGKILL)
        p.communicate()
        fof, balls, others = t.state()
        for name, text in balls.items():
            if want_balls.get(name) != text:
                fail("kill %d left %s, which is not the whole ball" % (k, name))
        if fof is not None and (fof != want_fof or len(balls) != len(want_balls)):
            fail("kill %d left the list %r beside the balls %s" % (k, fof, sorted(balls)))
        if others:
            print("kill %d left the temporaries %s" % (k, others))
        if balls:
            whole_before += 1
        p = t.start(sorvel)
        _, err = p.communicate()
        if p.returncode != 0:
            fail("the run after kill %d ended with %d: %s" % (k, p.returncode, err.decode()[-2000:]))
        fof_after, balls_after, others_after = t.state()
        if others_after:
            fail("after the run that followed kill %d the ball directory holds %s" % (k, others_after))
        if fof is None and (fof_after != want_fof or balls_after != want_balls):
            fail("the run after kill %d wrote %s, not what an undisturbed run writes" % (k, sorted(balls_after)))
    print("OK: %d kills within %.2f s runs; %d of them after the run had named its balls" %
          (kills, duration, whole_before))


main()
