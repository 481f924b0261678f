#!/usr/bin/env python3
"""Times riz commands as whole processes beside the standard tools that do the
same job, on generated files, and checks that both write the same bytes.

    whole_commands.py RIZ WORKDIR [RUNS]

Prints one line per pair, for scripts/bench:
    command NAME OURS_S PEER_S OURS_MIB PEER_MIB SAME
with the median wall time and peak resident memory of RUNS runs each (the two
commands take turns, so a drift of the machine's speed falls on both). A child's
peak memory includes what this Python process held when it forked (about
10 MiB), so smaller figures read as that floor.
"""
import filecmp
import os
import random
import statistics
import subprocess
import sys
import time


FILES = {"numbers": "numbers.txt", "texts": "texts.txt", "cp852_2mb": "cp852_2mb.txt",
         "cp852_20mb": "cp852_20mb.txt", "polar": "polar.txt", "bearing": "bearing.txt",
         "angles": "angles.txt"}

# awk doing what each riz batch does, the same formula and the same text.
AWK_PI = "BEGIN { pi = atan2(0, -1) } "
# Degrees, minutes and seconds to hundredths, as riz angle --dms --dot prints them.
AWK_DMS = r"""
function dms(rad,   sign, h, d, m, s) {
  sign = rad < 0 ? "-" : ""; if (rad < 0) rad = -rad
  h = sprintf("%.0f", rad / pi * 180 * 360000)
  d = int(h / 360000); h -= d * 360000; m = int(h / 6000); s = (h - m * 6000) / 100
  if (h == 0 && d == 0) sign = ""
  return sprintf("%s%d\302\260 %02d' %05.2f\"", sign, d, m, s)
}
"""
AWK_POLAR = AWK_PI + r"""{ r = $3 / 200 * pi
  printf "%.3f %.3f\n", $4 * sin(r) + $1, $4 * cos(r) + $2 }"""
AWK_BEARING = AWK_PI + AWK_DMS + r"""{ dx = $3 - $1; dy = $4 - $2
  t = atan2(dx, dy); if (t < 0) t += 2 * pi
  printf "%.4f %.4f %s\n", t, sqrt(dx * dx + dy * dy), dms(t) }"""
AWK_ANGLE = AWK_PI + AWK_DMS + "{ print dms($1) }"
AWK_ANGLE_ONE = AWK_PI + AWK_DMS + "BEGIN { print dms(1) }"


def generate(workdir):
    rng = random.Random(1)
    files = {}
    path = os.path.join(workdir, "numbers.txt")
    with open(path, "w") as out:
        for _ in range(10**6):
            out.write("%.6f\n" % rng.uniform(-1e6, 1e6))
    files["numbers"] = path
    # Survey batches: a traverse's points, bearings in gon, distances; point pairs;
    # angles in radians.
    path = os.path.join(workdir, "polar.txt")
    with open(path, "w") as out:
        for _ in range(10**6):
            out.write("%.3f %.3f %.4f %.3f\n" % (rng.uniform(6e5, 9e5), rng.uniform(4e4, 3.6e5),
                                                 rng.uniform(0, 400), rng.uniform(1, 500)))
    files["polar"] = path
    path = os.path.join(workdir, "bearing.txt")
    with open(path, "w") as out:
        for _ in range(10**6):
            out.write("%.3f %.3f %.3f %.3f\n" % tuple(rng.uniform(1e5, 1e5 + 900)
                                                      for _ in range(4)))
    files["bearing"] = path
    path = os.path.join(workdir, "angles.txt")
    with open(path, "w") as out:
        for _ in range(10**6):
            out.write("%.9f\n" % rng.uniform(0, 6.283))
    files["angles"] = path
    path = os.path.join(workdir, "texts.txt")
    letters = "abcdefghijklmnopqrstuvwxyz"
    with open(path, "w") as out:
        for _ in range(10**6):
            out.write("".join(rng.choices(letters, k=rng.randint(5, 20))) + "\n")
    files["texts"] = path
    # Code page 852 text: ASCII with the Hungarian letters and line feeds.
    alphabet = bytes(range(32, 127)) + bytes(
        [0xA0, 0xA1, 0xA2, 0x82, 0x8B, 0x94, 0x99, 0x9A, 0x81, 0xA3, 0x90, 0x8A, 0xB5, 0x0A,
         # A DOS survey file's other characters: the degree sign, the section sign,
         # the multiplication sign and the no-break space, all of which 1250 has.
         0xF8, 0xF5, 0x9E, 0xFF])
    block = bytes(rng.choices(alphabet, k=2 << 20))
    for name, blocks in (("cp852_2mb", 1), ("cp852_20mb", 10)):
        path = os.path.join(workdir, name + ".txt")
        with open(path, "wb") as out:
            out.write(block * blocks)
        files[name] = path
    return files


