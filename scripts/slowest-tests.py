#!/usr/bin/env python3
"""Prints the slowest tests of a CTest JUnit file (ctest --output-junit), with
their share of the suite's summed test time: where a suite's time goes."""
import sys
import xml.etree.ElementTree as ElementTree


def main():
    if len(sys.argv) < 2:
        print("usage: slowest-tests.py JUNIT.xml [COUNT]", file=sys.stderr)
        return 2
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    try:
        cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
        times = sorted(((float(case.get("time", "0")), case.get("name", "?")) for case in cases), reverse=True)
    except (OSError, ElementTree.ParseError, ValueError) as error:
        print(f"slowest-tests: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    total = sum(time for time, _ in times)
    print(f"-- {len(times)} tests, {total:.1f} s summed; the {min(count, len(times))} slowest:")
    for time, name in times[:count]:
        share = 100 * time / total if total else 0
        print(f"   {time:7.2f} s {share:4.1f} %  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
