#!/usr/bin/python3
"""Scaling of the renderer: map steps per second by picture size and threads.

Reads the JSON that the benchmark program writes with
--benchmark_out=FILE --benchmark_out_format=json (the RenderScaling rows),
prints the table of docs/speed.md in Markdown and draws the plot (docs/scaling.png
unless told otherwise).

    build/bench/ombrith_bench --benchmark_filter=RenderScaling \\
        --benchmark_out=scaling.json --benchmark_out_format=json
    tools/plot_scaling.py scaling.json docs/scaling.png

It runs on Debian's own Python (/usr/bin/python3), where tools/install-deps
puts matplotlib (python3-matplotlib).
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402


def scaling_rows(path):
    """{(width, height): {threads: (steps per second, fraction of peak)}}."""
    with open(path) as f:
        report = json.load(f)
    rows = {}
    for b in report["benchmarks"]:
        if not b["name"].startswith("RenderScaling/") or "error_occurred" in b:
            continue
        fields = dict(part.split(":") for part in b["name"].split("/")[1:] if ":" in part)
        size = (int(fields["width"]), int(fields["height"]))
        rows.setdefault(size, {})[int(fields["threads"])] = (b["steps/s"], b["of_peak"])
    return dict(sorted(rows.items(), key=lambda item: item[0][0] * item[0][1]))


def markdown_table(rows):
    lines = ["| Picture | 1 thread, steps/s | 2 threads, steps/s | 2 threads / 1 thread | of peak, 1 / 2 threads |",
             "|---|---|---|---|---|"]
    for (w, h), by in rows.items():
        one, two = by.get(1, (0, 0)), by.get(2, (0, 0))
        ratio = two[0] / one[0] if one[0] else 0
        lines.append(f"| {w} x {h} | {one[0] / 1e9:.2f} G | {two[0] / 1e9:.2f} G | {ratio:.2f} | "
                     f"{one[1]:.2f} / {two[1]:.2f} |")
    return "\n".join(lines)


def plot(rows, out):
    sizes = [f"{w} x {h}" for (w, h) in rows]
    fig, ax = plt.subplots(figsize=(7, 4))
    for threads, marker in ((1, "o"), (2, "s")):
        ax.plot(sizes, [by.get(threads, (0, 0))[0] / 1e9 for by in rows.values()], marker=marker,
                label=f"{threads} thread{'s' if threads > 1 else ''}")
    ax.set_xlabel("picture (PTIIXRELJCXO, default view)")
    ax.set_ylabel("map steps per second (billions)")
    ax.set_ylim(bottom=0)
    ax.grid(True, alpha=0.3)
    ax.legend()
    ax.set_title("Renderer scaling, widest kernel")
    fig.tight_layout()
    fig.savefig(out, dpi=100)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    rows = scaling_rows(sys.argv[1])
    if not rows:
        sys.exit("no RenderScaling rows in " + sys.argv[1])
    print(markdown_table(rows))
    plot(rows, sys.argv[2] if len(sys.argv) == 3 else "docs/scaling.png")


if __name__ == "__main__":
    main()
