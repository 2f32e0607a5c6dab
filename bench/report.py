#!/usr/bin/env python3
"""Runs the benchmarks of a build and prints one table, the ride sizes side by side.

usage: report.py BUILD_DIR RIDES_DIR [--runs N] [--repetitions N] [--processes]

BUILD_DIR holds velotrace and bench/*_bench (configured with -DVELOTRACE_BENCH=ON);
RIDES_DIR holds velotrace-ride-POINTS.kml, the same ride as velotrace-ride-POINTS.gpx, as a FIT
activity velotrace-ride-POINTS.fit and as recorded (times, heart rate, cadence)
velotrace-ride-POINTS-recorded.gpx
for every size (scripts/bench makes them).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

SIZES = [10_000, 100_000, 1_000_000]


def machine():
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    return f"{os.cpu_count()} cores, {cpu}"


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def whole_process(velotrace, option, ride, runs):
    """Median wall time (s) and peak resident memory (MB) of `velotrace option ride`."""
    walls, peaks = [], []
    for _ in range(runs):
        started = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-v", velotrace, option, ride],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        walls.append(time.perf_counter() - started)
        if done.returncode != 0:
            sys.exit(f"velotrace {option} {ride} failed:\n{done.stderr}")
        for line in done.stderr.splitlines():
            if "Maximum resident set size" in line:
                peaks.append(int(line.rsplit(":", 1)[1]) / 1024)
    return statistics.median(walls), max(peaks)


def alternating(velotrace, option, first, second, runs, second_option=None):
    """whole_process of two rides (the second with its own option, if given),
    run in turn so that both see the same load: (median wall, peak MB) of each."""
    commands = [(option, first), (second_option or option, second)]
    measured = [[], []]
    for _ in range(runs):
        for i, (o, r) in enumerate(commands):
            measured[i].append(whole_process(velotrace, o, r, 1))
    return [(statistics.median(w for w, _ in m), max(p for _, p in m)) for m in measured]


def google_benchmark(program, name_filter, repetitions, env):
    """{benchmark run name: median record} from a Google Benchmark program."""
    args = [program, f"--benchmark_filter={name_filter}", "--benchmark_format=json",
            f"--benchmark_repetitions={repetitions}"]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)} failed:\n{done.stderr[-4000:]}")
    report = json.loads(done.stdout)
    medians = {}
    for record in report["benchmarks"]:
        if record.get("error_occurred"):
            sys.exit(f"{record['name']}: {record.get('error_message')}")
        if record.get("run_type") == "aggregate" and record.get("aggregate_name") != "median":
            continue
        if repetitions > 1 and record.get("run_type") != "aggregate":
            continue
        medians[record["run_name"]] = record
    return medians


def seconds(record):
    """A Google Benchmark record's real time per iteration in seconds."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[record["time_unit"]]
    return record["real_time"] * scale


def show_time(s):
    if s >= 1:
        return f"{s:.2f} s"
    if s >= 1e-3:
        return f"{s * 1e3:.3g} ms"
    return f"{s * 1e6:.3g} µs"


