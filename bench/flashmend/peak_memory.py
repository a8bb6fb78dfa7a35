#!/usr/bin/python3
"""Measures flashmend's resident peak and time on generated compressed movies: one that packs
about a thousand to one (1 GiB inflated from about 1 MiB), one of scripts. The peak must stay
within the inflated movie plus the output plus a small constant; it is printed beside them.

usage: peak_memory.py <flashmend> <flashmend_moviegen> [folder]
"""

import os
import subprocess
import sys
import tempfile
import time

SLACK_MIB = 64
MOVIES = (("sparse", 1024), ("scripts", 168))


def run_measured(command):
    """Runs the command; returns its exit code, wall time and resident peak in bytes."""
    start = time.monotonic()
    child = subprocess.Popen(command)
    _, status, usage = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status), time.monotonic() - start, usage.ru_maxrss * 1024


def main():
    flashmend, generator = sys.argv[1:3]
    folder = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="flashmend_peak_")
    failures = 0
    for kind, mebibytes in MOVIES:
        movie = os.path.join(folder, "%s%d.dat" % (kind, mebibytes))
        made = subprocess.run([generator, kind, str(mebibytes), movie], check=True,
                              capture_output=True, text=True)
        inflated, packed = (int(word) for word in made.stdout.split())
        code, seconds, peak = run_measured([flashmend, movie])
        output = os.path.getsize(movie[:-3] + "swf") if code == 0 else 0
        bound = inflated + output + (SLACK_MIB << 20)
        verdict = "within" if code == 0 and peak <= bound else "OVER"
        failures += verdict != "within"
        print("%-8s file %7.1f MiB, movie %7.1f MiB, output %7.1f MiB: exit %d, %.2f s, "
              "peak %7.1f MiB (%s movie + output + %d MiB)"
              % (kind, packed / 2**20, inflated / 2**20, output / 2**20, code, seconds,
                 peak / 2**20, verdict, SLACK_MIB))
        for name in (movie, movie[:-3] + "swf"):
            if os.path.exists(name):
                os.remove(name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
