#!/usr/bin/python3
"""Measures the built Tolva-Pre.vst3 through the command-line VST3 test host and draws its
responses: every curve comes from the plug-in's output. The magnitude responses are compared
with the analog prototypes the engine tests use (engine/tests/library_test.cpp and
engine/tests/support/AnalogPrototypes.h) within the tests' tolerances, and the VU meter with
its reading law (processor/tests/VuMeter_test.cpp); the script fails when one is off.

    response_plots.py [--build DIR] [--quick] [--plots DIR]

Without --plots it measures and checks only. The engine adds a noise floor at -120 dBFS whose
seed comes from the clock, so renders differ at that level.
"""

import argparse
import concurrent.futures
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

try:
    import numpy as np
except ImportError:
    sys.exit("response_plots: needs Debian's python3-numpy (scripts/bootstrap installs it)")

RATE = 44100
# The band in which the engine tests check magnitudes.
TEST_BAND = (20.0, 16000.0)
# The harmonics tone: the transformers part ways at low frequencies, where their cores saturate.
TONE, TONE_DB, HARMONICS = 100, -20.0, 15
INTERNAL_BIT = 0x80000000


def fail(text):
    print("response_plots: " + text, file=sys.stderr)
    sys.exit(1)


# ---- float WAV files (the test host reads and writes them through libsndfile) ----