def show_mb(mb):
    return f"{mb:.0f} MB"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("rides")
    parser.add_argument("--runs", type=int, default=7, help="whole-process runs per figure")
    parser.add_argument("--repetitions", type=int, default=3, help="repetitions of each window benchmark")
    parser.add_argument("--processes", action="store_true",
                        help="the whole-process figures alone: velotrace and the rides, no benchmark programs")
    options = parser.parse_args()

    velotrace = os.path.join(options.build, "velotrace")
    bench = os.path.join(options.build, "bench")
    ride = {n: os.path.join(options.rides, f"velotrace-ride-{n}.kml") for n in SIZES}
    env = dict(os.environ, VT_BENCH_RIDES=options.rides, QT_QPA_PLATFORM="offscreen",
               QTWEBENGINE_DISABLE_SANDBOX="1")
    load_before = load_average()

    rows = []  # (figure, {size: text}, target at the largest size)

    def add(figure, values, target=""):
        rows.append((figure, values, target))
        print(f"  measured: {figure}", file=sys.stderr)

    for option, time_target, memory_target in [("--summary", "≤ 0.35 s", "≤ 120 MB"), ("--page", "≤ 0.6 s", "")]:
        measured = {n: whole_process(velotrace, option, ride[n], options.runs) for n in SIZES}
        add(f"velotrace {option}: wall time (median of {options.runs})",
            {n: show_time(measured[n][0]) for n in SIZES}, time_target)
        add(f"velotrace {option}: peak memory", {n: show_mb(measured[n][1]) for n in SIZES}, memory_target)

    gpx = {n: ride[n][:-len(".kml")] + ".gpx" for n in SIZES}
    pairs = {n: alternating(velotrace, "--summary", ride[n], gpx[n], options.runs) for n in SIZES}
    add(f"velotrace --summary, GPX ride: wall time (median of {options.runs})",
        {n: show_time(pairs[n][1][0]) for n in SIZES})
    add("velotrace --summary, GPX ride: peak memory", {n: show_mb(pairs[n][1][1]) for n in SIZES}, "< 150 MB")
    add("  GPX time / KML time (runs in turn)", {n: f"{pairs[n][1][0] / pairs[n][0][0]:.2f}" for n in SIZES}, "≤ 1.5")

    fit = {n: ride[n][:-len(".kml")] + ".fit" for n in SIZES}
    pairs = {n: alternating(velotrace, "--summary", ride[n], fit[n], options.runs) for n in SIZES}
    add(f"velotrace --summary, FIT activity: wall time (median of {options.runs})",
        {n: show_time(pairs[n][1][0]) for n in SIZES})
    add("velotrace --summary, FIT activity: peak memory", {n: show_mb(pairs[n][1][1]) for n in SIZES}, "< 150 MB")
    add("  FIT time / KML time (runs in turn)", {n: f"{pairs[n][1][0] / pairs[n][0][0]:.2f}" for n in SIZES}, "≤ 1.0")

    recorded = {n: ride[n][:-len(".kml")] + "-recorded.gpx" for n in SIZES}
    pairs = {n: alternating(velotrace, "--summary", ride[n], recorded[n], options.runs, "--json") for n in SIZES}
    add(f"velotrace --json, GPX ride with time, heart rate, cadence: wall time (median of {options.runs})",
        {n: show_time(pairs[n][1][0]) for n in SIZES})
    add("velotrace --json, recorded GPX ride: peak memory", {n: show_mb(pairs[n][1][1]) for n in SIZES}, "< 200 MB")
    add("  its time / KML --summary time (runs in turn)",
        {n: f"{pairs[n][1][0] / pairs[n][0][0]:.2f}" for n in SIZES}, "≤ 1.5")

    if options.processes:
        print_table(rows, load_before)
        return

    # One process per size, so the memory read after the load is that size's alone.
    opened = {}
    for n in SIZES:
        records = google_benchmark(os.path.join(bench, "window_bench"), f"^BM_OpenInWindow/{n}/",
                                   options.repetitions, env)
        opened[n] = next(iter(records.values()))
    add(f"window: Open to page handed to the browser (median of {options.repetitions})",
        {n: show_time(seconds(opened[n])) for n in SIZES}, "≤ 1.5 s")
    add("window: longest event-loop stall during the load",
        {n: show_time(opened[n]["ui_stall_ms"] / 1e3) for n in SIZES})
    add("window: process memory after the load", {n: show_mb(opened[n]["rss_MB"]) for n in SIZES}, "< 600 MB")
    add("window: process peak memory", {n: show_mb(opened[n]["peak_MB"]) for n in SIZES})

    # At the largest ride only: the open and five reloads in one window, in turn.
    reloaded = google_benchmark(os.path.join(bench, "window_bench"), "^BM_ReloadInWindow/", options.repetitions, env)
    largest = SIZES[-1]
    for kind, arg in [("KML", 0), ("GPX", 1)]:
        record = reloaded[f"BM_ReloadInWindow/{largest}/{arg}/iterations:5/real_time"]
        only = lambda text: {n: text if n == largest else "–" for n in SIZES}
        add(f"window: reload (F5) of the unchanged {kind} ride, time / first open's (median of {options.repetitions})",
            only(f"{record['time_ratio']:.2f} ({show_time(record['reload_ms'] / 1e3)} / {show_time(record['open_ms'] / 1e3)})"),
            "≤ 1.0")
        add(f"window: reload of the {kind} ride, peak memory / first open's",
            only(f"{record['peak_ratio']:.2f} ({show_mb(record['reload_peak_MB'])} / {show_mb(record['open_peak_MB'])})"),
            "≤ 1.10")
        add(f"  its page process, peak memory in the reload / in the open",
            only(f"{show_mb(record['page_reload_peak_MB'])} / {show_mb(record['page_open_peak_MB'])}"))

    sizes = "|".join(str(n) for n in SIZES)
    walked = google_benchmark(os.path.join(bench, "navigation_bench"), f"/({sizes})(/|$)", options.repetitions, env)
    for figure, name, target in [
        ("chart mouse move, crosshair on", "BM_ChartMouseMove/{n}/real_time", "≤ 16 ms"),
        ("selecting a row", "BM_SelectRow/{n}/real_time", ""),
        ('"Go To Max" from the first row', "BM_GoToMax/{n}/0/real_time", ""),
        ('"Go To Max" from the last row', "BM_GoToMax/{n}/1/real_time", ""),
        ("stroll tick", "BM_StrollTick/{n}/real_time", "< 1 ms"),
        ("map click to the row selected and the views moved", "BM_MapClick/{n}/real_time", "≤ 50 ms"),
    ]:
        add(figure, {n: show_time(seconds(walked[name.format(n=n)])) for n in SIZES}, target)
        # The command alone, before the painting it causes.
        if "command_us" in walked[name.format(n=SIZES[0])]:
            add(f"  {figure}: the command alone",
                {n: show_time(walked[name.format(n=n)]["command_us"] / 1e6) for n in SIZES}, "< 1 ms")

    # One process per size: the browser's memory is that size's alone.
    leaflet = {}
    for n in SIZES:
        leaflet.update(google_benchmark(os.path.join(bench, "leaflet_bench"), f"/{n}/", 1, env))
    for figure, name, target in [
        ("Leaflet map: page handed over to route drawn", "BM_LeafletRouteDrawn/{n}/iterations:3/manual_time", "≤ 1.5 s"),
        ("Leaflet map: pan step, route on screen", "BM_LeafletPanStep/{n}/iterations:10/manual_time", "≤ 100 ms"),
        ("Leaflet map: zoom step, route on screen", "BM_LeafletZoomStep/{n}/iterations:10/manual_time", "≤ 100 ms"),
    ]:
        add(figure, {n: show_time(seconds(leaflet[name.format(n=n)])) for n in SIZES}, target)
        if "median_ms" in leaflet[name.format(n=SIZES[0])]:
            add(f"  {figure}: median step, first step",
                {n: show_time(leaflet[name.format(n=n)]["median_ms"] / 1e3) + ", "
                 + show_time(leaflet[name.format(n=n)]["first_ms"] / 1e3) for n in SIZES})
    add("Leaflet map: route data prepared on the load's worker",
        {n: show_time(seconds(leaflet[f"BM_LeafletRouteData/{n}/iterations:3"])) for n in SIZES})
    add("Leaflet map: browser process peak memory",
        {n: show_mb(leaflet[f"BM_LeafletRouteDrawn/{n}/iterations:3/manual_time"]["browser_MB"]) for n in SIZES}, "< 1 GB")
    # No ride size to it: one figure, shown in every size's column.
    tiles = google_benchmark(os.path.join(bench, "leaflet_bench"), "BM_CachedTile|BM_PageSchemeFileToPage", 1, env)
    for figure, name, target in [
        ("cached tile to the page (median)", "BM_CachedTileToPage/iterations:200/manual_time", "≤ 5 ms"),
        ("  the page scheme's own file to the page (median, the floor)", "BM_PageSchemeFileToPage/iterations:200/manual_time", ""),
    ]:
        add(figure, {n: show_time(tiles[name]["median_ms"] / 1e3) for n in SIZES}, target)
    add("  the tile source's answer from the cache", {n: show_time(seconds(tiles["BM_CachedTileFromSource"])) for n in SIZES})
    sweep = "BM_ChartMouseSweep/{n}/iterations:3/real_time"
    add("chart mouse sweep at 60 moves a second: last move shown after",
        {n: show_time(walked[sweep.format(n=n)]["lag_ms"] / 1e3) for n in SIZES}, "< 33 ms (no backlog)")
    drag = "BM_StretchDrag/{n}/iterations:3/real_time"
    add("chart range drag at 60 moves a second: last move shaded after",
        {n: show_time(walked[drag.format(n=n)]["lag_ms"] / 1e3) for n in SIZES}, "< 100 ms (no backlog)")
    # Measured at the smallest and the largest ride only.
    stretch = "BM_LeafletStretchStep/{n}/iterations:10/manual_time"
    add("Leaflet map: a stretch drawn over the route, to its frame (median)",
        {n: show_time(leaflet[stretch.format(n=n)]["median_ms"] / 1e3) if stretch.format(n=n) in leaflet else "–"
         for n in SIZES}, "≤ 100 ms")

    exported = google_benchmark(os.path.join(bench, "export_bench"), ".", options.repetitions, env)
    add("export (Save As CSV after the dialog)",
        {n: show_time(seconds(exported[f"BM_ExportCsv/{n}/real_time"])) for n in SIZES})
    print_table(rows, load_before)


def print_table(rows, load_before):
    print(f"\nVelotrace benchmarks on {machine()}")
    print(f"load average (1, 5, 15 min): {load_before} before, {load_average()} after\n")
    header = ["figure"] + [f"{n:,} points" for n in SIZES] + [f"target at {SIZES[-1]:,}"]
    table = [header] + [[figure] + [values[n] for n in SIZES] + [target] for figure, values, target in rows]
    widths = [max(len(line[i]) for line in table) for i in range(len(header))]
    for index, line in enumerate(table):
        cells = [line[0].ljust(widths[0])] + [cell.rjust(widths[i]) for i, cell in enumerate(line[1:-1], 1)]
        print("  ".join(cells + [line[-1]]).rstrip())
        if index == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main()
