#!/usr/bin/env python3
"""Runs ekyc-bench with the pairs interleaved at random and prints each pair's ratio of
minimums and ratio of medians (one line per run, with the load average before and after it),
then the median of each over the runs.

    bench/pair_ratios.py BUILD/bench/ekyc-bench [--runs 3] [--repetitions 15] [--pair NAME ...]

Pin it to one core (taskset -c N): the load average says how busy the rest of the machine was.
"""
import argparse
import json
import os
import statistics
import subprocess

# numerator, denominator (or a list whose times are summed), goal for both ratios
PAIRS = [
    ("BM_PrepareCardFrame", ["BM_LibyuvJ420ToABGR"], 0.3),
    ("BM_DetectionWorkerFrame", ["BM_DetectorInvoke", "BM_DetectorInvoke"], 1.03),
    ("BM_Yuv420ToRgba/1", ["BM_LibyuvJ420ToABGR"], 0.8),
    # Interleaved chroma against libyuv's own path for it.
    ("BM_Yuv420ToRgba/2", ["BM_LibyuvNV21ToABGR"], 0.8),
    ("BM_StartupHost", ["BM_StartupFloor"], 1.25),
]


def times(binary, repetitions, names):
    """Each benchmark's repetition times, in its own unit."""
    pattern = "^(" + "|".join(sorted({n.split("/")[0] for n in names})) + ")(/|$)"
    out = subprocess.run(
        [binary, "--benchmark_filter=" + pattern, "--benchmark_enable_random_interleaving=true",
         f"--benchmark_repetitions={repetitions}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    found = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        found.setdefault(b["run_name"].removesuffix("/manual_time"), []).append(b["real_time"])
    return found


def load():
    return "/".join(f"{x:.2f}" for x in os.getloadavg())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--pair", action="append", choices=[p[0] for p in PAIRS],
                        help="only this pair (by its numerator); repeat for more")
    args = parser.parse_args()
    pairs = [p for p in PAIRS if not args.pair or p[0] in args.pair]
    names = {p[0] for p in pairs} | {n for p in pairs for n in p[1]}
    ratios = {p[0]: {"min": [], "median": []} for p in pairs}
    for run in range(args.runs):
        before = load()
        found = times(args.binary, args.repetitions, names)
        print(f"run {run + 1}: load average (1/5/15 min) {before} before, {load()} after")
        for num, den, goal in pairs:
            line = []
            for kind, pick in (("min", min), ("median", statistics.median)):
                top = pick(found[num])
                bottom = sum(pick(found[d]) for d in den)
                ratios[num][kind].append(top / bottom)
                line.append(f"{kind} {top:.1f}/{bottom:.1f} = {top / bottom:.3f}")
            print(f"  {num} / {'+'.join(den)}: {', '.join(line)} (goal <= {goal})")
    for num, den, goal in pairs:
        print(f"median of {args.runs}: {num} / {'+'.join(den)} = "
              f"{statistics.median(ratios[num]['min']):.3f} by minimums, "
              f"{statistics.median(ratios[num]['median']):.3f} by medians (goal <= {goal})")


if __name__ == "__main__":
    main()
