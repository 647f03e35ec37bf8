#!/usr/bin/env python3
"""The benchmark suite of the diary: a season of 10 thousand and of 1 million
work rows on SQLite and on PostgreSQL, every figure run several times with the
two sizes alternating, a table of medians, ratios, engine floors and peak
memory, and the load figure of twenty workstations on one PostgreSQL server.

Run through scripts/bench, which builds the programs first. The seasons are
made once and kept in the cache folder ($DENIK_BENCH_CACHE, by default
~/.cache/denik-bench), one subfolder per schema version.
"""

import argparse
import os
import re
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BIN = Path(os.environ.get("DENIK_BUILD_DIR", ROOT / "build")) / "bin"
PG_BIN = Path("/usr/lib/postgresql/15/bin")
SEASONS = {"10k": 5000, "1m": 500000}
# The sizes measured in this run (all unless told otherwise).
SIZES = dict(SEASONS)
ENGINES = ("sqlite", "postgresql")
MIB = 1024 * 1024
# Trips 1..5000 of a season: the whole 10 k season, a hundredth of the 1 M one.
REPORT_FILTER = "Vyjezdy.ID <= 5000"
REPORT_ORDER = "ORDER BY Vyjezdy.Rok, Vyjezdy.Mesic, Vykony.TridaC"


def log(text):
    print(text, file=sys.stderr, flush=True)


def schema_version():
    """The schema version the programs create (1 for programs before versions were recorded)."""
    done = subprocess.run([str(BIN / "denik-admin"), "version"], capture_output=True, text=True)
    found = re.search(r"(\d+)", done.stdout) if done.returncode == 0 else None
    return int(found.group(1)) if found else 1


def copy_cluster(source, target):
    """Copies a PostgreSQL cluster folder, owned by the server's user."""
    subprocess.run(["cp", "-a", str(source), str(target)], check=True)
    if os.getuid() == 0:
        subprocess.run(["chown", "-R", "postgres", str(target)], check=True)


def run_owned(command, **kwargs):
    """Runs a command as the owner of the PostgreSQL cluster."""
    if os.getuid() == 0:
        command = ["runuser", "-u", "postgres", "--"] + command
    return subprocess.run(command, check=True, **kwargs)


def write_udl(path, init_string):
    tmp = path.with_suffix(".tmp")
    tmp.write_text("[oledb]\n; Everything after this line is an OLE DB initstring\n" + init_string + "\n",
                   encoding="utf-8")
    tmp.replace(path)