def write_wav(path, samples):
    data = np.ascontiguousarray(samples, dtype="<f4")
    frames, channels = data.shape
    fmt = struct.pack("<HHIIHH", 3, channels, RATE, RATE * channels * 4, channels * 4, 32)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, frames)
            + b"data" + struct.pack("<I", data.nbytes) + data.tobytes())
    with open(path, "wb") as file:
        file.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_wav(path):
    with open(path, "rb") as file:
        raw = file.read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        raise ValueError(path + " is not a WAV file")
    at, fmt, data = 12, None, None
    while at + 8 <= len(raw):
        tag, size = raw[at:at + 4], struct.unpack("<I", raw[at + 4:at + 8])[0]
        if tag == b"fmt ":
            fmt = raw[at + 8:at + 8 + size]
        elif tag == b"data":
            data = raw[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    if fmt is None or data is None:
        raise ValueError(path + " has no format or no data")
    kind, channels, rate, _, _, bits = struct.unpack("<HHIIHH", fmt[:16])
    if kind == 0xFFFE:
        kind = struct.unpack("<H", fmt[24:26])[0]
    if kind != 3 or bits not in (32, 64) or rate != RATE:
        raise ValueError("%s: expected float samples at %d Hz" % (path, RATE))
    return np.frombuffer(data, dtype="<f4" if bits == 32 else "<f8").reshape(-1, channels).astype(float)


# ---- the plug-in through the test host ----

class Plugin:
    """Renders through the bundle with the test host. Parameters are given by title; without an
    edit controller the host knows only ids, so the titles are looked up in the bundle's contents
    file (ids count up from 0 in the order of its <vst> list, internal ones carry the top bit)."""

    def __init__(self, host, bundle, folder):
        if not (os.path.isfile(host) and os.access(host, os.X_OK)):
            fail("no test host at %s: build the target vst3-testhost first" % host)
        module = os.path.join(bundle, "Contents", "x86_64-linux", "Tolva-Pre.so")
        if not os.path.isfile(module):
            fail("no plug-in bundle at %s (%s is missing): build the target Tolva-Pre first" % (bundle, module))
        self.host, self.bundle, self.folder, self.count = host, bundle, folder, 0
        self.ids = self._contents_ids()
        listing = self._run(["--list"])
        self.by_title = "no edit controller" not in listing

    def _contents_ids(self):
        path = os.path.join(self.bundle, "Contents", "Resources", "Tolva-Pre.xml")
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            fail("cannot read the bundle's contents file %s: %s" % (path, error))
        ids = {}
        for section, base in (("vst", 0), ("internal", INTERNAL_BIT)):
            node = root.find(section)
            for index, param in enumerate(node.findall("param") if node is not None else []):
                ids[param.get("display_name") or param.get("name")] = base | index
        return ids

    def _run(self, arguments):
        command = [self.host, self.bundle] + arguments
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            fail("the test host failed (%d): %s\n%s%s" % (result.returncode, " ".join(command), result.stdout,
                                                         result.stderr))
        return result.stdout

    def _name(self, title):
        if self.by_title:
            return title
        if title not in self.ids:
            fail('the bundle has no parameter "%s"' % title)
        return str(self.ids[title])

    def render(self, params, signal=None, seconds=None, meter=None):
        """Channel 1 of the output for a generated signal (test host SPEC) or an array, and the last
        value the plug-in sent for the internal parameter `meter` when one is asked for."""
        self.count += 1
        stem = os.path.join(self.folder, "render%d" % self.count)
        arguments = ["--rate", str(RATE), "--block", "64", "--out", stem + "-out.wav"]
        arguments += ["--pump-ms", "300" if meter else "0"]
        if isinstance(signal, str):
            arguments += ["--signal", signal, "--seconds", str(seconds)]
        else:
            write_wav(stem + "-in.wav", np.column_stack([signal, signal]))
            arguments += ["--in", stem + "-in.wav"]
        for title, value in params.items():
            arguments += ["--param", "%s=%.9g" % (self._name(title), value)]
        text = self._run(arguments)
        try:
            output = read_wav(stem + "-out.wav")[:, 0]
        except (OSError, ValueError) as error:
            fail("cannot read the test host's output: %s" % error)
        for name in (stem + "-in.wav", stem + "-out.wav"):
            if os.path.exists(name):
                os.remove(name)
        if meter is None:
            return output
        found = re.search(r"setInternalParam %d: \d+ messages, last (\S+)" % self.ids[meter], text)
        if not found:
            fail("the plug-in sent no value for %s:\n%s" % (meter, text))
        return output, float(found.group(1))


# ---- the analog prototypes of the engine tests (engine/tests/support/AnalogPrototypes.h) ----

def jw(f):
    return 2j * np.pi * f


def db_gain(db):
    return 10.0 ** (db / 20.0)


def order1_high_pass(corner, f, gain_db=0.0):
    s = jw(f)
    return db_gain(gain_db) * s / (s + 2 * np.pi * corner)


def order1_low_pass(corner, f, gain_db=0.0):
    w = 2 * np.pi * corner
    return db_gain(gain_db) * w / (jw(f) + w)


def order1_high_shelf_lower_corner(shelf, gain_db, f):
    g = db_gain(gain_db)
    w = 2 * np.pi * (shelf * g if g > 1.0 else shelf)
    s = jw(f)
    return (g * s + w) / (s + w)


def bell(centre, q, gain_db, f):
    s, w0, g = jw(f), 2 * np.pi * centre, db_gain(gain_db)
    if g >= 1.0:
        return (s * s + (g / q) * w0 * s + w0 * w0) / (s * s + (1.0 / q) * w0 * s + w0 * w0)
    return (s * s + (1.0 / q) * w0 * s + w0 * w0) / (s * s + (1.0 / (q * g)) * w0 * s + w0 * w0)


def constant_q_high_shelf(shelf, q, gain_db, f):
    a = db_gain(gain_db)
    w0 = 2 * np.pi * shelf
    wc = w0 * np.sqrt(a) if a < 1.0 else w0
    s = jw(f)
    return (a * s * s + np.sqrt(a) * wc / q * s + wc * wc) / (s * s + wc / q * s + wc * wc)


def high_shelf_centre(shelf, q, gain_db, f):
    a = 10.0 ** (max(abs(gain_db), 0.0001) / 40.0)
    return constant_q_high_shelf(shelf * np.sqrt(a), q, gain_db, f)


def low_shelf_upper_corner(shelf, q, gain_db, f):
    return db_gain(gain_db) * constant_q_high_shelf(shelf, q, -gain_db, f)


def order2_high_pass(corner, q, f):
    s, w = jw(f), 2 * np.pi * corner
    return s * s / (s * s + w / q * s + w * w)


def transformer_linear(f):
    w = np.exp(-2 * np.pi * 5.0 / RATE)
    z_inverse = np.exp(-2j * np.pi * f / RATE)
    return (1.0 - z_inverse) / (1.0 - w * z_inverse)


def fixed_chain(f):
    return (order1_high_pass(9.4, f) * order1_low_pass(30000.0, f, 0.2) * order1_high_pass(5.0, f)
            * transformer_linear(f))


# The tests' tolerances in dB by frequency.
def equaliser_tolerance(f):
    return np.where(f <= 2000, 0.1, np.where(f <= 5000, 0.15, 0.3))


def fixed_path_tolerance(f):
    return np.where(f <= 5000, 0.02, 0.08)


# ---- what is measured ----

PRESENCE_FREQS = [360, 700, 1600, 3200, 4800, 7200]
LOW_SHELF_FREQS = [35, 60, 110, 220]
HIGH_PASS_FREQS = [50, 80, 160, 300]


def step(index, count):
    return index / (count - 1)


# The bands drawn: (name, frequency title, gain title, frequencies; None for the fixed high shelf).
BANDS = [("high", None, "Ch.1: High Shelf Gain", None),
         ("presence", "Ch.1: Presence Freq", "Ch.1: Presence Gain", PRESENCE_FREQS),
         ("low", "Ch.1: Low Shelf Freq", "Ch.1: Low Shelf Gain", LOW_SHELF_FREQS)]

# The extreme settings of the tests with their prototypes, by (band, frequency, gain in dB).
BAND_PROTOTYPES = {
    ("high", None, 18): lambda f: order1_high_shelf_lower_corner(1132, 20.799999, f) * bell(880, 0.63, -2.5, f),
    ("high", None, -18): lambda f: order1_high_shelf_lower_corner(1463, -17.92, f) * bell(880, 0.63, 2.8, f),
    ("presence", 360, 18): lambda f: bell(340, 1.4, 19.059999, f) * order1_high_shelf_lower_corner(5600, -0.4, f),
    ("presence", 7200, -18): lambda f: (bell(6987, 3.23, -19.799999, f) * high_shelf_centre(12480, 7, -0.2, f)
                                        * order1_high_shelf_lower_corner(20000, 4.4, f)),
    ("presence", 3200, 18): lambda f: (bell(3194, 1.34, 18.969999, f) * high_shelf_centre(12281, 7, 0.1, f)
                                       * order1_high_shelf_lower_corner(20000, -0.8, f)),
    ("low", 35, 18): lambda f: low_shelf_upper_corner(179, 0.5, 14.3, f) * bell(480, 0.78, -1, f),
    ("low", 220, -18): lambda f: low_shelf_upper_corner(635, 0.56, -18.4, f) * bell(1700, 0.7, 1, f),
    ("low", 220, 18): lambda f: low_shelf_upper_corner(770, 0.55, 15, f) * bell(2132, 0.8, -0.4, f),
}

HIGH_PASS_PROTOTYPES = [(37, 1, 27, 120, -4.1), (64, 1.5, 67, 254, -5.18), (140, 1.5, 90, 400, -7.8),
                        (273, 1.7, 321, 580, -5.5)]


def high_pass_prototype(index):
    f2, q2, f1, shelf, shelf_db = HIGH_PASS_PROTOTYPES[index]
    return lambda f: (order2_high_pass(f2, q2, f) * order1_high_pass(f1, f)
                      * low_shelf_upper_corner(shelf, 0.54, shelf_db, f))


def band_parameters(setting):
    band, freq, gain_db = setting
    _, freq_title, gain_title, freqs = next(b for b in BANDS if b[0] == band)
    params = {gain_title: (gain_db + 18.0) / 36.0}
    if freqs:
        params[freq_title] = step(freqs.index(freq), len(freqs))
    return params


def band_settings(quick):
    """(band, frequency, gain in dB) of the equaliser figure; only the tested ones when quick."""
    if quick:
        return list(BAND_PROTOTYPES)
    settings = [("high", None, gain_db) for gain_db in (-18, -9, 9, 18)]
    for band, _, _, freqs in BANDS[1:]:
        settings += [(band, freq, gain_db) for freq in freqs for gain_db in (-18, 18)]
    return settings


class Sweep:
    """An exponential sine sweep between silences, one whole number of seconds long, so that the
    engine tests' frequencies fall on bins."""

    def __init__(self, sweep_seconds, amplitude):
        lead, tail = int(0.25 * RATE), int(1.0 * RATE)
        count = int(sweep_seconds * RATE)
        t = np.arange(count) / RATE
        low, high = 10.0, 20000.0
        rate = sweep_seconds / np.log(high / low)
        sweep = amplitude * np.sin(2 * np.pi * low * rate * (np.exp(t / rate) - 1.0))
        fade = int(0.01 * RATE)
        ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(fade) / fade)
        sweep[:fade] *= ramp
        sweep[-fade:] *= ramp[::-1]
        total = int(np.ceil((lead + count + tail) / RATE)) * RATE
        self.signal = np.zeros(total)
        self.signal[lead:lead + count] = sweep
        self.spectrum = np.fft.rfft(self.signal)
        self.bins = np.fft.rfftfreq(total, 1.0 / RATE)

    def response(self, output):
        """H(f) on every bin up to 20 kHz (bins below 10 Hz dropped)."""
        keep = (self.bins >= 10.0) & (self.bins <= 20000.0)
        return self.bins[keep], np.fft.rfft(output[:len(self.signal)])[keep] / self.spectrum[keep]


