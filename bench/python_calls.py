#!/usr/bin/env python3
"""Times a late-bound call from Python (the ra_riz module: looked up by name, its
arguments through the member table) beside the same C++ member bound directly with
pybind11 (ra_riz_direct_bench, built beside the benchmarks).

    PYTHONPATH=build-bench/python:build-bench/bench python_calls.py [REPETITIONS]

Prints the ratio table scripts/bench reads: ours, peer, ns per call each, ratio.
"""
import statistics
import sys
import timeit

import ra_riz
import ra_riz_direct_bench as direct

CALLS = 200_000


def per_call_ns(statement, namespace, repetitions):
    timer = timeit.Timer(statement, globals=namespace)
    timer.timeit(CALLS // 10)  # warm up
    return statistics.median(timer.timeit(CALLS) / CALLS * 1e9 for _ in range(repetitions))


def main(argv):
    if not hasattr(ra_riz, "_generated"):
        # Without them every call goes through __getattr__, which is not what is measured.
        sys.exit("python_calls: ra_riz lacks its generated classes; build ra_riz_python_classes")
    repetitions = int(argv[1]) if len(argv) > 1 else 3
    late = {"mix": ra_riz.clsMix(), "c": ra_riz.Collection()}
    bound = {"mix": direct.clsMix(), "c": direct.Collection()}
    cases = [("fRadFok", "mix.fRadFok(1.0)"), ("Collection_Add", "c.Add(1.5)")]
    print("\n%-44s %-36s %14s %14s %8s" % ("ours", "peer", "ours ns", "peer ns", "ratio"))
    for name, statement in cases:
        ours = per_call_ns(statement, late, repetitions)
        peer = per_call_ns(statement, bound, repetitions)
        print("%-44s %-36s %14.1f %14.1f %7.3gx" % (
            "BM_py_late/" + name, "BM_py_pybind11/" + name, ours, peer, ours / peer))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
