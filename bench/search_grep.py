#!/usr/bin/env python3
"""`folioweaver search` against `grep -ril`, whole processes side by side in one run.

  search_grep.py [--program PROGRAM] [--before OTHER] [--rounds N] [--optimised yes|no|both]
                 [CORPUS ...]

For every corpus (a folder of HTML pages; by default the Python documentation of
python3.11-doc and the Node.js API documentation that Debian's nodejs package carries,
where present) the
program compiles the corpus into an eBook (its index.html, or the first page found, as
the home page; once with the eBook's "optimise searching" option and once without, as
--optimised asks) and extracts it; the pages the search tests (names ending in .htm*)
stay in a folder for grep. Then, for each phrase, rounds alternate (the order swapped
every round) between

    PROGRAM search EBOOK PHRASE          the whole process, standard output to /dev/null
    grep -ril PHRASE PAGES               the same, over the extracted pages

each run once before the rounds, so both read from a warm page cache. Wall time is taken
around the process (spawn to exit); peak resident memory is the median of five runs
under /usr/bin/time.
`PROGRAM list EBOOK` is measured the same way for the memory comparison. With --before,
another build's `search` of the same eBook joins the rounds (its own columns).

Phrases: FW_SEARCH_PHRASES="a|b|c" sets them for every corpus; otherwise they are
chosen from the corpus itself, the same way for any corpus: a rare word (a word of at
least 8 letters in about 1-5% of the pages), "the", an absent phrase, and a two-word
phrase (two words of at least 4 letters, side by side in about 5-20% of the pages).

Prints one Markdown table per eBook: medians of wall time (ms), the ratio search/grep,
medians of processor time (user and system, all threads),
each program's peak resident memory (MiB), hits and grep's file count, and the load
average before and after.
"""
import argparse
import collections
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

DEFAULT_CORPORA = ["/usr/share/doc/python3.11/html", "/usr/share/doc/nodejs/api"]