def db(value):
    return 20.0 * np.log10(np.maximum(np.abs(value), 1e-30))


class Check:
    """Deviations of measured responses from their prototypes within the tests' tolerances."""

    def __init__(self):
        self.largest, self.failures = {}, []

    def compare(self, group, name, freqs, measured, prototype, tolerance):
        band = (freqs >= TEST_BAND[0]) & (freqs <= TEST_BAND[1])
        deviation = np.abs(db(measured[band]) - db(prototype(freqs[band])))
        worst = int(np.argmax(deviation))
        self.largest[group] = max(self.largest.get(group, 0.0), float(deviation[worst]))
        over = deviation > tolerance(freqs[band])
        print("  %-28s largest deviation %.3f dB at %.0f Hz" % (name, deviation[worst], freqs[band][worst]))
        if over.any():
            at = freqs[band][over][0]
            self.failures.append("%s: %.3f dB off its prototype at %.0f Hz (tolerance %.2f dB)"
                                 % (name, deviation[over][0], at, float(tolerance(np.array(at)))))


def measure(plugin, quick, jobs):
    # Equaliser settings are measured loud, against the flat setting at the same level; the
    # transformer circuits quietly, before circuit 2's core saturates in the bass.
    sweep = Sweep(1.0 if quick else 3.0, db_gain(-20.0))
    quiet = Sweep(1.0 if quick else 3.0, db_gain(-40.0))
    check = Check()
    results = {}
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)

    def later(key, *arguments, **options):
        results[key] = pool.submit(plugin.render, *arguments, **options)

    later("flat", {}, sweep.signal)
    for circuit in (0.0, 1.0):
        later(("circuit", circuit), {"Ch.1: Transformer Circuit": circuit}, quiet.signal)
    bands = band_settings(quick)
    for setting in bands:
        later(setting, band_parameters(setting), sweep.signal)
    for index in range(len(HIGH_PASS_FREQS)):
        later(("hp", index), {"Ch.1: Enable High-Pass": 1.0, "Ch.1: High-Pass Freq": step(index, 4)}, sweep.signal)
    drives = [1.0] if quick else [0.5, 0.75, 1.0]
    for circuit in (0.0, 1.0):
        for drive in drives:
            later(("harmonics", circuit, drive), {"Ch.1: Transformer Circuit": circuit, "Ch.1: Input Gain": drive},
                  "sine:%g:%g" % (TONE, db_gain(TONE_DB)), 1.5)
    levels = [-30.0, -10.0] if quick else list(np.arange(-40.0, 1.0, 2.5))
    for calibration in range(3):
        for level in levels:
            later(("vu", calibration, level), {"VU Meter Calibration": step(calibration, 3)},
                  "sine:1000:%.6f" % db_gain(level), 1.0, meter="Ch1OutputVumeter")
    pool.shutdown(wait=True)
    results = {key: future.result() for key, future in results.items()}

    print("magnitude responses (%d renders at %d Hz, %s sweep):" % (len(results), RATE,
                                                                    "1 s" if quick else "3 s"))
    freqs, flat = sweep.response(results["flat"])
    curves = {("circuit", c): quiet.response(results[("circuit", c)])[1] for c in (0.0, 1.0)}
    check.compare("fixed path", "default settings", freqs, curves[("circuit", 0.0)], fixed_chain,
                  fixed_path_tolerance)
    for setting in bands:
        relative = sweep.response(results[setting])[1] / flat
        curves[setting] = relative
        if setting in BAND_PROTOTYPES:
            band, freq, gain_db = setting
            name = "%s %s%+d dB" % (band, "%d Hz " % freq if freq else "", gain_db)
            check.compare("equaliser", name, freqs, relative, BAND_PROTOTYPES[setting], equaliser_tolerance)
    for index, corner in enumerate(HIGH_PASS_FREQS):
        relative = sweep.response(results[("hp", index)])[1] / flat
        curves[("hp", index)] = relative
        check.compare("equaliser", "high-pass %d Hz" % corner, freqs, relative, high_pass_prototype(index),
                      equaliser_tolerance)

    print("VU meter readings against the law (sine peak level minus the calibration):")
    meters = {}
    for calibration, reference in enumerate((-18.0, -14.0, -8.0)):
        rows = []
        for level in levels:
            output, reading = results[("vu", calibration, level)]
            tail = output[-RATE // 2:]
            peak_db = 10.0 * np.log10(2.0 * np.mean(tail * tail))
            expected = np.clip(peak_db - reference, -20.0, 3.0)
            rows.append((peak_db, reading * 23.0 - 20.0, expected))
        rows = np.array(rows)
        meters[reference] = rows
        deviation = np.abs(rows[:, 1] - rows[:, 2])
        check.largest["meter"] = max(check.largest.get("meter", 0.0), float(deviation.max()))
        print("  calibration %+.0f dBFS: largest deviation %.3f dB" % (reference, deviation.max()))
        # The meter's own test allows 1e-3 of its 23 dB scale.
        if deviation.max() > 0.023:
            check.failures.append("VU meter at %+.0f dBFS: %.3f dB off its law" % (reference, deviation.max()))

    harmonics = {}
    for (kind, *key), value in results.items():
        if kind == "harmonics":
            tail = value[-RATE:]
            spectrum = np.abs(np.fft.rfft(tail)) * 2.0 / len(tail)
            harmonics[tuple(key)] = spectrum[TONE * np.arange(1, HARMONICS + 1)]
    return freqs, curves, bands, drives, harmonics, meters, check


# ---- pictures ----

def plots(folder, freqs, curves, bands, drives, harmonics, meters):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        fail("drawing needs Debian's python3-matplotlib (scripts/bootstrap installs it)")

    plt.rcParams.update({"font.size": 8, "axes.grid": True, "grid.alpha": 0.3, "lines.linewidth": 1.0,
                         "legend.fontsize": 6.5, "legend.frameon": False})
    # Fewer points than bins: every plotted point is one measured bin.
    picked = np.unique(np.searchsorted(freqs, np.geomspace(20.0, 20000.0, 600)))
    f = freqs[picked]

    def frequency_axis(axis, top=None, bottom=None):
        axis.set_xscale("log")
        axis.set_xlim(20, 20000)
        axis.set_xlabel("Hz")
        if top is not None:
            axis.set_ylim(bottom, top)

    def save(figure, name):
        figure.tight_layout()
        figure.savefig(os.path.join(folder, name), dpi=90, metadata={"Software": None})
        plt.close(figure)
        print("wrote " + os.path.join(folder, name))

    figure, axes = plt.subplots(1, 3, figsize=(10, 3.2), sharey=True)
    for axis, (band, _, _, band_freqs), title in zip(axes, BANDS, ("High shelf", "Presence, -18 and +18 dB",
                                                                  "Low shelf, -18 and +18 dB")):
        colours = plt.cm.viridis(np.linspace(0, 0.85, len(band_freqs or [0, 0, 0, 0])))
        for setting in (s for s in bands if s[0] == band):
            _, freq, gain_db = setting
            colour = colours[band_freqs.index(freq) if freq else [-18, -9, 9, 18].index(gain_db)]
            label = ("%d Hz" % freq if gain_db > 0 else None) if freq else "%+d dB" % gain_db
            axis.plot(f, db(curves[setting][picked]), color=colour, label=label)
            if setting in BAND_PROTOTYPES:
                axis.plot(f, db(BAND_PROTOTYPES[setting](f)), ":", color="red", linewidth=0.9)
        axis.set_title(title)
        frequency_axis(axis, 21, -21)
        axis.legend(loc="upper right" if band == "low" else "lower left", ncol=2)
    axes[0].set_ylabel("dB against the flat setting")
    save(figure, "response-equaliser.png")

    figure, axis = plt.subplots(figsize=(5, 3.2))
    for index, corner in enumerate(HIGH_PASS_FREQS):
        axis.plot(f, db(curves[("hp", index)][picked]), label="%d Hz" % corner)
        axis.plot(f, db(high_pass_prototype(index)(f)), ":", color="red", linewidth=0.9)
    axis.set_title("High-pass settings")
    axis.set_ylabel("dB against the high-pass off")
    frequency_axis(axis, 3, -40)
    axis.legend(loc="lower right")
    save(figure, "response-highpass.png")

    figure, axes = plt.subplots(1, 3, figsize=(10, 3.2))
    axes[0].plot(f, db(curves[("circuit", 0.0)][picked]), label="Circuit 1")
    axes[0].plot(f, db(curves[("circuit", 1.0)][picked]), "--", label="Circuit 2")
    axes[0].plot(f, db(fixed_chain(f)), ":", color="red", linewidth=0.9, label="prototype")
    axes[0].set_title("Circuits at default settings, -40 dBFS")
    axes[0].set_ylabel("dB")
    frequency_axis(axes[0], 1, -3)
    axes[0].legend(loc="lower center")
    numbers = np.arange(1, HARMONICS + 1)
    for axis, circuit in zip(axes[1:], (0.0, 1.0)):
        for drive in drives:
            axis.plot(numbers, db(harmonics[(circuit, drive)]), "o-", markersize=3, linewidth=0.8,
                      label="input gain %.0f dB" % (-80.0 + 60.0 * drive))
        axis.set_title("Circuit %d: %d Hz at %.0f dBFS" % (circuit + 1, TONE, TONE_DB))
        axis.set_xlabel("harmonic")
        axis.set_ylabel("dBFS")
        axis.set_ylim(-170, 0)
        axis.set_xticks(numbers[::2])
        axis.legend(loc="upper right")
    save(figure, "response-transformer.png")

    figure, axis = plt.subplots(figsize=(5, 3.2))
    for reference, rows in meters.items():
        axis.plot(rows[:, 0], rows[:, 1], "o", markersize=3, label="%+.0f dBFS" % reference)
        axis.plot(rows[:, 0], rows[:, 2], ":", color="red", linewidth=0.9)
    axis.set_title("VU meter by calibration, 1 kHz sine")
    axis.set_xlabel("output sine peak, dBFS")
    axis.set_ylabel("reading, VU dB")
    axis.legend(loc="lower right")
    save(figure, "response-vumeter.png")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Measures Tolva-Pre.vst3 through the VST3 test host.")
    parser.add_argument("--build", default=os.path.join(root, "build", "release"),
                        help="build folder holding Tolva-Pre.vst3 and tools/vst3-testhost (default build/release)")
    parser.add_argument("--quick", action="store_true", help="short sweeps, only the tested settings")
    parser.add_argument("--plots", metavar="DIR", help="write the PNG figures into DIR")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="renders at once")
    options = parser.parse_args()

    host = os.path.join(options.build, "tools", "vst3-testhost", "vst3-testhost")
    bundle = os.path.join(options.build, "Tolva-Pre.vst3")
    with tempfile.TemporaryDirectory(prefix="tolva-responses-") as folder:
        plugin = Plugin(host, bundle, folder)
        freqs, curves, bands, drives, harmonics, meters, check = measure(plugin, options.quick, max(1, options.jobs))
    if options.plots:
        os.makedirs(options.plots, exist_ok=True)
        plots(options.plots, freqs, curves, bands, drives, harmonics, meters)
    print("largest deviations: " + ", ".join("%s %.3f dB" % item for item in check.largest.items()))
    if check.failures:
        fail("measured responses outside the engine tests' tolerances:\n  " + "\n  ".join(check.failures))


if __name__ == "__main__":
    main()
