#!/usr/bin/env python3
"""Batch modes killed with SIGKILL at random moments, on small generated
projects: -shallowerDepth, -pelorun, -pelorun -doExperiments,
-addNewReadsFromPhdBall, -tarvex2PhdBall and -tarvex2Ace. -shallowerDepth,
-pelorun -doExperiments, -tarvex2PhdBall and -tarvex2Ace are also killed while
they name their outputs: SORVEL_TEST_NAMING_PAUSE_MS slows that step down, and
the kill is timed from the note a run leaves before it names anything (for
-pelorun -doExperiments also right when its first backup has its name, right
when the tagged ace file has, and right when its list has).

-pelorun -doExperiments never writes into the ace file: after a kill the ace
file is as before or wholly tagged, and pelorun.fof, named last, is there
only beside the tagged ace file with its backup and every list of the run:
it never names lists whose experiments are not in the ace file. The rerun
then gives what an undisturbed run gives (after a whole run, what an
undisturbed second run gives). The figures are printed for it at the end.

After each kill, every file the run left under a final name must be whole
(the same as the file of that name an undisturbed run writes, once the run
dates are taken out), no output may be empty, and a list file names only
files that are there. A rerun after the kill must then give the same files
as the undisturbed run and leave no temporary behind (the killed run's
included): for -shallowerDepth and -tarvex2Ace the same balls under the
same numbers (unless the killed run had saved its ace file), and no ball that
no ace file names.

usage: killBatchModes.py SORVEL MAKE_SAMPLE_PROJECT TRINDLE SIMULATE_READS SORVEL_HOME WORKDIR [KILLS [NAMING_KILLS]]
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
naming_kills = int(sys.argv[8]) if len(sys.argv) > 8 else 3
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
    return (name.startswith(".sorvelTmp.") or name.startswith(".sorvelNaming.") or name.startswith(".sorvelKept.")
            or name.startswith("addNewReads."))


def make_tarvex_input(path):
    """A mapper output file of pairs spread over chr1, made once."""
    if os.path.exists(path):
        return
    rng = random.Random(17)
    code = {b: chr(33 + 6 * i) for i, b in enumerate("ACGT")}
    lines = ["Settings: max used read length 100, seed 4", ".cref file: g.cref", "# Run date:time 261213:000000",
             ">chr1  COORDS:1-1000000", ">chr2  COORDS:1000001-1100000", "START_ALIGNMENTS 1"]
    for n in range(30000):
        pos = rng.randint(1, 999000)
        mate = pos + rng.randint(150, 400) if n % 7 else 0
        read1 = "".join(rng.choice("ACGT") for _ in range(100))
        read2 = "".join(rng.choice("ACGT") for _ in range(100))
        lines.append("p%d 0 1 100 %d %s %s 0 100 1 %d %s %s" % (
            n, pos, "".join(code[b] for b in read1), "I" * 100, mate, "".join(code[b] for b in read2), "5" * 100))
    lines.append("END_ALIGNMENTS")
    with open(path + ".part", "w") as out:
        out.write("\n".join(lines) + "\n")
    os.rename(path + ".part", path)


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


def make_window_ace(edit, phd, windows):
    """An ace file whose contigs are the windows (chr1_start_end), each of one read."""
    rng = random.Random(23)
    time_text = "Thu Jan  1 00:00:00 2026"
    lines = ["AS %d %d" % (len(windows), len(windows)), ""]
    for a, b in windows:
        name = "chr1_%d_%d" % (a, b)
        seq = "".join(rng.choices("ACGT", k=b - a + 1))
        read = name + "_ref"
        chunks = [seq[i:i + 50] for i in range(0, len(seq), 50)]
        lines += ["CO %s %d 1 1 U" % (name, len(seq))] + chunks + ["", "BQ"]
        lines += [" ".join(["40"] * min(50, len(seq) - i)) for i in range(0, len(seq), 50)] + [""]
        lines += ["AF %s U 1" % read, "BS 1 %d %s" % (len(seq), read), "", "RD %s %d 0 0" % (read, len(seq))]
        lines += chunks + ["", "QA 1 %d 1 %d" % (len(seq), len(seq)),
                           "DS CHROMAT_FILE: %s PHD_FILE: %s.phd.1 TIME: %s" % (read, read, time_text), ""]
        with open(os.path.join(phd, read + ".phd.1"), "w") as f:
            f.write("BEGIN_SEQUENCE %s\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: %s\nTIME: %s\n\nEND_COMMENT\n\n"
                    "BEGIN_DNA\n" % (read, read, time_text))
            f.write("".join("%s 40 %d\n" % (c.lower(), 10 * i + 5) for i, c in enumerate(seq)))
            f.write("END_DNA\n\nEND_SEQUENCE\n")
    with open(os.path.join(edit, "windows.ace"), "w") as f:
        f.write("\n".join(lines) + "\n")


def make_project(kind, directory):
    shutil.rmtree(directory, ignore_errors=True)
    if kind == "tarvex2Ace":
        edit, phd = os.path.join(directory, "edit_dir"), os.path.join(directory, "phd_dir")
        for d in (edit, phd, os.path.join(directory, "phdball_dir"), os.path.join(directory, "home")):
            os.makedirs(d)
        mapped = os.path.join(work, "lane7.out")
        make_tarvex_input(mapped)
        open(os.path.join(edit, "files.fof"), "w").write(mapped + "\n")
        windows = [(w * 120000 + 1, w * 120000 + 2500) for w in range(8)]
        open(os.path.join(edit, "windows.txt"), "w").write("".join("chr1 %d-%d\n" % w for w in windows))
        make_window_ace(edit, phd, windows)
        open(os.path.join(directory, "home", ".sorvelrc"), "w").write("")
        return
    if kind == "tarvex":
        edit = os.path.join(directory, "edit_dir")
        for d in (edit, os.path.join(directory, "phdball_dir"), os.path.join(directory, "home")):
            os.makedirs(d)
        mapped = os.path.join(work, "lane7.out")
        make_tarvex_input(mapped)
        # the same file four times: a run long enough to be killed midway
        open(os.path.join(edit, "files.fof"), "w").write((mapped + "\n") * 4)
        open(os.path.join(edit, "locs.txt"), "w").write(
            "".join("chr1 %d-%d\n" % (w * 120000 + 1, w * 120000 + 12000) for w in range(8)))
        open(os.path.join(directory, "home", ".sorvelrc"), "w").write("")
        return
    arguments = {"shallow": ["--reads", "1500", "--contigs", "2"],
                 "pelorun": ["--reads", "500", "--contigs", "3", "--library", "libA:2000:200"],
                 "pelorunExp": ["--reads", "500", "--contigs", "3", "--library", "libA:2000:200"],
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
    if kind == "tarvex2Ace":
        return [sorvel, "-tarvex2Ace", "files.fof", "-tarvexLocations", "windows.txt", "-ace", "windows.ace"]
    if kind == "tarvex":
        return [sorvel, "-tarvex2PhdBall", "files.fof", "-tarvexLocations", "locs.txt", "-phdBallFOF", "balls.fof"]
    if kind == "shallow":
        return [sorvel, "-shallowerDepth", "-ace", ace]
    if kind == "pelorun":
        return [sorvel, "-pelorun", "-ace", ace]
    if kind == "pelorunExp":
        return [sorvel, "-pelorun", "-ace", ace, "-doExperiments"]
    sim = os.path.join(directory, "sim")
    return [sorvel, "-addNewReadsFromPhdBall", "-readsList", os.path.join(sim, "readsList"), "-phdBall",
            os.path.join(sim, "reads.ball"), "-ace", ace]


def start(kind, directory, pause_ms=0):
    # SORVEL_HOME: a tree whose lib/screenLibs the primer screening reads
    env = dict(os.environ, HOME=os.path.join(directory, "home"), SORVEL_HOME=home)
    env.pop("SORVEL_PARAMETERS", None)
    env.pop("SORVEL_TEST_NAMING_PAUSE_MS", None)
    if pause_ms:
        env["SORVEL_TEST_NAMING_PAUSE_MS"] = str(pause_ms)
    return subprocess.Popen(command(kind, directory), cwd=os.path.join(directory, "edit_dir"), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def by_normal_name(files):
    result = {}
    for path, data in files.items():
        result.setdefault(normal_name(path), []).append(normal(data))
    return result


def wait_for_note(process, directory):
    """Whether the run began naming its outputs before it ended."""
    while process.poll() is None:
        if any(n.startswith(".sorvelNaming.") for n in os.listdir(directory)):
            return True
        time.sleep(0.002)
    return False


def identity(path):
    try:
        st = os.stat(path)
        return (st.st_dev, st.st_ino)
    except FileNotFoundError:
        return None


def wait_for_file(process, path, older=None):
    """Whether a file other than the older one (its identity, None when
    there was none) got the name before the run ended."""
    while process.poll() is None:
        now = identity(path)
        if now is not None and now != older:
            return True
        time.sleep(0.001)
    return False


def check_lists(kind, directory, files, label):
    """A list file names only whole files that are there."""
    for path, data in files.items():
        if os.path.basename(path) not in ("pelorun.fof", "auto.fof", "balls.fof", "tempPhdBall.fof"):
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


def listed_files(files):
    """The files of a -pelorun run, as its list names them, by ending (a
    rerun in the killed run's second takes the next base, "_2")."""
    names = files.get("edit_dir/pelorun.fof", b"").decode().split()
    base = names[0][:-len(".out")] if names else "?"
    return {os.path.basename(p)[len(base):]: normal(d.replace(base.encode(), b"BASE"))
            for p, d in files.items()
            if os.path.basename(p).startswith(base + ".") and not p.endswith(".out")}


ACE = "edit_dir/" + ace
BACKUPS = (ACE + ".back_orig", ACE + ".back")
# -pelorun -doExperiments: kills, inputs intact, partial files, reruns equal
figures = {}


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
    second = {}
    if kind == "pelorunExp":
        # an undisturbed second run, on the tagged ace file
        check(len(listed_files(reference)) >= 4 and b"pelorunExp" in reference.get(ACE, b""),
              "%s undisturbed: no experiments tagged" % kind)
        afterFirst = snapshot(reference_dir)
        process = start(kind, reference_dir)
        _, err = process.communicate()
        check(process.returncode == 0, "%s second run: status %d %s" % (kind, process.returncode, err[-600:]))
        second = outputs(reference_dir, afterFirst)
    # the balls the undisturbed run's ace file names
    reference_balls = sorted(set(re.findall(rb"\.\./phdball_dir/phd\.ball\.\d+", b"".join(
        d for p, d in reference.items() if re.search(r"\.ace\.\d+$", p)))))
    naming = {"shallow": ("phdball_dir", 40), "tarvex": ("edit_dir", 60),
              "tarvex2Ace": ("phdball_dir", 60), "pelorunExp": ("edit_dir", 60)}.get(kind)
    # -pelorun -doExperiments: fewer kills at random, since three of its
    # kills while naming are timed
    kind_kills = min(kills, 3) if kind == "pelorunExp" else kills
    timed_files = [ace + ".back_orig", ace, "pelorun.fof"] if kind == "pelorunExp" and naming_kills else []
    # one of them besides the naming kills asked for
    naming_count = (naming_kills + max(0, len(timed_files) - 2)) if naming else 0
    for n in range(kind_kills + naming_count):
        make_project(kind, directory)
        before = snapshot(directory)
        before_any = before
        timed = kind_kills <= n < kind_kills + len(timed_files)  # by a file, below
        if timed:
            named = timed_files[n - kind_kills]
            older = identity(os.path.join(directory, "edit_dir", named))
        if n < kind_kills:
            process = start(kind, directory)
            delay = rng.uniform(0.05, 0.95) * seconds
            time.sleep(delay)
            label = "kill %d after %.2f s of %.2f" % (n, delay, seconds)
        else:
            # while the outputs are named: each name after a pause, the
            # -shallowerDepth and -tarvex2Ace ace file after its balls
            process = start(kind, directory, naming[1])
            check(timed or wait_for_note(process, os.path.join(directory, naming[0])),
                  "%s kill %d: the run ended before it named its outputs" % (kind, n))
            names = max(1, len(reference_balls)) if kind == "shallow" else len(reference)
            delay = rng.uniform(0.0, (names + 1.5) * naming[1] / 1000.0)
            if kind == "tarvex2Ace" and n == kind_kills:
                # at once when the list has its name, before the ace file
                began = time.time()
                check(wait_for_file(process, os.path.join(directory, "edit_dir", "tempPhdBall.fof")),
                      "%s kill %d: the run ended before it named its list" % (kind, n))
                delay = time.time() - began
            elif timed:
                # at once when the first backup, the tagged ace file or the
                # list has its name
                began = time.time()
                check(wait_for_file(process, os.path.join(directory, "edit_dir", named), older),
                      "%s kill %d: the run ended before it named %s" % (kind, n, named))
                delay = time.time() - began
            else:
                time.sleep(delay)
            label = "kill %d while naming, %.2f s after the note" % (n, delay)
        process.send_signal(signal.SIGKILL)
        process.communicate()
        left = outputs(directory, before)
        failures_before = len(failures)
        check_whole(kind, directory, reference, left, label)
        if kind in figures or kind == "pelorunExp":
            figures.setdefault(kind, [0, 0, 0, 0])[2] += len(failures) - failures_before
        print("%s %s: left %d outputs under their names" % (kind, label, sum(
            1 for p in left if not is_log(os.path.basename(p)) and not is_temporary(os.path.basename(p)))))
        # the rerun gives what an undisturbed run gives, and cleans up
        afterKill = snapshot(directory)
        process = start(kind, directory)
        _, err = process.communicate()
        check(process.returncode == 0, "%s %s rerun: status %d %s" % (kind, label, process.returncode, err[-600:]))
        rerun = outputs(directory, afterKill)
        temporaries = sorted(p for p in snapshot(directory)
                             if is_temporary(os.path.basename(p)) or "/addNewReads." in "/" + p)
        check(not temporaries, "%s %s: temporaries after the rerun: %s" % (kind, label, temporaries))
        if kind in ("shallow", "tarvex2Ace"):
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
            # unless the killed run saved its ace file, the rerun's balls
            # have the undisturbed run's numbers
            if not any(re.search(r"\.ace\.\d+$", p) for p in left):
                check(sorted(n.encode() for n in named) == reference_balls,
                      "%s %s: the rerun named the balls %s" % (kind, label, named))
            # and every ball of the directory is named by an ace file
            aces = b"".join(d for p, d in snapshot(directory).items() if re.search(r"\.ace\.\d+$", p))
            for b in os.listdir(os.path.join(directory, "phdball_dir")):
                if b.startswith("phd.ball.") and ("phdball_dir/" + b) not in before_any:
                    check(("../phdball_dir/" + b).encode() in aces, "%s %s: no ace file names %s" % (kind, label, b))
            if kind == "tarvex2Ace":
                # the list and the ace file too: all the files since the
                # project was made are the undisturbed run's, unless the
                # killed run had saved its ace file (its ball stays then, and
                # the rerun's files are the undisturbed run's)
                final = outputs(directory, before)
                if any(re.search(r"\.ace\.\d+$", p) for p in left):
                    final = rerun
                got = {k: sorted(v) for k, v in by_normal_name(
                    {p: d for p, d in final.items() if not is_log(os.path.basename(p))}).items()}
                check(got == wanted, "%s %s: the rerun's files differ: %s" % (
                    kind, label, sorted(k for k in set(got) | set(wanted) if got.get(k) != wanted.get(k))))
        elif kind == "pelorunExp":
            # the ace file as before or wholly tagged; the list only beside
            # the tagged ace file, its backup and the run's lists: the run
            # was whole once its list had its name
            tagged = ACE in left
            landed = "edit_dir/pelorun.fof" in left
            whole_ace = normal(left[ACE]) == normal(reference[ACE]) if tagged else True
            beside = (not landed or (tagged and listed_files(left) == listed_files(reference)
                                     and left.get(BACKUPS[0]) == reference.get(BACKUPS[0])))
            intact = whole_ace and beside
            check(intact, "%s %s: the ace file %s (pelorun.fof %s; lists and backup beside it: %s)" % (
                kind, label, "is not the tagged one" if not whole_ace else "is tagged" if tagged else "is unchanged",
                "is there" if landed else "is not there", beside))
            # the rerun gives the undisturbed run's files: the first run's
            # after a run the next one undoes, the second run's after a whole
            # one
            want_files = second if landed else reference
            since = rerun if landed else outputs(directory, before)
            got = listed_files(rerun)
            same = (got == listed_files(want_files) and len(got) >= 4 and
                    normal(since.get(ACE, b"")) == normal(want_files[ACE]) and
                    all(normal(since.get(b, b"-")) == normal(want_files.get(b, b"-")) for b in BACKUPS))
            # and nothing of the killed run beside them but its log
            base = rerun.get("edit_dir/pelorun.fof", b"").decode().split()
            base = base[0][:-len(".out")] if base else "?"
            extra = sorted(p for p in since if not is_log(os.path.basename(p)) and p != ACE and p not in BACKUPS
                           and p != "edit_dir/pelorun.fof" and not os.path.basename(p).startswith(
                               os.path.basename(base) + "."))
            check(same and not extra, "%s %s: the rerun's files differ (%s) or others stay: %s" % (
                kind, label, sorted(k for k in set(got) | set(listed_files(want_files))
                                    if got.get(k) != listed_files(want_files).get(k)), extra))
            f = figures.setdefault(kind, [0, 0, 0, 0])
            f[0] += 1
            f[1] += 1 if intact else 0
            f[3] += 1 if same and not extra else 0
        elif kind == "pelorun":
            # the files of the rerun, as its list names them (a killed run's
            # log may stay beside them)
            got = listed_files(rerun)
            want = listed_files(reference)
            check(got == want and len(want) >= 4, "%s %s: the rerun's files differ: %s" % (
                kind, label, sorted(k for k in set(got) | set(want) if got.get(k) != want.get(k))))
        elif kind == "tarvex":
            # the files under their final names after the rerun, as the
            # undisturbed run left them
            final = {p: d for p, d in snapshot(directory).items() if p in reference}
            got = {k: sorted(v) for k, v in by_normal_name(final).items()}
            check(got == wanted and set(outputs(directory, before)) == set(reference),
                  "%s %s: the rerun's files differ: %s" % (kind, label, sorted(
                      set(outputs(directory, before)) ^ set(reference))))
        else:
            got = {k: sorted(v) for k, v in by_normal_name(
                {p: d for p, d in rerun.items() if not is_log(os.path.basename(p))}).items()}
            check(got == wanted, "%s %s: the rerun's files differ: %s" % (
                kind, label, sorted(k for k in set(got) | set(wanted) if got.get(k) != wanted.get(k))))
        shutil.rmtree(directory, ignore_errors=True)
    shutil.rmtree(reference_dir, ignore_errors=True)


# -fixContigEnds killed while its repair scripts run (kind "fixContigEnds",
# run on its own): the scripts and the assembler they run end with the run,
# the input is intact, no new version is left, and the next run removes the
# work folders the killed run left in TMPDIR and gives the undisturbed run's
# ace file.
def fix_contig_ends_processes():
    """pid -> (parent, start time, name, state) of every process."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            stat = open("/proc/%s/stat" % entry).read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), fields[19], stat[stat.index("(") + 1:stat.rindex(")")], fields[0])
    return table


def fix_contig_ends_helpers(pid):
    """The processes below pid: pid -> (start time, name)."""
    table = fix_contig_ends_processes()
    found, todo = {}, [pid]
    while todo:
        parent = todo.pop()
        for child, (ppid, started, name, _) in table.items():
            if ppid == parent and child not in found:
                found[child] = (started, name)
                todo.append(child)
    return found


def fix_contig_ends_alive(helpers):
    table = fix_contig_ends_processes()
    return {p: v for p, v in helpers.items() if p in table and table[p][1] == v[0] and table[p][3] != "Z"}


def run_fix_contig_ends(kill_count=2):
    kind = "fixContigEnds"
    if shutil.which("mira") is None:
        print("%s: skipped, MIRA (mira-assembler) is not installed" % kind)
        return
    directory = os.path.join(work, kind)
    edit = os.path.join(directory, "edit_dir")
    tmp = os.path.join(work, kind + "-tmp")
    script = os.path.join(home, "tools", "stand-ins", "drolvane", "drolvane.perl")

    def make():
        shutil.rmtree(directory, ignore_errors=True)
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(tmp)
        subprocess.run([maker, "--out", directory, "--no-chromats", "--reads", "600", "--contigs", "2",
                        "--read-length", "600", "--depth", "12", "--seed", "2"], check=True,
                       stdout=subprocess.DEVNULL)
        # the last 400 consensus bases of Contig1 of low quality: the reads
        # over them stick out of its high-quality segment
        lines, out, in_contig = open(os.path.join(edit, ace)).read().split("\n"), [], False
        i = 0
        while i < len(lines):
            line = lines[i]
            out.append(line)
            i += 1
            if line.startswith("CO "):
                in_contig = line.split()[1] == "Contig1"
            if in_contig and line == "BQ":
                quals = []
                while i < len(lines) and lines[i].strip():
                    quals += lines[i].split()
                    i += 1
                quals = quals[:-400] + ["5"] * min(400, len(quals))
                out += [" ".join(quals[j:j + 50]) for j in range(0, len(quals), 50)]
                in_contig = False
        open(os.path.join(edit, ace), "w").write("\n".join(out))
        os.makedirs(os.path.join(directory, "home"), exist_ok=True)
        open(os.path.join(directory, "home", ".sorvelrc"), "w").write(
            "sorvel.fullPathnameOfFixContigEndScript: %s\n" % script)
        open(os.path.join(edit, "noEnds.txt"), "w").write("")

    def start(ends=None):
        env = dict(os.environ, HOME=os.path.join(directory, "home"), SORVEL_HOME=home, TMPDIR=tmp)
        env.pop("SORVEL_PARAMETERS", None)
        return subprocess.Popen([sorvel, "-fixContigEnds", "-ace", ace] + (["-contigEndsFOF", ends] if ends else []),
                                cwd=edit, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def new_versions():
        return {n: normal(open(os.path.join(edit, n), "rb").read()) for n in os.listdir(edit)
                if re.match(r"sample\.fasta\.screen\.ace\.[2-9]$", n)}

    # the undisturbed run that repairs no end: the ace file every rerun gives
    make()
    process = start("noEnds.txt")
    _, err = process.communicate()
    check(process.returncode == 0, "%s undisturbed: status %d %s" % (kind, process.returncode, err[-600:]))
    reference = new_versions()
    check(len(reference) == 1 and not os.listdir(tmp), "%s undisturbed: new versions %s, in TMPDIR %s" % (
        kind, sorted(reference), os.listdir(tmp)))
    for n in range(kill_count):
        make()
        original = open(os.path.join(edit, ace), "rb").read()
        process = start()
        # until the assembler runs under a repair script
        helpers, began = {}, time.time()
        while process.poll() is None and time.time() - began < 120:
            helpers = fix_contig_ends_helpers(process.pid)
            if any(name.startswith("mira") for _, name in helpers.values()):
                break
            time.sleep(0.02)
        time.sleep(rng.uniform(0.0, 1.0) if n else 0.0)
        helpers.update(fix_contig_ends_helpers(process.pid))
        label = "kill %d with %d helpers (%s)" % (n, len(helpers), ",".join(sorted(set(
            v[1] for v in helpers.values()))))
        check(process.poll() is None and any(v[1].startswith("mira") for v in helpers.values()),
              "%s kill %d: the run ended before its assembler ran: %s" % (kind, n, process.stderr.read()[-600:]
                                                                       if process.poll() is not None else ""))
        process.send_signal(signal.SIGKILL)
        process.communicate()
        # the helpers end with the run
        alive, waited = fix_contig_ends_alive(helpers), time.time()
        while alive and time.time() - waited < 5:
            time.sleep(0.05)
            alive = fix_contig_ends_alive(helpers)
        check(not alive, "%s %s: helpers still running 5 s after: %s" % (kind, label, sorted(
            "%d %s" % (p, v[1]) for p, v in alive.items())))
        for p in alive:
            try:
                os.kill(p, signal.SIGKILL)
            except OSError:
                pass
        check(open(os.path.join(edit, ace), "rb").read() == original, "%s %s: the input ace file changed" % (kind, label))
        check(not new_versions(), "%s %s: left a new version %s" % (kind, label, sorted(new_versions())))
        left = sorted(os.listdir(tmp))
        # the next run removes the killed run's work folders
        process = start("noEnds.txt")
        _, err = process.communicate()
        check(process.returncode == 0, "%s %s rerun: status %d %s" % (kind, label, process.returncode, err[-600:]))
        check(new_versions() == reference, "%s %s rerun: the new version differs from the undisturbed run's" % (
            kind, label))
        check(not os.listdir(tmp), "%s %s: in TMPDIR after the rerun: %s" % (kind, label, sorted(os.listdir(tmp))))
        print("%s %s: %d alive after the kill; input intact; left in TMPDIR %s, after the rerun %s" % (
            kind, label, len(alive), left, sorted(os.listdir(tmp))))
    shutil.rmtree(directory, ignore_errors=True)
    shutil.rmtree(tmp, ignore_errors=True)


os.makedirs(work, exist_ok=True)
kinds = sys.argv[9].split(",") if len(sys.argv) > 9 else (
    "shallow", "pelorun", "pelorunExp", "addReads", "tarvex", "tarvex2Ace")
for kind in kinds:
    if kind == "fixContigEnds":
        run_fix_contig_ends()
    else:
        run_kind(kind)
for kind, (killed, intact, partial, equal) in figures.items():
    print("%s: %d kills, inputs intact after %d, %d partial files, reruns equal after %d" % (
        kind, killed, intact, partial, equal))
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
