#!/usr/bin/env python3
"""Draws the README's cores chart from frame_threads' CSV output.

    plot_cores.py OUT.png RESULTS.csv

One line per entry (Mpixel/s against the number of threads) and, dashed in the same colour,
the copy of the bytes that entry writes on as many threads.
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from vector_extensions import vector_extensions  # noqa: E402


def main(out, path):
    series = {}
    with open(path) as f:
        for row in csv.DictReader(f):
            s = series.setdefault(row["entry"], ([], [], []))
            s[0].append(int(row["threads"]))
            s[1].append(float(row["rate"]))
            s[2].append(float(row["copy"]))
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for i, (name, (threads, rate, copy)) in enumerate(series.items()):
        colour = f"C{i}"
        ax.plot(threads, rate, "o-", color=colour, label=name)
        ax.plot(threads, copy, "--", color=colour, alpha=0.6, label=f"copy of its bytes")
    ax.set_xlabel("threads, each a band of rows of one 3840x2160 frame")
    ax.set_ylabel("Mpixel/s")
    ax.set_xscale("log", base=2)
    ax.set_xticks([1, 2, 4, 8])
    ax.get_xaxis().set_major_formatter(plt.ScalarFormatter())
    ax.set_title(f"Render threads ({vector_extensions()})", fontsize=10)
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8, ncol=2)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