class PgServer:
    """A PostgreSQL cluster in a folder, started on loopback for one use."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.port = None

    @property
    def log_path(self):
        return self.folder / "log"

    def init(self):
        (self.folder / "sock").mkdir(parents=True, exist_ok=True)
        if os.getuid() == 0:
            shutil.chown(self.folder, "postgres")
            shutil.chown(self.folder / "sock", "postgres")
        run_owned([str(PG_BIN / "initdb"), "-D", str(self.folder / "data"), "-U", "postgres", "--auth=trust",
                   "-E", "UTF8", "--locale=C.UTF-8"], stdout=subprocess.DEVNULL)

    def start(self):
        for attempt in range(10):
            port = 20000 + (os.getpid() * 7 + attempt * 131) % 40000
            options = (f"-p {port} -k {self.folder / 'sock'} -c listen_addresses=127.0.0.1 -c fsync=off "
                       "-c synchronous_commit=off -c full_page_writes=off -c max_connections=100")
            done = subprocess.run((["runuser", "-u", "postgres", "--"] if os.getuid() == 0 else [])
                                  + [str(PG_BIN / "pg_ctl"), "-D", str(self.folder / "data"), "-l",
                                     str(self.log_path), "-w", "-t", "60", "-o", options, "start"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if done.returncode == 0:
                self.port = port
                return
        raise RuntimeError(f"PostgreSQL se nepodařilo spustit, viz {self.log_path}")

    def stop(self):
        if (self.folder / "data/postmaster.pid").exists():
            run_owned([str(PG_BIN / "pg_ctl"), "-D", str(self.folder / "data"), "-m", "fast", "-w", "stop"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def psql(self, database, sql, capture=True):
        return subprocess.run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
                               str(self.port), "-U", "postgres", "-d", database, "-At", "-c", sql],
                              check=True, capture_output=capture, text=True).stdout

    def udl(self, path, database):
        write_udl(path, f"Provider=PostgreSQL;Data Source=127.0.0.1:{self.port};Initial Catalog={database};"
                        "User ID=postgres")


def admin(udl, *args):
    subprocess.run([str(BIN / "denik-admin"), *args, "--udl", str(udl)], check=True, stdout=subprocess.DEVNULL)


def make_season(udl, size):
    admin(udl, "init")
    admin(udl, "generate", "--trips", str(SEASONS[size]))


def older_cache(cache):
    """The newest cache folder of an older schema version, if any."""
    version = int(cache.name[1:])
    for older in range(version - 1, 0, -1):
        folder = cache.parent / f"v{older}"
        if (folder / "pg").exists() and all((folder / f"sqlite-{s}.db").exists() for s in SEASONS):
            return folder
    return None


def upgraded_seasons(older, cache):
    """Makes the seasons of this version from those of an older one with denik-admin upgrade."""
    log(f"Převádím sezóny z {older.name} na {cache.name} (denik-admin upgrade) ...")
    with tempfile.TemporaryDirectory(dir=cache) as work:
        for size in SEASONS:
            db = Path(work) / f"sqlite-{size}.db"
            shutil.copyfile(older / f"sqlite-{size}.db", db)
            udl = Path(work) / f"sqlite-{size}.udl"
            write_udl(udl, f"Provider=SQLite;Data Source={db}")
            admin(udl, "upgrade")
        for size in SEASONS:
            (Path(work) / f"sqlite-{size}.db").replace(cache / f"sqlite-{size}.db")
    pg_work = Path(tempfile.mkdtemp(prefix="denik-bench-pg."))
    try:
        if os.getuid() == 0:
            shutil.chown(pg_work, "postgres")
        copy_cluster(older / "pg", pg_work / "pg")
        server = PgServer(pg_work / "pg")
        server.start()
        try:
            for size in SEASONS:
                udl = pg_work / f"pg-{size}.udl"
                server.udl(udl, f"season_{size}")
                admin(udl, "upgrade")
        finally:
            server.stop()
        staging = cache / "pg.tmp"
        shutil.rmtree(staging, ignore_errors=True)
        copy_cluster(pg_work / "pg", staging)
        staging.replace(cache / "pg")
    finally:
        shutil.rmtree(pg_work, ignore_errors=True)


def ensure_seasons(cache):
    """Makes the seasons that the cache lacks: from an older version's by an upgrade, or anew."""
    cache.mkdir(parents=True, exist_ok=True)
    complete = (cache / "pg").exists() and all((cache / f"sqlite-{s}.db").exists() for s in SEASONS)
    older = None if complete else older_cache(cache)
    if older and not any((cache / f"sqlite-{s}.db").exists() for s in SEASONS) and not (cache / "pg").exists():
        upgraded_seasons(older, cache)
        return cache
    for size in SEASONS:
        target = cache / f"sqlite-{size}.db"
        if target.exists():
            continue
        log(f"Vytvářím sezónu {size} na SQLite ...")
        with tempfile.TemporaryDirectory(dir=cache) as work:
            db = Path(work) / "season.db"
            udl = Path(work) / "season.udl"
            write_udl(udl, f"Provider=SQLite;Data Source={db}")
            make_season(udl, size)
            db.replace(target)
    pg_target = cache / "pg"
    if not pg_target.exists():
        log("Vytvářím sezóny na PostgreSQL ...")
        work = Path(tempfile.mkdtemp(prefix="denik-bench-pg."))
        server = PgServer(work)
        try:
            server.init()
            server.start()
            for size in SEASONS:
                server.psql("postgres", f"CREATE DATABASE season_{size}")
                udl = work / f"season-{size}.udl"
                server.udl(udl, f"season_{size}")
                make_season(udl, size)
                server.psql(f"season_{size}", "VACUUM ANALYZE")
        finally:
            server.stop()
        staging = cache / "pg.tmp"
        shutil.rmtree(staging, ignore_errors=True)
        copy_cluster(work, staging)
        staging.replace(pg_target)
        shutil.rmtree(work, ignore_errors=True)
    return cache


class Outcome:
    """One whole-process run: wall time, peak memory, exit, output."""

    def __init__(self, seconds, peak_kb, code, stdout, stderr):
        self.seconds = seconds
        self.peak_kb = peak_kb
        self.code = code
        self.stdout = stdout
        self.stderr = stderr

    @property
    def failed(self):
        return self.code != 0

    def failure(self):
        if self.code < 0:
            name = signal.Signals(-self.code).name
            return f"spadl ({name} po {self.seconds:.0f} s, {self.peak_kb / MIB:.1f} GiB)"
        last = self.stderr.strip().splitlines()[-1] if self.stderr.strip() else ""
        return f"selhal (kód {self.code} po {self.seconds:.0f} s, {self.peak_kb / MIB:.1f} GiB: {last[:80]})"