def run(argv, output, env, stdin=None):
    """Wall seconds and peak resident MiB of one run, its stdout to output."""
    with open(output, "wb") as out, open(stdin or os.devnull, "rb") as source:
        started = time.perf_counter()
        child = subprocess.Popen(argv, stdout=out, stderr=subprocess.DEVNULL,
                                 stdin=source, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - started
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise SystemExit("whole_commands: %s exited with %d" % (argv, child.returncode))
    return elapsed, usage.ru_maxrss / 1024.0


def main():
    if sys.argv[1] == "--generate":
        generate(sys.argv[2])
        return
    riz, workdir = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    # Made by a process of its own: a child's peak memory as the kernel counts it
    # starts from what this process held when it forked.
    subprocess.run([sys.executable, __file__, "--generate", workdir], check=True)
    files = {name: os.path.join(workdir, file) for name, file in FILES.items()}
    # The C locale: GNU sort then orders by bytes, as riz orders ASCII text by units.
    env = dict(os.environ, LC_ALL="C")
    pairs = [
        ("sort_numeric", [riz, "sort", "--numeric", files["numbers"]],
         ["sort", "-n", files["numbers"]]),
        ("sort_texts", [riz, "sort", files["texts"]], ["sort", files["texts"]]),
        ("charset_20MB", [riz, "charset", "--from", "852", "--to", "1250", files["cp852_20mb"]],
         ["iconv", "-f", "CP852", "-t", "CP1250", files["cp852_20mb"]]),
        ("charset_2MB", [riz, "charset", "--from", "852", "--to", "1250", files["cp852_2mb"]],
         ["iconv", "-f", "CP852", "-t", "CP1250", files["cp852_2mb"]]),
    ]
    # Batches read standard input, as a script pipes them a file; the one-line
    # command measures start-up, over many runs.
    batches = [
        ("polar_batch", [riz, "polar", "--gon", "--decimals", "3", "-"], AWK_POLAR, "polar"),
        ("bearing_batch", [riz, "bearing", "--decimals", "4", "--dot", "-"], AWK_BEARING,
         "bearing"),
        ("angle_batch", [riz, "angle", "--dms", "--dot", "-"], AWK_ANGLE, "angles"),
    ]
    for name, ours, program, data in batches:
        pairs.append((name, ours, ["awk", program], files[data]))
    pairs.append(("angle_one", [riz, "angle", "1", "--dms", "--dot"],
                  ["awk", AWK_ANGLE_ONE], None))
    for pair in pairs:
        name, ours, peer = pair[:3]
        stdin = pair[3] if len(pair) > 3 else None
        ours_out = os.path.join(workdir, name + ".ours")
        peer_out = os.path.join(workdir, name + ".peer")
        figures = {"ours": [], "peer": []}
        run(ours, ours_out, env, stdin)  # warm the page cache
        # A start-up is a millisecond or two: many runs make its median steady.
        for _ in range(runs * 100 if name == "angle_one" else runs):
            figures["ours"].append(run(ours, ours_out, env, stdin))
            figures["peer"].append(run(peer, peer_out, env, stdin))
        same = filecmp.cmp(ours_out, peer_out, shallow=False)
        median = lambda side, i: statistics.median(f[i] for f in figures[side])
        print("command %s %.6f %.6f %.1f %.1f %s" % (
            name, median("ours", 0), median("peer", 0), median("ours", 1), median("peer", 1),
            "yes" if same else "no"))
        for path in (ours_out, peer_out):
            os.remove(path)


if __name__ == "__main__":
    main()
