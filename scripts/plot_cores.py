#!/usr/bin/env python3
"""Draws the README's cores chart from frame_threads' CSV output.

    plot_cores.py OUT.png RESULTS.csv [TITLE]

One panel per entry: Mpixel/s against the number of threads for each way of dealing the rows
(bands, strips), the bar each must reach (dotted, the lower of 80 % of the copy and 0.8 n
times one thread) and the copy of the bytes the entry writes on as many threads (dashed).
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from vector_extensions import vector_extensions  # noqa: E402


def main(out, path, title):
    # entries[name][split] = (threads, rate, copy, bar)
    entries = {}
    with open(path) as f:
        for row in csv.DictReader(f):
            s = entries.setdefault(row["entry"], {}).setdefault(row["split"], ([], [], [], []))
            s[0].append(int(row["threads"]))
            s[1].append(float(row["rate"]))
            s[2].append(float(row["copy"]))
            s[3].append(float(row["bar"]))
    fig, axes = plt.subplots(1, len(entries), figsize=(4 * len(entries), 4.2), squeeze=False)
    for ax, (name, splits) in zip(axes[0], entries.items()):
        for i, (split, (threads, rate, copy, bar)) in enumerate(splits.items()):
            colour = f"C{i}"
            ax.plot(threads, rate, "o-", color=colour, label=split)
            ax.plot(threads, bar, ":", color=colour, label=f"bar ({split})")
            if split == "strips":
                ax.plot(threads, copy, "--", color="grey", label="copy of its bytes")
        ax.set_title(name, fontsize=10)
        ax.set_xscale("log", base=2)
        ax.set_yscale("log", base=2)
        ax.set_xticks(threads)
        ax.get_xaxis().set_major_formatter(plt.ScalarFormatter())
        ax.get_yaxis().set_major_formatter(plt.ScalarFormatter())
        ax.set_xlabel("threads")
        ax.grid(True, which="both", alpha=0.3)
    axes[0][0].set_ylabel("Mpixel/s, one 3840x2160 frame")
    axes[0][0].legend(fontsize=8)
    fig.suptitle(f"{title} ({vector_extensions()})", fontsize=10)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "Render threads")