def run(argv):
    """Wall seconds, resource usage and exit status of one process."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.close(devnull)
    return wall, usage, os.waitstatus_to_exitcode(status)


def peak_kib(argv, scratch):
    """Peak resident KiB of the process, the median of five runs of /usr/bin/time (a
    process spawned from this one would count this interpreter's memory too)."""
    out = os.path.join(scratch, "rss")
    peaks = []
    for _ in range(5):
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + argv,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            peaks.append(int(f.read().split()[-1]))
    return statistics.median(peaks)


def count_lines(argv):
    out = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return len(out.splitlines())


def is_page(name):
    ext = os.path.splitext(name)[1]
    return ext[:4].lower() == ".htm"


def home_page(corpus):
    for name in ("index.html", "index.htm"):
        if os.path.isfile(os.path.join(corpus, name)):
            return os.path.join(corpus, name)
    for folder, _, files in sorted(os.walk(corpus)):
        for f in sorted(files):
            if is_page(f):
                return os.path.join(folder, f)
    raise SystemExit(f"{corpus}: no page")


def profile(path):
    """A profile (.fwp) that turns on the eBook's optimised searching."""
    def string(s):
        b = s.encode()
        return struct.pack("<i", len(b)) + b
    with open(path, "wb") as f:
        f.write(b"\x5a" * 16 + struct.pack("<i", 1) + string("cbOptimizeSearching") +
                string("cbChecked"))


TAG = re.compile(rb"<[^>]*>")
# Words as they stand in the text between two tags (letter case kept): lower-case letters
# between characters that are no letters or digits; and two such words with one space
# between them. Taken between tags, so that grep finds them in the files as they are.
WORD = re.compile(rb"(?<![A-Za-z0-9])[a-z]{8,}(?![A-Za-z0-9])")
PAIR = re.compile(rb"(?<![A-Za-z0-9])(?=([a-z]{4,} [a-z]{4,})(?![A-Za-z0-9]))")


def choose_phrases(pages):
    """A rare word, "the", an absent phrase and a two-word phrase, from the pages' text."""
    words = collections.Counter()
    pairs = collections.Counter()
    for path in pages:
        with open(path, "rb") as f:
            segments = TAG.split(f.read())
        words.update(set(w for t in segments for w in WORD.findall(t)))
        pairs.update(set(p for t in segments for p in PAIR.findall(t)))
    n = len(pages)

    def pick(counter, low, high):
        fitting = [k for k, c in counter.items() if low * n <= c <= high * n]
        if not fitting:
            fitting = list(counter)
        target = (low + high) / 2 * n
        return min(fitting, key=lambda k: (abs(counter[k] - target), k))

    rare = pick(words, 0.01, 0.05).decode()
    pair = pick(pairs, 0.05, 0.20).decode()
    return [rare, "the", "xyzzy plugh", pair]


def measure(commands, rounds, scratch):
    """Median wall (ms) and peak (KiB) of each command, in alternating order."""
    for argv in commands.values():
        run(argv)  # warm page cache
    walls = {k: [] for k in commands}
    cpus = {k: [] for k in commands}
    keys = list(commands)
    for r in range(rounds):
        order = keys if r % 2 == 0 else keys[::-1]
        for k in order:
            wall, usage, _ = run(commands[k])
            walls[k].append(wall * 1000)
            cpus[k].append((usage.ru_utime + usage.ru_stime) * 1000)
    return ({k: statistics.median(v) for k, v in walls.items()},
            {k: statistics.median(v) for k, v in cpus.items()},
            {k: peak_kib(argv, scratch) for k, argv in commands.items()})


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", default="build/folioweaver")
    ap.add_argument("--before", help="another build, measured in the same rounds")
    ap.add_argument("--rounds", type=int, default=int(os.environ.get("FW_SEARCH_ROUNDS", 11)))
    ap.add_argument("--optimised", choices=["yes", "no", "both"], default="both")
    ap.add_argument("corpora", nargs="*")
    args = ap.parse_args()
    program = os.path.realpath(args.program)
    before_program = os.path.realpath(args.before) if args.before else None
    corpora = args.corpora or [c for c in DEFAULT_CORPORA if os.path.isdir(c)]
    if not corpora:
        raise SystemExit("no corpus (install python3.11-doc or nodejs-doc, or name a folder)")
    modes = {"yes": [True], "no": [False], "both": [True, False]}[args.optimised]

    scratch = tempfile.mkdtemp(prefix="fw-search-grep.")
    env_registry = os.path.join(scratch, "registry.db")
    os.environ["FOLIOWEAVER_REGISTRY"] = env_registry
    try:
        fwp = os.path.join(scratch, "optimised.fwp")
        profile(fwp)
        print(f"{os.cpu_count()} cores, {args.rounds} rounds, program {program}")
        for ci, corpus in enumerate(corpora):
            pages_dir = None
            phrases = None
            for optimised in modes:
                book = os.path.join(scratch, f"book{ci}{'o' if optimised else ''}")
                cmd = [program, "compile", home_page(corpus), "-o", book]
                if optimised:
                    cmd += ["--profile", fwp]
                subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
                if pages_dir is None:
                    pages_dir = os.path.join(scratch, f"pages{ci}")
                    subprocess.run([program, "extract", book, pages_dir], check=True,
                                   stdout=subprocess.DEVNULL)
                    pages = []
                    for folder, _, files in os.walk(pages_dir):
                        for f in files:
                            p = os.path.join(folder, f)
                            if is_page(f):
                                pages.append(p)
                            else:
                                os.unlink(p)
                    size = sum(os.path.getsize(p) for p in pages)
                    env = os.environ.get("FW_SEARCH_PHRASES")
                    phrases = env.split("|") if env else choose_phrases(pages)
                    print(f"\n{corpus}: {len(pages)} pages, {size / 1e6:.1f} MB; eBook "
                          f"{os.path.getsize(book) / 1e6:.1f} MB")
                before = loadavg()
                rows = []
                list_peak = measure({"list": [program, "list", book]}, 1, scratch)[2]["list"]
                for phrase in phrases:
                    commands = {"search": [program, "search", book, phrase],
                                "grep": ["grep", "-ril", phrase, pages_dir]}
                    if before_program:
                        commands["before"] = [before_program, "search", book, phrase]
                    walls, cpus, peaks = measure(commands, args.rounds, scratch)
                    hits = count_lines([program, "search", book, phrase])
                    files = count_lines(["grep", "-ril", phrase, pages_dir])
                    rows.append((phrase, hits, files, walls, cpus, peaks))
                after = loadavg()
                print(f"\noptimised searching {'on' if optimised else 'off'}; "
                      f"load average {before} before, {after} after; "
                      f"`list` peak {list_peak / 1024:.1f} MiB")
                extra = " before: ms, ratio, processor ms, MiB |" if before_program else ""
                print("\n| Phrase | hits / grep files | search ms | grep ms | ratio "
                      "| processor ms: search, grep | search MiB | grep MiB | search - list MiB |"
                      + extra)
                print("|---|---|---|---|---|---|---|---|---|" + ("---|" if extra else ""))
                for phrase, hits, files, walls, cpus, peaks in rows:
                    ratio = walls["search"] / walls["grep"]
                    print(f"| \"{phrase}\" | {hits} / {files} | {walls['search']:.1f} "
                          f"| {walls['grep']:.1f} | **{ratio:.2f}** "
                          f"| {cpus['search']:.0f}, {cpus['grep']:.0f} "
                          f"| {peaks['search'] / 1024:.1f} | {peaks['grep'] / 1024:.1f} "
                          f"| {(peaks['search'] - list_peak) / 1024:.1f} |", end="")
                    if before_program:
                        print(f" {walls['before']:.1f}, {walls['before'] / walls['grep']:.2f}, "
                              f"{cpus['before']:.0f}, {peaks['before'] / 1024:.1f} |", end="")
                    print()
                sys.stdout.flush()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
