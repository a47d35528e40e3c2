#!/usr/bin/env python3
"""Draws the README's throughput chart from Google Benchmark JSON files.

    plot_throughput.py OUT.png RESULTS.json...

Each benchmark name is FAMILY/SIZE/INPUT/PATH[/options]; every family becomes one group of
bars, one bar per path, in Mpixel/s (the 'Mpixel/s' counter, else items per second).
"""
import json
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from vector_extensions import vector_extensions  # noqa: E402


def rows(paths):
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            parts = [p for p in b["name"].split("/") if not re.match(r"(min_time|real_time)", p)]
            if len(parts) < 2:
                continue
            rate = b.get("Mpixel/s")
            if rate is None and "items_per_second" in b:
                rate = b["items_per_second"] / 1e6
            if rate is None:
                continue
            family = " ".join(parts[:-1])
            yield family, parts[-1], rate


def main():
    out, inputs = sys.argv[1], sys.argv[2:]
    groups = {}
    for family, path, rate in rows(inputs):
        groups.setdefault(family, []).append((path, rate))
    if not groups:
        sys.exit("plot_throughput: no benchmark rows with a throughput")

    labels, values, colours, ticks = [], [], [], []
    palette = {"memcpy": "#9e9e9e", "read_write_floor": "#9e9e9e", "reference": "#e0a040"}
    y = 0
    for family, bars in groups.items():
        ticks.append((y + (len(bars) - 1) / 2, family))
        for path, rate in bars:
            labels.append((y, path))
            values.append(rate)
            colours.append("#5a8fd0" if path.startswith("pixman") else palette.get(path, "#3b6b3b"))
            y += 1
        y += 1

    fig, ax = plt.subplots(figsize=(9, 0.32 * y + 1.2))
    ax.barh([p for p, _ in labels], values, color=colours)
    for (pos, path), v in zip(labels, values):
        ax.text(v, pos, f" {path} {v:,.0f}", va="center", fontsize=7)
    ax.set_yticks([p for p, _ in ticks], [f for _, f in ticks], fontsize=8)
    ax.invert_yaxis()
    ax.set_xlabel("Mpixel/s, one core (grey: memcpy of the same bytes; orange: plain reference;"
                  " blue: pixman)", fontsize=8)
    ax.set_xlim(0, max(values) * 1.25)
    ax.set_title(f"Compositing and colour throughput, 3840x2160 (vector extensions: "
                 f"{vector_extensions()})", fontsize=9)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print(f"plot_throughput: {out}")


if __name__ == "__main__":
    main()
