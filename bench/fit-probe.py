#!/usr/bin/env python3
"""FIT beside KML: `velotrace --summary` of the KML and the FIT ride of each size, run in turn.

usage: fit-probe.py RIDES_DIR BUILD_DIR [OTHER_BUILD_DIR ...] [--runs N] [--recorded-json]

RIDES_DIR holds velotrace-ride-POINTS.kml and .fit (scripts/bench makes them, or
make-ride POINTS OUT). With more than one build, every build's two rides are run in
turn within each round, so that all of them see the same load. Prints per build and
size the median wall times, the largest peak memory, the FIT / KML ratio and the
load average before and after. With --recorded-json the second ride is the recorded
GPX one (velotrace-ride-POINTS-recorded.gpx) through `--json` instead.
"""
import argparse
import os
import statistics

from report import SIZES, load_average, show_mb, show_time, whole_process


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rides")
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--recorded-json", action="store_true")
    options = parser.parse_args()
    second, name, option = ("-recorded.gpx", "JSON", "--json") if options.recorded_json else (".fit", "FIT", "--summary")
    print(f"load average (1, 5, 15 min) before: {load_average()}")
    for n in SIZES:
        rides = [os.path.join(options.rides, f"velotrace-ride-{n}{ending}") for ending in (".kml", second)]
        runs = {(b, r): [] for b in options.builds for r in rides}
        for _ in range(options.runs):
            for b in options.builds:
                for r, o in zip(rides, ("--summary", option)):
                    runs[(b, r)].append(whole_process(os.path.join(b, "velotrace"), o, r, 1))
        for b in options.builds:
            kml, other = ([statistics.median(w for w, _ in runs[(b, r)]), max(p for _, p in runs[(b, r)])] for r in rides)
            print(f"{n:>9,} points  {b}: KML {show_time(kml[0])}, {show_mb(kml[1])}; "
                  f"{name} {show_time(other[0])}, {show_mb(other[1])}; {name} / KML {other[0] / kml[0]:.2f}")
    print(f"load average (1, 5, 15 min) after: {load_average()}")


if __name__ == "__main__":
    main()
