#!/usr/bin/python3
"""Times the Qel converters as whole commands on generated movies, beside their limit.

For movies of 10^5 and 10^6 actions, every command runs ROUNDS times, the commands of a round in
a shuffled order, and the medians are compared:
- qelprint and qelexport against their limit, qel_read_write: reading the same input files
  whole and writing an output of the tool's size the way the tool writes it (to standard output;
  through a temporary file flushed to the disk and renamed);
- ten times the actions must cost at most eleven times the time;
- qelbuild's peak memory beyond that of an empty run must stay under sixteen times the size of
  the description (xmllint --noout on the same description is timed for comparison).
With --before DIR, the qelprint and qelexport of an earlier build in DIR run in the same rounds,
so that before and after are measured side by side.
Needs the linux preset built (cmake --build --preset linux).
"""
import argparse
import os
import pathlib
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
BIN = ROOT / "build" / "linux" / "bin"
SIZES = [100_000, 1_000_000]
ROUNDS = 11
GOAL = 1.3
SCALING = 11


def run(argv, work, stdout):
    """Wall seconds and peak resident KiB of one run of the command. The peak is taken by
    /usr/bin/time, a small process, since a child forked from Python starts with Python's pages."""
    report = work / "time.txt"
    with open(stdout, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, *argv], stdout=sink, check=True)
        seconds = time.perf_counter() - start
    return seconds, int(report.read_text().split()[-1])


def commands(base, sizes, before):
    """The commands timed on the movie at base: name, argv and where standard output goes."""
    const, dat, qel = (f"{base}.const", f"{base}.dat", f"{base}.qel")
    sink = f"{base}.out"
    found = [
        ("qelprint", [BIN / "qelprint", base], f"{base}.txt"),
        ("print limit", [BIN / "qel_read_write", "-", str(sizes["txt"]), const, dat, qel],
         f"{base}.limit.txt"),
        ("qelexport", [BIN / "qelexport", base], sink),
        ("export limit", [BIN / "qel_read_write", f"{base}.limit.xml", str(sizes["xml"]), const,
                          qel], sink),
        ("qelbuild", [BIN / "qelbuild", f"{base}.build"], sink),
        ("xmllint", ["xmllint", "--noout", f"{base}.xml"], sink),
    ]
    if before:
        found += [
            ("qelprint before", [before / "qelprint", base], f"{base}.before.txt"),
            ("qelexport before", [before / "qelexport", f"{base}.before"], sink),
        ]
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", type=pathlib.Path, help="folder of an earlier build's tools")
    parser.add_argument("--rounds", type=int, default=ROUNDS)
    options = parser.parse_args()

    work = pathlib.Path(tempfile.mkdtemp())
    try:
        empty = work / "empty"
        (work / "empty.xml").write_bytes(b"<qeldata/>")
        baseline = max(run([BIN / "qelbuild", empty], work, os.devnull)[1] for _ in range(3))

        movies = {}
        for actions in SIZES:
            base = work / f"m{actions}"
            subprocess.run([BIN / "qelmoviegen", base, str(actions)], check=True)
            subprocess.run([BIN / "qelexport", base], check=True)
            with open(f"{base}.txt", "wb") as dump:
                subprocess.run([BIN / "qelprint", base], stdout=dump, check=True)
            # qelbuild and the earlier qelexport get copies of their own to write beside.
            for copy in ("build", "before"):
                for extension in (".xml", ".const", ".qel"):
                    shutil.copy(f"{base}{extension}", f"{base}.{copy}{extension}")
            sizes = {kind: os.path.getsize(f"{base}.{kind}") for kind in ("qel", "xml", "txt")}
            movies[actions] = (commands(base, sizes, options.before), sizes)

        times = {}  # (actions, name) -> list of (seconds, KiB)
        for _ in range(options.rounds):
            order = [(actions, command) for actions, (found, _) in movies.items()
                     for command in found]
            random.shuffle(order)
            for actions, (name, argv, stdout) in order:
                times.setdefault((actions, name), []).append(run(argv, work, stdout))

        def median(actions, name):
            return statistics.median(s for s, _ in times[(actions, name)])

        def peak(actions, name):
            return max(k for _, k in times[(actions, name)])

        print(f"medians of {options.rounds} interleaved rounds; "
              f"qelbuild on an empty description: {baseline} KiB peak")
        print(f"{'actions':>9} {'qel MB':>7} {'xml MB':>7} {'txt MB':>7} | "
              f"{'command':<16} {'seconds':>8} {'peak MiB':>9}")
        for actions, (found, sizes) in movies.items():
            for name, _, _ in found:
                print(f"{actions:>9} {sizes['qel'] / 1e6:7.2f} {sizes['xml'] / 1e6:7.2f} "
                      f"{sizes['txt'] / 1e6:7.2f} | {name:<16} {median(actions, name):8.3f} "
                      f"{peak(actions, name) / 1024:9.1f}")

        failed = False
        pairs = [("qelprint", "print limit"), ("qelexport", "export limit")]
        if options.before:
            pairs += [("qelprint before", "print limit"), ("qelexport before", "export limit")]
        for actions in SIZES:
            for tool, limit in pairs:
                ratio = median(actions, tool) / median(actions, limit)
                verdict = "ok" if ratio <= GOAL else f"above {GOAL}"
                if not tool.endswith("before"):
                    failed |= ratio > GOAL
                print(f"{tool} / {limit} at {actions} actions: {ratio:5.2f} ({verdict})")
        small, large = SIZES[0], SIZES[-1]
        for name in ("qelprint", "qelexport", "qelbuild", "print limit", "export limit"):
            ratio = median(large, name) / median(small, name)
            verdict = "ok" if ratio <= SCALING else "TOO SLOW"
            failed |= ratio > SCALING
            print(f"{name}: {large // small}x the actions cost {ratio:5.1f}x the time: {verdict}")
        for actions, (_, sizes) in movies.items():
            ratio = (peak(actions, "qelbuild") - baseline) * 1024 / sizes["xml"]
            print(f"qelbuild at {actions} actions: peak {ratio:4.1f}x the description beyond an "
                  "empty run")
            failed |= ratio >= 16
        return 1 if failed else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
