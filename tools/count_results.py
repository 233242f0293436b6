#!/usr/bin/env python3
"""Counts a ctest run's results from XML only; prints "PASSED FAILED".

  count_results.py JUNIT_XML GTEST_RESULTS_DIR

Each ctest test counts once from ctest's JUnit report, except the gtest shards
of Windows test executables (named <exe>.shard<N>): their cases count from the
shard's gtest report in GTEST_RESULTS_DIR/<exe>.shard<N>.xml. A shard that
failed with no failed case in its report (a crash, a time-out, a missing
report), or that passed without leaving a report, counts as one failure.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

SHARD = re.compile(r"\.shard\d+$")


def shard_counts(path):
    """(passed, failed) cases of one gtest report, or None without a report."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    passed = failed = 0
    for case in root.iter("testcase"):
        if case.get("result", "completed") != "completed" or case.get("status") == "notrun":
            continue
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        else:
            passed += 1
    return passed, failed


def main(junit, results):
    try:
        root = ET.parse(junit).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"count_results: cannot read {junit}: {e}", file=sys.stderr)
        return None
    passed = failed = 0
    for case in root.iter("testcase"):
        name = case.get("name", "")
        status = case.get("status", "")
        skipped = case.find("skipped")
        # A test that asked to be skipped (its skip code or output) and a
        # disabled one count neither way; one not run for another reason
        # (a failed fixture, say) fails.
        if status == "disabled" or (skipped is not None and skipped.get("message", "").startswith("SKIP_")):
            continue
        bad = status != "run" or case.find("failure") is not None or case.find("error") is not None
        if SHARD.search(name):
            counts = shard_counts(os.path.join(results, name + ".xml"))
            if counts is not None:
                passed += counts[0]
                failed += counts[1]
            if bad and (counts is None or counts[1] == 0):
                failed += 1
            elif counts is None:
                # A shard that exited 0 without its report ended early (a
                # Wine process can crash and still exit 0): its cases never ran.
                print(f"count_results: {name} left no report", file=sys.stderr)
                failed += 1
        elif bad:
            failed += 1
        else:
            passed += 1
    return passed, failed


if __name__ == "__main__":
    counts = main(sys.argv[1], sys.argv[2])
    if counts is None:
        sys.exit(1)
    print(*counts)
