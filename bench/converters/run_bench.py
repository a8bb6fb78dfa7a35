#!/usr/bin/python3
"""Times the Qel converters as whole commands on generated movies.

For movies of 10^4, 10^5 and 10^6 actions: the best wall time of five runs and the peak resident
size of qelprint, qelexport and qelbuild, and of xmllint --noout on the same description. Checks
that ten times the work costs at most twelve times the time, and that qelbuild's peak memory
beyond that of an empty run stays under sixteen times the size of the description.
Needs the linux preset built (cmake --build --preset linux).
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
BIN = ROOT / "build" / "linux" / "bin"
SIZES = [10_000, 100_000, 1_000_000]
RUNS = 5


def run(argv, work):
    """Wall seconds and peak resident KiB of one run of the command. The peak is taken by
    /usr/bin/time, a small process, since a child forked from Python starts with Python's pages."""
    report = work / "time.txt"
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, *argv], stdout=sink, check=True)
        seconds = time.perf_counter() - start
    return seconds, int(report.read_text().split()[-1])


def measure(argv, work):
    runs = [run(argv, work) for _ in range(RUNS)]
    return min(s for s, _ in runs), max(k for _, k in runs)


def main():
    work = pathlib.Path(tempfile.mkdtemp())
    try:
        empty = work / "empty"
        (work / "empty.xml").write_bytes(b"<qeldata/>")
        _, baseline = measure([BIN / "qelbuild", empty], work)
        rows = []
        for actions in SIZES:
            base = work / f"m{actions}"
            subprocess.run([BIN / "qelmoviegen", base, str(actions)], check=True)
            subprocess.run([BIN / "qelexport", base], check=True)
            qel = (work / f"m{actions}.qel").stat().st_size
            xml = (work / f"m{actions}.xml").stat().st_size
            row = {"actions": actions, "qel": qel, "xml": xml}
            row["qelprint"] = measure([BIN / "qelprint", base], work)
            row["qelexport"] = measure([BIN / "qelexport", base], work)
            row["qelbuild"] = measure([BIN / "qelbuild", base], work)
            row["xmllint"] = measure(["xmllint", "--noout", work / f"m{actions}.xml"], work)
            rows.append(row)

        print(f"qelbuild on an empty description: {baseline} KiB peak")
        print(f"{'actions':>9} {'qel MB':>7} {'xml MB':>7} | {'tool':<9} {'seconds':>8} {'peak MiB':>9}")
        for row in rows:
            for tool in ("qelprint", "qelexport", "qelbuild", "xmllint"):
                seconds, kib = row[tool]
                extra = ""
                if tool == "qelexport":
                    extra = f"  {row['xml'] / 1e6 / seconds:6.0f} MB/s of XML"
                if tool == "qelbuild":
                    extra = (f"  peak {kib * 1024 / row['xml']:5.1f}x the XML,"
                             f" {(kib - baseline) * 1024 / row['xml']:5.1f}x beyond an empty run")
                print(f"{row['actions']:>9} {row['qel'] / 1e6:7.2f} {row['xml'] / 1e6:7.2f} | "
                      f"{tool:<9} {seconds:8.3f} {kib / 1024:9.1f}{extra}")

        failed = False
        for small, large in zip(rows, rows[1:]):
            for tool in ("qelprint", "qelexport", "qelbuild"):
                ratio = large[tool][0] / small[tool][0]
                verdict = "ok" if ratio <= 12 else "TOO SLOW"
                failed |= ratio > 12
                print(f"{tool}: {small['actions']} -> {large['actions']} actions costs {ratio:5.1f}x: {verdict}")
        for row in rows:
            ratio = (row["qelbuild"][1] - baseline) * 1024 / row["xml"]
            failed |= ratio >= 16
        return 1 if failed else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
