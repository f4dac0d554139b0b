#!/usr/bin/env python3
"""scripts/test hands ctest the test times of tests/schedule/ (ctest starts
the longest first), and on a small machine the sanitizer run takes the tests
those times call shortest and takes every test they do not know: a schedule
that lost its lines makes a whole run far longer without a word. Each of the
two must know nearly every test of the build.

usage: scheduleKnowsTests.py BUILD_DIR SCHEDULE...
"""
import subprocess
import sys


def main():
    build, schedules = sys.argv[1], sys.argv[2:]
    listing = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True, check=True).stdout
    # a parameterised test's name goes on with "  # GetParam() = ...", which
    # the schedule leaves out
    tests = {line.split(": ", 1)[1].split("  # GetParam()")[0].strip() for line in listing.splitlines()
             if line.strip().startswith("Test") and ": " in line}
    if not tests:
        print("ctest lists no tests in %s" % build)
        return 1
    status = 0
    for path in schedules:
        known = set()
        for line in open(path):
            if line.startswith("---"):
                break
            parts = line.rstrip("\n").rsplit(" ", 2)
            if len(parts) == 3:
                known.add(parts[0])
        unknown = sorted(tests - known)
        print("%s: %d of the %d tests known" % (path, len(tests) - len(unknown), len(tests)))
        if unknown:
            print("  unknown: %s%s" % (", ".join(unknown[:10]), ", ..." if len(unknown) > 10 else ""))
        # a new test may come without its time; a twentieth of them may not
        if len(unknown) * 20 > len(tests):
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
