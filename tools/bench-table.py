#!/usr/bin/env python3
"""Prints one table of the benchmark programs' JSON results (tools/bench.sh writes them): each
row's figure beside the target its program reported, and its cost in multiples of the frame
copy floor F of the same program's run. Exits 1 when a target was missed."""
import json
import os
import re
import sys

TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
RULE = re.compile(r"^\s*(\S+)\s*(<=|<)\s*([-+0-9.eE]+)\s*$")
FRAME_COPY = re.compile(r"FrameCopy|memcpyFrame")


def rows_of(result):
    rows = result.get("benchmarks", [])
    medians = [r for r in rows if r.get("aggregate_name") == "median"]
    return medians or [r for r in rows if r.get("run_type", "iteration") == "iteration"]


def target_of(name, targets):
    if name in targets:
        return targets[name]
    return targets.get(name.split("/")[0])


def figure(row, what):
    if what == "time":
        return row.get("real_time")
    value = row.get(what)
    return value if isinstance(value, (int, float)) else None


def fmt(v):
    if v is None:
        return "-"
    if v == 0 or 0.01 <= abs(v) < 1e6:
        return f"{v:.3g}" if abs(v) < 100 else f"{v:.0f}"
    return f"{v:.2e}"


def main(files):
    table, missed, unjudged = [], 0, 0
    for path in files:
        with open(path) as f:
            try:
                result = json.load(f)
            except json.JSONDecodeError as e:
                print(f"bench-table: {path}: not JSON ({e})", file=sys.stderr)
                continue
        program = os.path.basename(path).removesuffix(".json")
        context = result.get("context", {})
        targets = {k[len("target "):]: v for k, v in context.items() if k.startswith("target ")}
        rows = rows_of(result)
        copies = [r["real_time"] * TO_US[r.get("time_unit", "ns")] for r in rows if FRAME_COPY.search(r["name"])]
        floor_us = copies[0] if copies else None
        for row in rows:
            name = row["name"]
            unit = row.get("time_unit", "ns")
            time_us = row["real_time"] * TO_US[unit]
            if isinstance(row.get("xF"), (int, float)):
                xf = row["xF"]
            elif isinstance(row.get("F_us"), (int, float)) and row["F_us"] > 0:
                xf = time_us / row["F_us"]
            elif floor_us:
                xf = time_us / floor_us
            else:
                xf = None
            rule = target_of(name, targets)
            verdict, shown = "", f"{fmt(row['real_time'])} {unit}"
            if rule:
                verdicts, figures = [], []
                for part in rule.split(";"):
                    m = RULE.match(part)
                    if not m:
                        verdicts.append("bad target")
                        continue
                    what, op, limit = m.group(1), m.group(2), float(m.group(3))
                    value = xf if what == "xF" and row.get("xF") is None else figure(row, what)
                    if value is None:
                        verdicts.append(f"no figure {what}")
                        continue
                    ok = value < limit if op == "<" else value <= limit
                    verdicts.append("ok" if ok else "MISSED")
                    figures.append(f"{fmt(value)} {unit}" if what == "time" else f"{what} {fmt(value)}")
                missed += verdicts.count("MISSED")
                unjudged += sum(1 for v in verdicts if v not in ("ok", "MISSED"))
                verdict = "ok" if all(v == "ok" for v in verdicts) else ", ".join(v for v in verdicts if v != "ok")
                if figures:
                    shown = "; ".join(figures)
            table.append((program, name, shown, rule or "", fmt(xf), verdict))
    headers = ("program", "benchmark", "figure", "target", "xF", "result")
    widths = [max(len(h), *(len(r[i]) for r in table)) if table else len(h) for i, h in enumerate(headers)]
    line = lambda cells: "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(headers))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in table:
        print(line(r))
    print(f"\n{missed} targets missed, {unjudged} without their figure; xF is the row's cost "
          "over one memcpy of a 1024x600 frame in the same program's run")
    return 1 if missed or unjudged else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
