#!/usr/bin/env python3
"""Runs ekyc-bench with the pairs interleaved at random and prints each pair's ratio of
minimums (one line per run, then the median over the runs).

    bench/pair_ratios.py BUILD/bench/ekyc-bench [--runs 3] [--repetitions 15] [--pair NAME ...]
"""
import argparse
import json
import statistics
import subprocess

# numerator, denominator (or a list whose times are summed), goal
PAIRS = [
    ("BM_PrepareCardFrame", ["BM_LibyuvJ420ToABGR"], 0.5),
    ("BM_DetectionWorkerFrame", ["BM_DetectorInvoke", "BM_DetectorInvoke"], 1.05),
    ("BM_Yuv420ToRgba/1", ["BM_LibyuvJ420ToABGR"], 1.0),
    ("BM_Yuv420ToRgba/2", ["BM_LibyuvJ420ToABGR"], 1.0),
    ("BM_StartupHost", ["BM_StartupFloor"], 2.0),
]


def minimums(binary, repetitions, names):
    pattern = "^(" + "|".join(sorted({n.split("/")[0] for n in names})) + ")(/|$)"
    out = subprocess.run(
        [binary, "--benchmark_filter=" + pattern, "--benchmark_enable_random_interleaving=true",
         f"--benchmark_repetitions={repetitions}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    best = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"].removesuffix("/manual_time")
        best[name] = min(best.get(name, float("inf")), b["real_time"])
    return best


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
    ratios = {p[0]: [] for p in pairs}
    for run in range(args.runs):
        best = minimums(args.binary, args.repetitions, names)
        for num, den, goal in pairs:
            ratio = best[num] / sum(best[d] for d in den)
            ratios[num].append(ratio)
            print(f"run {run + 1}: {num} {best[num]:.1f} / {'+'.join(den)} "
                  f"{sum(best[d] for d in den):.1f} = {ratio:.3f} (goal <= {goal})")
    for num, den, goal in pairs:
        print(f"median of {args.runs}: {num} / {'+'.join(den)} = "
              f"{statistics.median(ratios[num]):.3f} (goal <= {goal})")


if __name__ == "__main__":
    main()
