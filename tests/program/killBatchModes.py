#!/usr/bin/env python3
"""Batch modes killed with SIGKILL at random moments, on small generated
projects: -shallowerDepth, -pelorun and -addNewReadsFromPhdBall.

After each kill, every file the run left under a final name must be whole
(the same as the file of that name an undisturbed run writes, once the run
dates are taken out), no output may be empty, and a list file names only
files that are there. A rerun after the kill must then give the same files
as the undisturbed run and leave no temporary behind (the killed run's
included).

usage: killBatchModes.py SORVEL MAKE_SAMPLE_PROJECT TRINDLE SIMULATE_READS SORVEL_HOME WORKDIR [KILLS]
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

sorvel, maker, trindle, simulate, home, work = sys.argv[1:7]
kills = int(sys.argv[7]) if len(sys.argv) > 7 else 4
rng = random.Random(int(os.environ.get("SORVEL_KILL_SEED", "63")))
failures = []
ace = "sample.fasta.screen.ace.1"


def check(condition, message):
    if not condition:
        failures.append(message)


# the dates and times a run writes into names and texts
DATES = [re.compile(rb"\d{6}[:.]\d{6}"), re.compile(rb"\d\d/\d\d/\d\d \d\d:\d\d:\d\d"),
         re.compile(rb"[A-Z][a-z][a-z] [A-Z][a-z][a-z] +\d+ \d\d:\d\d:\d\d \d{4}")]
# one ball differs from another only by its number
BALL = re.compile(rb"phd\.ball\.\d+")


def normal(data):
    for pattern in DATES:
        data = pattern.sub(b"D", data)
    return BALL.sub(b"phd.ball.#", data)


def normal_name(name):
    # a killed run may have saved its ace file before it was killed: the
    # rerun's is then the next version
    return re.sub(r"\.ace\.\d+$", ".ace.#", normal(name.encode()).decode())


def is_log(name):
    return name.endswith(".out") or name == "auto.fof"


def is_temporary(name):
    return name.startswith(".sorvelTmp.") or name.startswith("addNewReads.")


def snapshot(root):
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            files[os.path.relpath(path, root)] = open(path, "rb").read()
    return files


def outputs(root, before):
    """The files a run made or changed: relative path -> contents."""
    after = snapshot(root)
    return {p: d for p, d in after.items() if before.get(p) != d}


def make_project(kind, directory):
    shutil.rmtree(directory, ignore_errors=True)
    arguments = {"shallow": ["--reads", "1500", "--contigs", "2"],
                 "pelorun": ["--reads", "500", "--contigs", "3", "--library", "libA:2000:200"],
                 "addReads": ["--reads", "300", "--contigs", "2"]}[kind]
    subprocess.run([maker, "--out", directory, "--no-chromats"] + arguments, check=True,
                   stdout=subprocess.DEVNULL)
    os.makedirs(os.path.join(directory, "home"), exist_ok=True)
    settings = "sorvel.fullPathnameOfTrindle: %s\n" % trindle
    if kind == "shallow":
        settings += "sorvel.shallowerDepthTargetDepth: 5\nsorvel.maxNumberOfReadsPerPhdBall: 40\n"
    open(os.path.join(directory, "home", ".sorvelrc"), "w").write(settings)
    if kind == "addReads":
        subprocess.run([sys.executable, simulate, os.path.join(directory, "edit_dir", ace),
                        os.path.join(directory, "sim"), "--reads", "60", "--seed", "5"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def command(kind, directory):
    if kind == "shallow":
        return [sorvel, "-shallowerDepth", "-ace", ace]
    if kind == "pelorun":
        return [sorvel, "-pelorun", "-ace", ace]
    sim = os.path.join(directory, "sim")
    return [sorvel, "-addNewReadsFromPhdBall", "-readsList", os.path.join(sim, "readsList"), "-phdBall",
            os.path.join(sim, "reads.ball"), "-ace", ace]


def start(kind, directory):
    # SORVEL_HOME: a tree whose lib/screenLibs the primer screening reads
    env = dict(os.environ, HOME=os.path.join(directory, "home"), SORVEL_HOME=home)
    env.pop("SORVEL_PARAMETERS", None)
    return subprocess.Popen(command(kind, directory), cwd=os.path.join(directory, "edit_dir"), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def by_normal_name(files):
    result = {}
    for path, data in files.items():
        result.setdefault(normal_name(path), []).append(normal(data))
    return result


def check_lists(kind, directory, files, label):
    """A list file names only whole files that are there."""
    for path, data in files.items():
        if os.path.basename(path) not in ("pelorun.fof", "auto.fof"):
            continue
        for line in data.decode(errors="replace").splitlines():
            named = os.path.join(directory, "edit_dir", line.strip())
            check(os.path.isfile(named), "%s %s: %s names %s, which is not there" % (kind, label, path, line))


def check_whole(kind, directory, reference, left, label):
    wanted = by_normal_name({p: d for p, d in reference.items() if not is_log(os.path.basename(p))})
    for path, data in left.items():
        name = os.path.basename(path)
        if is_log(name):
            continue
        if is_temporary(name) or "/addNewReads." in "/" + path:
            continue  # a killed run's temporaries: the rerun must remove them
        key = normal_name(path)
        check(key in wanted, "%s %s: %s is no file an undisturbed run writes" % (kind, label, path))
        if key in wanted:
            check(normal(data) in wanted[key], "%s %s: %s is not whole (%d bytes)" % (kind, label, path, len(data)))
        check(len(data) > 0 or (key in wanted and b"" in wanted[key]), "%s %s: %s is empty" % (kind, label, path))
    check_lists(kind, directory, left, label)


def run_kind(kind):
    # every run in the same place, so that the paths written into the files
    # are the same
    reference_dir = directory = os.path.join(work, kind)
    make_project(kind, reference_dir)
    before = snapshot(reference_dir)
    began = time.time()
    process = start(kind, reference_dir)
    _, err = process.communicate()
    seconds = time.time() - began
    check(process.returncode == 0, "%s undisturbed: status %d %s" % (kind, process.returncode, err[-600:]))
    reference = outputs(reference_dir, before)
    check(not any(is_temporary(os.path.basename(p)) for p in reference), "%s undisturbed left temporaries: %s"
          % (kind, sorted(p for p in reference if is_temporary(os.path.basename(p)))))
    wanted = {k: sorted(v) for k, v in by_normal_name(
        {p: d for p, d in reference.items() if not is_log(os.path.basename(p))}).items()}
    for n in range(kills):
        make_project(kind, directory)
        before = snapshot(directory)
        process = start(kind, directory)
        delay = rng.uniform(0.05, 0.95) * seconds
        time.sleep(delay)
        process.send_signal(signal.SIGKILL)
        process.communicate()
        label = "kill %d after %.2f s of %.2f" % (n, delay, seconds)
        check_whole(kind, directory, reference, outputs(directory, before), label)
        # the rerun gives what an undisturbed run gives, and cleans up
        afterKill = snapshot(directory)
        process = start(kind, directory)
        _, err = process.communicate()
        check(process.returncode == 0, "%s %s rerun: status %d %s" % (kind, label, process.returncode, err[-600:]))
        rerun = outputs(directory, afterKill)
        temporaries = sorted(p for p in snapshot(directory)
                             if is_temporary(os.path.basename(p)) or "/addNewReads." in "/" + p)
        check(not temporaries, "%s %s: temporaries after the rerun: %s" % (kind, label, temporaries))
        if kind == "shallow":
            # the ace file and the balls it names: the killed run's balls may
            # have taken the first numbers, so the balls count as a set
            ace2 = [p for p in rerun if re.search(r"\.ace\.\d+$", p)]
            check(len(ace2) == 1, "%s %s: new ace files %s" % (kind, label, ace2))
            named = []
            for p in ace2:
                named = [l.strip() for l in rerun[p].decode(errors="replace").splitlines()
                         if l.strip().startswith("../phdball_dir/phd.ball.")]
                check(normal(rerun[p]) in wanted.get(normal_name(p), []), "%s %s: %s differs" % (kind, label, p))
            balls = sorted(normal(open(os.path.join(directory, "edit_dir", b), "rb").read()) for b in named
                           if os.path.isfile(os.path.join(directory, "edit_dir", b)))
            check(balls == wanted.get("phdball_dir/phd.ball.#", []), "%s %s: the balls named differ" % (kind, label))
        elif kind == "pelorun":
            # the files of the rerun, as its list names them (a killed run's
            # log may stay beside them)
            # (a rerun in the killed run's second takes the next base, "_2")
            def listed_files(files, root):
                names = files.get("edit_dir/pelorun.fof", b"").decode().split()
                base = names[0][:-len(".out")] if names else "?"
                return {os.path.basename(p)[len(base):]: normal(d.replace(base.encode(), b"BASE"))
                        for p, d in files.items()
                        if os.path.basename(p).startswith(base + ".") and not p.endswith(".out")}
            got = listed_files(rerun, directory)
            want = listed_files(reference, reference_dir)
            check(got == want and len(want) >= 4, "%s %s: the rerun's files differ: %s" % (
                kind, label, sorted(k for k in set(got) | set(want) if got.get(k) != want.get(k))))
        else:
            got = {k: sorted(v) for k, v in by_normal_name(
                {p: d for p, d in rerun.items() if not is_log(os.path.basename(p))}).items()}
            check(got == wanted, "%s %s: the rerun's files differ: %s" % (
                kind, label, sorted(k for k in set(got) | set(wanted) if got.get(k) != wanted.get(k))))
        shutil.rmtree(directory, ignore_errors=True)
    shutil.rmtree(reference_dir, ignore_errors=True)


os.makedirs(work, exist_ok=True)
for kind in ("shallow", "pelorun", "addReads"):
    run_kind(kind)
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