def measured(command, memory_limit=None, timeout=None):
    """Runs a process, returns its Outcome with the peak memory of that child alone."""

    def limit():
        if memory_limit:
            resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))

    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=out, stderr=err, preexec_fn=limit, env=env)
        deadline = start + timeout if timeout else None
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if deadline and time.monotonic() > deadline:
                process.kill()
            time.sleep(0.02)
        seconds = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return Outcome(seconds, usage.ru_maxrss, process.returncode, out.read().decode("utf-8", "replace"),
                       err.read().decode("utf-8", "replace"))


def keyed(text):
    values = {}
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        values[key] = value
    return values


def median(values):
    return statistics.median(values) if values else None


class Figures:
    """The measured values of one engine: figure -> size -> list of values or a failure text."""

    def __init__(self):
        self.values = {}
        self.failures = {}

    def add(self, figure, size, value):
        self.values.setdefault(figure, {}).setdefault(size, []).append(value)

    def fail(self, figure, size, text):
        self.failures.setdefault(figure, {})[size] = text

    def failed(self, figure, size):
        return size in self.failures.get(figure, {})

    def median(self, figure, size):
        return median(self.values.get(figure, {}).get(size, []))


class EngineBench:
    """Every figure of one engine on copies of the cached seasons."""

    def __init__(self, engine, cache, work, args):
        self.engine = engine
        self.cache = cache
        self.work = work
        self.args = args
        self.figures = Figures()
        self.floors = {}
        self.server = None
        self.udls = {}

    # --- the databases -------------------------------------------------
    def __enter__(self):
        if self.engine == "sqlite":
            for size in SIZES:
                db = self.work / f"sqlite-{size}.db"
                shutil.copyfile(self.cache / f"sqlite-{size}.db", db)
                self.udls[size] = self.work / f"sqlite-{size}.udl"
                write_udl(self.udls[size], f"Provider=SQLite;Data Source={db}")
        else:
            folder = self.work / "pg"
            copy_cluster(self.cache / "pg", folder)
            self.server = PgServer(folder)
            self.server.start()
            for size in SIZES:
                self.udls[size] = self.work / f"pg-{size}.udl"
                self.server.udl(self.udls[size], f"season_{size}")
        return self

    def __exit__(self, *exc):
        if self.server:
            self.server.stop()

    def database(self, size):
        return self.work / f"sqlite-{size}.db" if self.engine == "sqlite" else f"season_{size}"

    # --- floors: the same statements run by the engine's own client ----
    def client_time(self, size, sql):
        """Seconds the engine's command-line client reports for running sql, rows discarded."""
        if self.engine == "sqlite":
            script = f".timer on\n.output /dev/null\n{sql};\n"
            done = subprocess.run(["sqlite3", str(self.database(size))], input=script, capture_output=True,
                                  text=True, check=True)
            times = re.findall(r"Run Time: real ([\d.]+)", done.stdout)
            return float(times[-1])
        script = f"\\timing on\n\\o /dev/null\n{sql};\n"
        done = subprocess.run(["psql", "-X", "-q", "-h", "127.0.0.1", "-p", str(self.server.port), "-U", "postgres",
                               "-d", self.database(size)], input=script, capture_output=True, text=True, check=True)
        times = re.findall(r"Time: ([\d.]+) ms", done.stdout + done.stderr)
        return float(times[-1]) / 1000.0

    def client_value(self, size, sql):
        if self.engine == "sqlite":
            return subprocess.run(["sqlite3", str(self.database(size)), sql], capture_output=True, text=True,
                                  check=True).stdout.strip()
        return self.server.psql(self.database(size), sql).strip()

    def measure_floors(self, size):
        report = (ROOT / "bench/sql/report19_rows.sql").read_text(encoding="utf-8").strip().rstrip(";")
        grouped = (ROOT / "bench/sql/report19_groups.sql").read_text(encoding="utf-8").strip().rstrip(";")
        shift = self.client_value(size, "SELECT DS || ' ' || Zaznam || ' ' || ID FROM Sluzba WHERE DS = '11' "
                                        "ORDER BY ID LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM Sluzba WHERE DS = '11')")
        ds, zaznam, idz = shift.split()
        trips = f"SELECT * FROM Vyjezdy WHERE DS = '{ds}' AND Zaznam = {int(zaznam)} AND IDZ = {int(idz)}"
        floors = {"trip_post": [], "report_rows": [], "report_groups": []}
        for _ in range(self.args.runs):
            floors["trip_post"].append(self.client_time(size, trips) * 1000.0)
            floors["report_rows"].append(self.client_time(size, report))
            floors["report_groups"].append(self.client_time(size, grouped))
        self.floors[size] = {k: median(v) for k, v in floors.items()}

    # --- the figures ---------------------------------------------------
    def log_offset(self):
        return self.server.log_path.stat().st_size if self.server else 0

    def round_trips(self, offset):
        """What the server logged of the two logged posts: statements each (PostgreSQL only)."""
        if not self.server:
            return []
        time.sleep(0.3)
        with open(self.server.log_path, "rb") as f:
            f.seek(offset)
            text = f.read().decode("utf-8", "replace")
        counts, current = [], 0
        for line in text.splitlines():
            if re.search(r"LOG:\s+(statement|execute)", line):
                if "SET log_statement = 'none'" in line:
                    counts.append(current)
                    current = 0
                else:
                    current += 1
        return counts

    def datamodule(self, size):
        offset = self.log_offset()
        outcome = measured([str(BIN / "datamodule_bench"), "--udl", str(self.udls[size]), "--posts",
                            str(self.args.posts)], timeout=self.args.timeout)
        if outcome.failed:
            for figure in ("create_s", "work_post", "trip_post"):
                self.figures.fail(figure, size, outcome.failure())
            return
        values = keyed(outcome.stdout)
        self.figures.add("create_s", size, float(values["create_ms"]) / 1000.0)
        self.figures.add("create_mem", size, int(values["create_peak_kb"]))
        for name in ("work_post", "trip_post"):
            times = [float(t) for t in values[f"{name}_ms"].split()]
            # The first post warms the statement caches up.
            for t in times[1:] or times:
                self.figures.add(name, size, t)
            self.figures.add(f"{name}_statements", size, int(values[f"{name}_statements"]))
        trips = self.round_trips(offset)
        if len(trips) == 2:
            self.figures.add("work_post_trips", size, trips[0])
            self.figures.add("trip_post_trips", size, trips[1])

    def diary(self, size):
        outcome = measured([str(BIN / "diary_bench"), "--udl", str(self.udls[size]), "--runs", "5"],
                           timeout=self.args.timeout)
        if outcome.failed:
            for figure in ("diary_open", "diary_move"):
                self.figures.fail(figure, size, outcome.failure())
            return
        values = keyed(outcome.stdout)
        for name in ("open", "move"):
            times = [float(t) for t in values[f"{name}_ms"].split()]
            # The first opening warms the statement caches and the fonts up.
            for t in times[1:] or times:
                self.figures.add(f"diary_{name}", size, t)
        self.figures.add("diary_trips", size, int(values["shift_trips"]))

    def report(self, size, figure, where):
        if self.figures.failed(figure, size):
            return
        pdf = self.work / f"report-{size}.pdf"
        command = [str(BIN / "denik-admin"), "report", "19", "--pdf", str(pdf), "--udl", str(self.udls[size])]
        if where:
            command += ["--where", where]
        outcome = measured(command, memory_limit=self.args.memory_limit * MIB * 1024, timeout=self.args.timeout)
        if outcome.failed:
            self.figures.fail(figure, size, outcome.failure())
            return
        self.figures.add(figure, size, outcome.seconds)
        self.figures.add(figure + "_mem", size, outcome.peak_kb)
        pages = re.search(r"(\d+) stran", outcome.stdout)
        if pages:
            self.figures.add(figure + "_pages", size, int(pages.group(1)))

    def dashboard_floor(self, size, which):
        """Seconds the engine's own client takes over the dashboard's aggregate statements."""
        done = subprocess.run([str(BIN / "dashboard_bench"), "--udl", str(self.udls[size]), "--sql", which],
                              capture_output=True, text=True, check=True,
                              env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        statements = [line[4:] for line in done.stdout.splitlines() if line.startswith("sql ")]
        return sum(self.client_time(size, sql) for sql in statements)

    def dashboard(self, size):
        outcome = measured([str(BIN / "dashboard_bench"), "--udl", str(self.udls[size]), "--runs", "3"],
                           timeout=self.args.timeout)
        if outcome.failed:
            for figure in ("dashboard_open", "dashboard_all"):
                self.figures.fail(figure, size, outcome.failure())
            return
        values = keyed(outcome.stdout)
        for name, key in (("dashboard_open", "open_ms"), ("dashboard_all", "all_ms")):
            for t in [float(t) for t in values[key].split()]:
                self.figures.add(name, size, t / 1000.0)
        self.figures.add("dashboard_floor_open", size, self.dashboard_floor(size, "own"))
        self.figures.add("dashboard_floor_all", size, self.dashboard_floor(size, "all"))

    def run_dashboard(self):
        for run in range(self.args.runs):
            for size in (SIZES if run % 2 == 0 else reversed(list(SIZES))):
                log(f"[{self.engine}] běh {run + 1}/{self.args.runs}, {size}: přehled spotřeby materiálu")
                self.dashboard(size)
        return self

    def run(self):
        for size in SIZES:
            log(f"[{self.engine}] podlahy {size}")
            self.measure_floors(size)
        for run in range(self.args.runs):
            for size in (SIZES if run % 2 == 0 else reversed(list(SIZES))):
                log(f"[{self.engine}] běh {run + 1}/{self.args.runs}, {size}: datový modul")
                self.datamodule(size)
                log(f"[{self.engine}] běh {run + 1}/{self.args.runs}, {size}: okno deníku")
                self.diary(size)
                log(f"[{self.engine}] běh {run + 1}/{self.args.runs}, {size}: sestava 19")
                self.report(size, "report_all", "")
                self.report(size, "report_filtered", REPORT_FILTER)
                log(f"[{self.engine}] běh {run + 1}/{self.args.runs}, {size}: přehled spotřeby materiálu")
                self.dashboard(size)
        return self


# --- the table -------------------------------------------------------------

def seconds_text(value):
    if value is None:
        return "—"
    return f"{value * 1000:.0f} ms" if value < 1 else f"{value:.1f} s"


def ms_text(value):
    return "—" if value is None else f"{value:.2f} ms"


def mem_text(kb):
    if kb is None:
        return ""
    return f"{kb / 1024:.0f} MiB" if kb < 1024 * 1024 else f"{kb / MIB:.1f} GiB"


def cell(fig, figure, size, fmt, memory=None):
    if fig.failed(figure, size):
        return fig.failures[figure][size]
    text = fmt(fig.median(figure, size))
    if memory and fig.median(memory, size) is not None:
        text += ", " + mem_text(fig.median(memory, size))
    return text


def ratio(fig, figure):
    a, b = fig.median(figure, "10k"), fig.median(figure, "1m")
    if fig.failed(figure, "1m") or fig.failed(figure, "10k") or not a or b is None:
        return "—"
    return f"{b / a:.1f}×"


def statements_text(fig, figure, size):
    count = fig.median(figure + "_statements", size)
    trips = fig.median(figure + "_trips", size)
    if count is None:
        return "—"
    return f"{count:.0f}" + (f" / {trips:.0f}" if trips is not None else "")


def dashboard_rows(fig):
    """The material dashboard: opened on the own centre's season, then every centre's."""
    rows = []
    for figure, floor, what in (("dashboard_open", "dashboard_floor_open", "material dashboard opened (own centre, "
                                 "whole season, charts painted)"),
                                ("dashboard_all", "dashboard_floor_all", "material dashboard switched to every centre")):
        rows.append((what, cell(fig, figure, "10k", seconds_text), cell(fig, figure, "1m", seconds_text),
                     ratio(fig, figure), f"{seconds_text(fig.median(floor, '1m'))} (the same aggregates)"))
    return rows


def dashboard_table(bench):
    lines = [f"{'SQLite' if bench.engine == 'sqlite' else 'PostgreSQL'} material dashboard, medians of "
             f"{bench.args.runs} runs of 3 openings:", "",
             "| what | 10 k rows | 1 M rows | ratio | engine floor on 1 M |", "|---|---|---|---|---|"]
    lines += [f"| {' | '.join(row)} |" for row in dashboard_rows(bench.figures)]
    return "\n".join(lines)


def table(bench):
    fig, floors = bench.figures, bench.floors.get("1m", {})
    rows = [
        ("data module creation (the login)", cell(fig, "create_s", "10k", seconds_text, "create_mem"),
         cell(fig, "create_s", "1m", seconds_text, "create_mem"), ratio(fig, "create_s"), "—"),
        ("one work-row edit + post", cell(fig, "work_post", "10k", ms_text), cell(fig, "work_post", "1m", ms_text),
         ratio(fig, "work_post"), "—"),
        ("one trip post", cell(fig, "trip_post", "10k", ms_text), cell(fig, "trip_post", "1m", ms_text),
         ratio(fig, "trip_post"), f"{ms_text(floors.get('trip_post'))} (one select of the shift's trips)"),
        ("report 19, whole season to PDF", cell(fig, "report_all", "10k", seconds_text, "report_all_mem"),
         cell(fig, "report_all", "1m", seconds_text, "report_all_mem"), ratio(fig, "report_all"),
         f"{seconds_text(floors.get('report_rows'))} (the rows), "
         f"{seconds_text(floors.get('report_groups'))} (the GROUP BY)"),
        (f"report 19 with the filter {REPORT_FILTER}",
         cell(fig, "report_filtered", "10k", seconds_text, "report_filtered_mem"),
         cell(fig, "report_filtered", "1m", seconds_text, "report_filtered_mem"), ratio(fig, "report_filtered"), "—"),
        ("diary window opened (last shift, trips tab painted)", cell(fig, "diary_open", "10k", ms_text),
         cell(fig, "diary_open", "1m", ms_text), ratio(fig, "diary_open"), "—"),
        (f"diary moved to another shift and back (trips of the shift: {fig.median('diary_trips', '10k') or 0:.0f}"
         f" / {fig.median('diary_trips', '1m') or 0:.0f})", cell(fig, "diary_move", "10k", ms_text),
         cell(fig, "diary_move", "1m", ms_text), ratio(fig, "diary_move"), "—"),
        *dashboard_rows(fig),
        ("statements (/ server round trips) per work-row post", statements_text(fig, "work_post", "10k"),
         statements_text(fig, "work_post", "1m"), "", ""),
        ("statements (/ server round trips) per trip post", statements_text(fig, "trip_post", "10k"),
         statements_text(fig, "trip_post", "1m"), "", ""),
    ]
    lines = [f"{'SQLite' if bench.engine == 'sqlite' else 'PostgreSQL'}, medians of {bench.args.runs} runs "
             f"({bench.args.posts - 1} posts each after one warm-up):", "",
             "| what | 10 k rows | 1 M rows | ratio | engine floor on 1 M |", "|---|---|---|---|---|"]
    lines += [f"| {' | '.join(row)} |" for row in rows]
    return "\n".join(lines)


# --- the data-maintenance figures ---------------------------------------------

class MaintenanceFigures:
    """Backup, restore and the recount of one engine, beside the engine's own tools (the floor)."""

    def __init__(self, bench):
        self.bench = bench
        self.figures = Figures()

    def program(self, size, *args):
        return [str(BIN / "maintenance_bench"), "--udl", str(self.bench.udls[size]), *args]

    def tool_backup(self, size, path):
        if self.bench.engine == "sqlite":
            return ["sqlite3", str(self.bench.database(size)), f".backup '{path}'"]
        return ["pg_dump", "-h", "127.0.0.1", "-p", str(self.bench.server.port), "-U", "postgres", "-Fc",
                "--no-owner", "-f", str(path), self.bench.database(size)]

    def tool_restore(self, size, path):
        if self.bench.engine == "sqlite":
            return ["sqlite3", str(self.bench.database(size)), f".restore '{path}'"]
        return ["pg_restore", "-h", "127.0.0.1", "-p", str(self.bench.server.port), "-U", "postgres", "--clean",
                "--if-exists", "--no-owner", "--single-transaction", "-d", self.bench.database(size), str(path)]

    def timed(self, figure, size, command, keys=()):
        outcome = measured(command, timeout=self.bench.args.timeout)
        if outcome.failed:
            self.figures.fail(figure, size, outcome.failure())
            return
        self.figures.add(figure, size, outcome.seconds)
        self.figures.add(figure + "_mem", size, outcome.peak_kb)
        values = keyed(outcome.stdout)
        for key in keys:
            if key in values:
                self.figures.add(key, size, float(values[key]) / 1000.0)

    def measure(self, size):
        work = self.bench.work
        ours, theirs = work / f"backup-{size}.bak", work / f"tool-{size}.bak"
        self.timed("backup", size, self.program(size, "--do", "backup", "--file", str(ours)))
        self.timed("backup_floor", size, self.tool_backup(size, theirs))
        self.timed("restore", size, self.program(size, "--do", "restore", "--file", str(ours), "--safety",
                                                 str(work / f"safety-{size}.bak")),
                   ("check_ms", "safety_ms", "replace_ms"))
        self.timed("restore_floor", size, self.tool_restore(size, theirs))
        self.timed("recount", size, self.program(size, "--do", "recount"), ("recount_ms",))
        self.timed("normalise", size, self.program(size, "--do", "normalise"), ("normalise_ms",))
        for path in (ours, theirs, work / f"safety-{size}.bak"):
            path.unlink(missing_ok=True)

    def run(self):
        for run in range(self.bench.args.runs):
            for size in (SIZES if run % 2 == 0 else reversed(list(SIZES))):
                log(f"[{self.bench.engine}] běh {run + 1}/{self.bench.args.runs}, {size}: údržba dat")
                self.measure(size)
        return self


def against(fig, figure, floor, size):
    a, b = fig.median(figure, size), fig.median(floor, size)
    return "—" if a is None or not b else f"{a / b:.1f}×"


def maintenance_table(maintenance):
    fig, engine = maintenance.figures, maintenance.bench.engine
    tool = "sqlite3 .backup" if engine == "sqlite" else "pg_dump -Fc"
    back = "sqlite3 .restore" if engine == "sqlite" else "pg_restore --clean --single-transaction"
    rows = []
    for size in SIZES:
        rows += [
            (f"backup ({size})", cell(fig, "backup", size, seconds_text, "backup_mem"),
             cell(fig, "backup_floor", size, seconds_text), against(fig, "backup", "backup_floor", size)),
            (f"restore: check, safety backup, replace ({size})", cell(fig, "restore", size, seconds_text, "restore_mem")
             + f" (replace {seconds_text(fig.median('replace_ms', size))})",
             cell(fig, "restore_floor", size, seconds_text), against(fig, "restore", "restore_floor", size)),
            (f"restore, the replace alone ({size})", seconds_text(fig.median("replace_ms", size)),
             cell(fig, "restore_floor", size, seconds_text), against(fig, "replace_ms", "restore_floor", size)),
            (f"recount of the work rows of every trip ({size})", cell(fig, "recount", size, seconds_text, "recount_mem")
             + f" (the recount {seconds_text(fig.median('recount_ms', size))})", "—", "—"),
            (f"date and time normalisation, every shift read, nothing to change ({size})",
             cell(fig, "normalise", size, seconds_text, "normalise_mem")
             + f" (the normalisation {seconds_text(fig.median('normalise_ms', size))})", "—", "—"),
        ]
    lines = [f"{'SQLite' if engine == 'sqlite' else 'PostgreSQL'} data maintenance, whole processes, medians of "
             f"{maintenance.bench.args.runs} runs:", "",
             f"| what | this program | the engine's tool ({tool} / {back}) | ratio |", "|---|---|---|---|"]
    lines += [f"| {' | '.join(row)} |" for row in rows]
    return "\n".join(lines)


# --- the load figure ----------------------------------------------------------

LOAD_CENTRES = [f"{70 + i}" for i in range(20)]


def load_figure(cache, work, args):
    """Twenty workstations posting into their own centres' shifts at once, RUNS times on a fresh copy."""
    runs = []
    for run in range(args.runs):
        log(f"[postgresql] zátěž {len(LOAD_CENTRES)} pracovních stanic, běh {run + 1}/{args.runs}")
        runs.append(load_run(cache, work / f"pg-load-{run + 1}", args))
    return load_table(runs, args)


def load_run(cache, folder, args):
    copy_cluster(cache / "pg", folder)
    # The copy (the whole cached cluster) is written out before the figure
    # starts, not by the kernel in the middle of it.
    os.sync()
    server = PgServer(folder)
    server.start()
    try:
        database = "season_10k"
        udl = folder.with_suffix(".udl")
        server.udl(udl, database)
        values = ", ".join(f"('{c}', 'Zátěž {c}', 1)" for c in LOAD_CENTRES)
        server.psql(database, f"INSERT INTO DS (DS, Sidlo, KM) VALUES {values}")
        workers = []
        for i, centre in enumerate(LOAD_CENTRES):
            workers.append(subprocess.Popen(
                [str(BIN / "load_worker"), "--udl", str(udl), "--centre", centre, "--user", f"zatez{i}",
                 "--trips", str(args.load_trips)],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
        for w in workers:
            line = w.stdout.readline().strip()
            if line != "ready":
                raise RuntimeError(f"pracovní stanice nezačala: {line} {w.stderr.read()}")
        start = time.monotonic()
        for w in workers:
            w.stdin.write("go\n")
            w.stdin.flush()
        outputs = [w.communicate(timeout=args.timeout)[0] for w in workers]
        seconds = time.monotonic() - start
        posts, refused = [], 0
        for text in outputs:
            for line in text.splitlines():
                parts = line.split(" ", 6)
                if parts[0] == "post":
                    posts.append({"ms": float(parts[1]), "trip": int(parts[2]), "work": int(parts[3]),
                                  "writes": int(parts[4]), "statements": int(parts[5]), "note": parts[6]})
                elif parts[0] == "refused":
                    refused += 1
        return summarise_load(server, database, posts, refused, seconds)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def summarise_load(server, database, posts, refused, seconds):
    """One run's figures and what its check found wrong in the database."""
    problems = []
    centres = ", ".join(f"'{c}'" for c in LOAD_CENTRES)
    stored = {int(row.split("|")[0]): row.split("|")[1] for row in server.psql(
        database, f"SELECT ID, Poznamka FROM Vyjezdy WHERE DSP IN ({centres}) OR DS IN ({centres})").split()
        if row}
    trip_history = {}
    for row in server.psql(database, "SELECT ID, Poznamka FROM Vyjezdy_Shadow").split():
        if row:
            key, note = row.split("|", 1)
            trip_history.setdefault(int(key), []).append(note)
    work_history = {}
    for row in server.psql(database, "SELECT ID FROM Vykony_Shadow").split():
        work_history[int(row)] = work_history.get(int(row), 0) + 1
    work_stored = set(int(r) for r in server.psql(database, "SELECT ID FROM Vykony").split())
    for post in posts:
        if stored.get(post["trip"]) != post["note"]:
            problems.append(f"výjezd {post['trip']} chybí nebo nese cizí poznámku")
        history = trip_history.get(post["trip"], [])
        if len(history) != post["writes"] or any(note != post["note"] for note in history):
            problems.append(f"výjezd {post['trip']}: {len(history)} řádků historie místo {post['writes']}")
        if post["work"] not in work_stored:
            problems.append(f"výkon {post['work']} chybí")
        if work_history.get(post["work"], 0) != 1:
            problems.append(f"výkon {post['work']}: {work_history.get(post['work'], 0)} řádků historie místo 1")
    doubled = server.psql(database, "SELECT DS, Zaznam FROM Sluzba GROUP BY DS, Zaznam HAVING COUNT(*) > 1").split()
    problems += [f"číslo směny zdvojeno: {row}" for row in doubled if row]
    latencies = sorted(p["ms"] for p in posts)
    p95 = latencies[int(round(0.95 * (len(latencies) - 1)))] if latencies else None
    return {"accepted": len(posts), "refused": refused, "rate": len(posts) / seconds,
            "median": median(latencies), "p95": p95,
            "statements": median([p["statements"] for p in posts]) or 0, "problems": problems}


def load_table(runs, args):
    """The medians of the runs, the spread of their 95th percentiles, and every problem any run found."""
    problems = [problem for run in runs for problem in run["problems"]]
    p95s = sorted(run["p95"] for run in runs if run["p95"] is not None)
    spread = f"{ms_text(p95s[0])} – {ms_text(p95s[-1])}" if len(p95s) > 1 else "—"
    lines = [f"Load: {len(LOAD_CENTRES)} workstations on one PostgreSQL database, {args.load_trips} trips with a "
             f"work row each; medians of {len(runs)} runs, each on a fresh copy of the 10 k season:", "",
             "| posts accepted | refused | posts/s | median post | 95th percentile | 95th percentile of the runs "
             "| statements per post | check |",
             "|---|---|---|---|---|---|---|---|",
             f"| {median([r['accepted'] for r in runs]):.0f} | {sum(r['refused'] for r in runs)} | "
             f"{median([r['rate'] for r in runs]):.0f} | {ms_text(median([r['median'] for r in runs]))} | "
             f"{ms_text(median(p95s))} | {spread} | {median([r['statements'] for r in runs]):.0f} | "
             f"{'nothing lost' if not problems else f'{len(problems)} problems'} |"]
    for problem in problems[:10]:
        lines.append(f"  - {problem}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="whole-process runs of each figure (default 3)")
    parser.add_argument("--posts", type=int, default=11, help="posts of each kind in one run (default 11)")
    parser.add_argument("--engines", default=",".join(ENGINES), help="sqlite,postgresql")
    parser.add_argument("--memory-limit", type=int, default=8, help="GiB a report may take (default 8)")
    parser.add_argument("--timeout", type=int, default=900, help="seconds one process may take (default 900)")
    parser.add_argument("--load-trips", type=int, default=200, help="trips per workstation in the load figure")
    parser.add_argument("--sizes", default=",".join(SIZES), help="10k,1m (a smoke test takes 10k alone)")
    parser.add_argument("--no-load", action="store_true", help="skip the load figure")
    parser.add_argument("--only-load", action="store_true", help="only the load figure (PostgreSQL)")
    parser.add_argument("--only-maintenance", action="store_true",
                        help="only the data-maintenance figures (backup, restore, recount)")
    parser.add_argument("--no-maintenance", action="store_true", help="skip the data-maintenance figures")
    parser.add_argument("--only-dashboard", action="store_true",
                        help="only the material dashboard figures (opening, every centre, the floor)")
    args = parser.parse_args()
    for size in list(SIZES):
        if size not in args.sizes.split(","):
            del SIZES[size]

    cache = Path(os.environ.get("DENIK_BENCH_CACHE", Path.home() / ".cache/denik-bench")) / f"v{schema_version()}"
    ensure_seasons(cache)
    work = Path(tempfile.mkdtemp(prefix="denik-bench."))
    if os.getuid() == 0:
        shutil.chown(work, "postgres")
    tables = []
    try:
        for engine in ([] if args.only_load else args.engines.split(",")):
            with EngineBench(engine, cache, work, args) as bench:
                if args.only_dashboard:
                    bench.run_dashboard()
                    tables.append(dashboard_table(bench))
                    print(tables[-1] + "\n", flush=True)
                    continue
                if not args.only_maintenance:
                    bench.run()
                    tables.append(table(bench))
                    print(tables[-1] + "\n", flush=True)
                if not args.no_maintenance:
                    tables.append(maintenance_table(MaintenanceFigures(bench).run()))
                    print(tables[-1] + "\n", flush=True)
        if not args.no_load and not args.only_maintenance and not args.only_dashboard and "postgresql" in args.engines:
            tables.append(load_figure(cache, work, args))
            print(tables[-1] + "\n", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
