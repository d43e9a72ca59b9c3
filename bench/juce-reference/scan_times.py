#!/usr/bin/env python3
"""What a host's scan costs as a whole process: `vst3-testhost BUNDLE --list` (load the module,
create, initialise, connect, list, release, unload), run in turns for each bundle given so that a
busy machine slows them alike. Prints each bundle's median wall and CPU (user + system) times and,
with two bundles, the first's over the second's.

    bench/juce-reference/scan_times.py [--runs N] [--testhost PROGRAM] BUNDLE [REFERENCE_BUNDLE]
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import time


def timed_run(testhost, bundle):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([testhost, bundle, "--list"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall * 1000.0, cpu * 1000.0


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--testhost", default=os.path.join(root, "build/release/tools/vst3-testhost/vst3-testhost"))
    parser.add_argument("bundles", nargs="+")
    args = parser.parse_args()
    if len(args.bundles) > 2:
        parser.error("one bundle, or a bundle and its reference")

    times = {bundle: [] for bundle in args.bundles}
    for _ in range(args.runs):
        for bundle in args.bundles:
            times[bundle].append(timed_run(args.testhost, bundle))

    medians = []
    for bundle in args.bundles:
        wall = statistics.median(t[0] for t in times[bundle])
        cpu = statistics.median(t[1] for t in times[bundle])
        medians.append((wall, cpu))
        print(f"{os.path.basename(bundle.rstrip('/'))}: median wall {wall:.1f} ms, CPU {cpu:.1f} ms "
              f"({args.runs} runs)")
    if len(medians) == 2:
        (wall, cpu), (ref_wall, ref_cpu) = medians
        print(f"ratio: wall {wall / ref_wall:.2f}x, CPU {cpu / ref_cpu:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
