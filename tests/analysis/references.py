#!/usr/bin/python3
"""Reference values of the analysis numerics from numpy and scipy.

Usage: references.py OPERATION INPUT OUTPUT
INPUT and OUTPUT hold one named array a line: the name, then the values (text, full precision). Names
ending in "#k" form case k: the operation runs once per case and its results carry the same suffix.
"""
import sys

import numpy as np
from scipy.integrate import cumulative_trapezoid
from scipy.signal import butter, lfilter, lfiltic, savgol_filter


def read(path):
    arrays = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if words:
                arrays[words[0]] = np.array([float(w) for w in words[1:]], dtype=np.float64)
    return arrays


def write(path, arrays):
    with open(path, "w") as f:
        for name, values in arrays.items():
            values = np.atleast_1d(np.asarray(values, dtype=np.float64))
            f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


UFUNCS = {
    "Absolute": np.absolute, "Arccosine": np.arccos, "Arcsine": np.arcsin, "Arctangent": np.arctan,
    "Cosine": np.cos, "Exponent": np.exp, "Inverse": np.reciprocal, "Logarithm": np.log,
    "Logarithm10": np.log10, "Sine": np.sin, "Square": np.square, "SquareRoot": np.sqrt, "Tangent": np.tan,
}


def transforms(a):
    return {name: f(a["x"]) for name, f in UFUNCS.items()}


def window_slope(a):
    """The sliding-window slope: np.polyfit over each window, interpolated between window centres."""
    v, (step, half, dt, first) = a["v"], a["params"]
    step, half, first = int(step) or 1, int(half), int(first)
    count = len(v)
    d = np.zeros(count)
    previous, last, started = 0, 0.0, False
    for u in range(first, count, step):
        lo, hi = max(first, u - half * step), min(count, u + (half + 1) * step)
        idx = np.arange(lo, hi, step)
        slope = np.polyfit(idx * dt, v[idx], 1)[0] if len(idx) > 1 else last
        if not started:
            d[0] = slope
        base = d[previous]
        for j in range(previous, u):
            d[j] = base + (j - previous) * dt * (slope - base) / ((u - previous) * dt)
        d[u] = slope
        previous, last, started = u, slope, True
    d[previous + 1:] = last
    return {"d": d}


def savgol(a):
    v, (dt,) = a["v"], a["params"]
    return {"d": savgol_filter(v, 5, 1, deriv=1, delta=dt)}


def zero_phase(b, a_, x, tail):
    """Forward from the steady state of x[0] over x and `tail` copies of its last value, then the
    reversed result from rest."""
    extended = np.concatenate([x, np.full(tail, x[-1])])
    m = len(b)
    zi = lfiltic(b, a_, y=np.full(m - 1, x[0]), x=np.full(m - 1, x[0]))
    forward, _ = lfilter(b, a_, extended, zi=zi)
    backward = lfilter(b, a_, forward[::-1])
    return backward[::-1][: len(x)]


def filters(a):
    out = {"zero_phase": zero_phase(a["b"], a["a"], a["x"], int(a["tail"][0])),
           "from_rest": lfilter(a["b"], a["a"], a["x"])}
    out["derivative"] = np.gradient(out["zero_phase"], a["dt"][0], edge_order=2)
    return out


def integral(a):
    v = a["v"]
    return {"I": cumulative_trapezoid(v, dx=a["dt"][0], initial=0), "mean": np.mean(v), "std": np.std(v, ddof=0),
            "max": np.max(v), "min": np.min(v)}


def tables(a):
    out = {}
    for i, fc in enumerate(a["fc"]):
        b, a_ = butter(8, fc)
        out["b%d" % i], out["a%d" % i] = b, a_
    b, a_ = butter(5, [4500 / 22050, 5500 / 22050], btype="band")
    out["band_b"], out["band_a"] = b, a_
    b, a_ = butter(1, 0.32)
    out["first_b"], out["first_a"] = b, a_
    return out


OPERATIONS = {"transforms": transforms, "window_slope": window_slope, "savgol": savgol, "filters": filters,
              "integral": integral, "tables": tables}

def run_cases(operation, arrays):
    cases = {}
    for name, values in arrays.items():
        base, _, case = name.partition("#")
        cases.setdefault(case, {})[base] = values
    results = {}
    for case, inputs in cases.items():
        for name, values in OPERATIONS[operation](inputs).items():
            results[name + ("#" + case if case else "")] = values
    return results


if __name__ == "__main__":
    operation, source, target = sys.argv[1:4]
    write(target, run_cases(operation, read(source)))
