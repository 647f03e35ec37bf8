/*
 * Runs the command-line database administration tool: run() answers help, parses the arguments
 * with parse() and validates the command and its operands, then opens a connection from a
 * data-link file and dispatches to one handler per command. Each handler writes its report to out_
 * and its complaints to err_, and returns Success, Failure or UsageError, which become the exit
 * code. Usage errors are found before any connection opens; a dataset::Error thrown after that is
 * printed as "Chyba" and becomes Failure. demo and generate go through ensureSchema, which runs
 * init on an empty database first.
 */
#include "admintool.h"

#include "consoleoperator.h"

#include "maintenance/databasebackup.h"
#include "maintenance/databaserestore.h"

#include "datastore/demodata.h"
#include "datastore/schema.h"
#include "datastore/schemaversion.h"
#include "datastore/seasongenerator.h"
#include "datastore/seed.h"
#include "datastore/shiftseal.h"

#include "dataset/datalink.h"
#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

using datastore::Schema;

namespace {

// True for the commands that take one positional file operand. parse uses it to route the second
// positional argument, and run uses it to demand a file that is not blank.
bool takesFile(const QString &command)
{
    return command == QLatin1String("backup") || command == QLatin1String("restore");
}

const QString VerifyShift = QStringLiteral("verify-shift");

} // namespace

// Keeps references to both streams, so they must outlive the tool.
AdminTool::AdminTool(QTextStream &out, QTextStream &err) : out_(out), err_(err) {}

QString AdminTool::helpText()
{
    return QStringLiteral(
        "Použití: denik-admin PŘÍKAZ [--udl SOUBOR]\n"
        "\n"
        "Správa databáze Deníku zimní údržby, kterou určuje soubor datového propojení\n"
        "(výchozí je Ledan2008.UDL vedle programu).\n"
        "\n"
        "Příkazy:\n"
        "  init                      vytvoří v prázdné databázi schéma a výchozí řádky\n"
        "                            (nastavení, údaje podniku, účet Admin, materiály 1-7);\n"
        "                            databázi se starší verzí schématu převede na novou,\n"
        "                            jinak databázi, která schéma už má, nechá beze změny\n"
        "  upgrade                   převede databázi se starší verzí schématu na verzi,\n"
        "                            se kterou program pracuje (data zůstávají)\n"
        "  version                   vypíše verzi schématu, se kterou program pracuje\n"
        "  demo                      nahraje ukázková data: střediska, číselníky, účty\n"
        "                            a směny prosince 2008 se všemi druhy záznamů\n"
        "  generate --trips N        přidá sezónu o N výjezdech pro měření výkonu\n"
        "           [--work-per-trip K]  výkonů na jeden výjezd (výchozí 2)\n"
        "  check                     zkontroluje tabulky, sloupce a vazby záznamů\n"
        "  backup SOUBOR             zálohuje databázi do souboru (SQLite: kopie databáze,\n"
        "                            PostgreSQL: pg_dump ve vlastním formátu)\n"
        "  restore SOUBOR            obnoví databázi ze zálohy; předtím zkontroluje, že jde\n"
        "                            o zálohu databáze deníku, a současný stav zálohuje vedle\n"
        "                            ní (Pred-obnovou-*.bak); ostatní pracoviště se musí\n"
        "                            přihlásit znovu\n"
        "  verify-shift DS ZAZNAM    ověří uložený tisk uzavřené směny ZAZNAM střediska DS:\n"
        "                            vypíše „shoda“ (tisk je neporušený a odpovídá datům),\n"
        "                            nebo „neshoda“ a proč (návratový kód 1)\n"
        "  report ČÍSLO --pdf SOUBOR [--where PODMÍNKA]\n"
        "                            vytiskne sestavu daného čísla do PDF\n"
        "\n"
        "Volby:\n"
        "  --udl SOUBOR              soubor datového propojení (*.UDL)\n"
        "  -h, --help                zobrazí tuto nápovědu\n"
        "\n"
        "Návratový kód: 0 v pořádku, 1 chyba nebo nalezené závady, 2 chybné použití.\n");
}

// Walks the arguments once and fills options; on the first problem it writes a message to err_ and
// returns false. Options may appear anywhere. Positional arguments fill, in order, the command,
// then the file (backup and restore only), then up to two shift operands (verify-shift only). For
// example, "restore a.bak --udl x.udl" gives command restore, file a.bak and dataLink x.udl.
bool AdminTool::parse(const QStringList &arguments, Options &options)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Takes the next argument as the current option's value and advances i past it, so the
        // loop does not read the value again; fails when the option is the last argument, e.g. a
        // trailing "--udl".
        const auto value = [&](QString &target) {
            if (i + 1 >= arguments.size()) {
                err_ << QStringLiteral("Volba %1 vyžaduje hodnotu.\n").arg(arg);
                return false;
            }
            target = arguments.at(++i);
            return true;
        };
        QString text;
        if (arg == QLatin1String("--udl")) {
            if (!value(options.dataLink))
                return false;
        } else if (arg == QLatin1String("--trips") || arg == QLatin1String("--work-per-trip")) {
            if (!value(text))
                return false;
            bool ok = false;
            const qlonglong number = text.toLongLong(&ok);
            // Rejects non-numbers and negatives, and caps --work-per-trip at 1000 so that the int
            // cast below cannot overflow; --trips stays a qlonglong.
            if (!ok || number < 0 || (arg == QLatin1String("--work-per-trip") && number > 1000)) {
                err_ << QStringLiteral("Volba %1 vyžaduje nezáporné celé číslo, ne „%2“.\n").arg(arg, text);
                return false;
            }
            if (arg == QLatin1String("--trips"))
                options.trips = number;
            else
                options.workRowsPerTrip = int(number);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // Any other argument starting with a dash lands here, including a negative number
            // meant as a positional operand, such as "-5".
            err_ << QStringLiteral("Neznámá volba %1.\n").arg(arg);
            return false;
        } else if (options.command.isEmpty()) {
            options.command = arg;
        } else if (options.file.isNull() && takesFile(options.command)) {
            options.file = arg;
        } else if (options.command == VerifyShift && options.shift.size() < 2) {
            // verify-shift collects at most two operands, the centre and the number; shiftNamed
            // checks them later.
            options.shift << arg;
        } else {
            err_ << QStringLiteral("Nadbytečný argument %1.\n").arg(arg);
            return false;
        }
    }
    return true;
}

// An empty --udl means the default data-link file next to the executable, which must exist; a
// given path goes to readFile as is. createIfMissing is set before the connection opens. The
// connection is returned already open and owned by the caller.
std::unique_ptr<dataset::Connection> AdminTool::connect(const QString &dataLink, bool createIfMissing) const
{
    QString path = dataLink;
    if (path.isEmpty()) {
        path = dataset::ConnectionResolver::dataLinkPath(QCoreApplication::applicationDirPath());
        if (!QFileInfo::exists(path))
            throw dataset::Error(QStringLiteral("Soubor datového propojení %1 neexistuje; zadejte jiný volbou --udl.")
                                     .arg(path));
    }
    dataset::ConnectionInfo info = dataset::DataLink::readFile(path);
    info.createIfMissing = createIfMissing;
    auto connection = std::make_unique<dataset::Connection>(info);
    connection->open();
    return connection;
}

int AdminTool::run(const QStringList &arguments)
{
    // Help is checked before parsing, so it wins even when the other arguments are invalid.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out_ << helpText();
        return Success;
    }
    Options options;
    if (!parse(arguments, options))
        return UsageError;
    // parse accepts any word as the command, so the command is checked against this list here.
    static const QStringList commands{QStringLiteral("init"),  QStringLiteral("demo"),
                                      QStringLiteral("generate"), QStringLiteral("check"),
                                      QStringLiteral("upgrade"), QStringLiteral("version"),
                                      QStringLiteral("backup"),  QStringLiteral("restore"),
                                      VerifyShift};
    if (!commands.contains(options.command)) {
        err_ << (options.command.isEmpty() ? QStringLiteral("Chybí příkaz.\n")
                                           : QStringLiteral("Neznámý příkaz %1.\n").arg(options.command))
             << QStringLiteral("Nápovědu vypíše denik-admin --help.\n");
        return UsageError;
    }
    // trips can be negative here only when --trips was absent, because parse refuses negative
    // values.
    if (options.command == QLatin1String("generate") && options.trips < 0) {
        err_ << QStringLiteral("Příkaz generate vyžaduje volbu --trips N.\n");
        return UsageError;
    }
    // Trimmed, so a file argument made only of spaces counts as missing.
    if (takesFile(options.command) && options.file.trimmed().isEmpty()) {
        err_ << QStringLiteral("Příkaz %1 vyžaduje soubor zálohy.\n").arg(options.command);
        return UsageError;
    }
    int shiftNumber = 0;
    // The shift operands are checked before any connection opens, so a bad number is a usage error
    // (exit 2) rather than a failure.
    if (options.command == VerifyShift && !shiftNamed(options, shiftNumber))
        return UsageError;
    // version needs no database, so it is answered before connecting.
    if (options.command == QLatin1String("version")) {
        out_ << QStringLiteral("Schéma deníku verze %1\n").arg(datastore::SchemaVersion::Current);
        return Success;
    }
    try {
        // Only init may create a missing database; every other command opens an existing one.
        const auto connection = connect(options.dataLink, options.command == QLatin1String("init"));
        if (options.command == QLatin1String("init"))
            return init(*connection);
        if (options.command == QLatin1String("demo"))
            return demo(*connection);
        if (options.command == QLatin1String("generate"))
            return generate(*connection, options.trips, options.workRowsPerTrip);
        if (options.command == QLatin1String("upgrade"))
            return upgrade(*connection);
        if (options.command == QLatin1String("backup"))
            return backup(*connection, options.file);
        if (options.command == QLatin1String("restore"))
            return restore(*connection, options.file);
        if (options.command == VerifyShift)
            return verifyShift(*connection, options.shift.first(), shiftNumber);
        // check is the only command left, since the list above was already checked.
        return check(*connection);
    } catch (const dataset::Error &e) {
        // Errors thrown while connecting or inside a handler end here, with the message on err_
        // and exit code 1.
        err_ << QStringLiteral("Chyba: %1\n").arg(e.message());
        return Failure;
    }
}

int AdminTool::init(dataset::Connection &connection)
{
    Schema schema(connection);
    // Creates the schema only in an empty database. A complete schema whose stored version differs
    // from Current is handed to upgrade; otherwise nothing changes. A partial schema is refused,
    // and its missing tables are named.
    switch (schema.state()) {
    case Schema::State::Complete:
        if (datastore::SchemaVersion(connection).read() != datastore::SchemaVersion::Current)
            return upgrade(connection);
        out_ << QStringLiteral("Databáze už schéma deníku obsahuje; nic se nezměnilo.\n");
        return Success;
    case Schema::State::Partial:
        err_ << QStringLiteral("Databáze obsahuje jen část schématu deníku (chybí: %1); nic se nezměnilo. "
                               "Podrobnosti vypíše příkaz check.\n")
                    .arg(schema.missingTables().join(QLatin1String(", ")));
        return Failure;
    case Schema::State::Empty:
        break;
    }
    // One transaction: the schema and its seed rows appear together.
    dataset::Transaction transaction(connection);
    // The engine's statements run in order inside the transaction; if one throws, commit is never
    // reached.
    for (const QString &statement : Schema::statements(connection.engine()))
        connection.exec(statement);
    // The seed rows use the season year derived from today's date.
    datastore::Seed(connection).insert(datastore::Seed::seasonYear(QDate::currentDate()));
    transaction.commit();
    out_ << QStringLiteral("Schéma deníku vytvořeno (%1 tabulek) a naplněno výchozími řádky: nastavení, "
                           "údaje podniku, účet %2 (úroveň %3, heslo %4), materiály 1-7.\n")
                .arg(Schema::tables(connection.engine()).size())
                .arg(QLatin1String(datastore::Seed::AdminName))
                .arg(datastore::Seed::AdminLevel)
                .arg(QLatin1String(datastore::Seed::DefaultPassword));
    return Success;
}

int AdminTool::upgrade(dataset::Connection &connection)
{
    const datastore::SchemaVersion version(connection);
    // Also reached from init, for a complete schema of another version.
    const int before = version.read();
    if (before == datastore::SchemaVersion::Current) {
        out_ << QStringLiteral("Databáze už má schéma deníku verze %1; nic se nezměnilo.\n").arg(before);
        return Success;
    }
    QElapsedTimer timer;
    timer.start();
    const int steps = version.upgrade();
    // Czech plural for the step count: 1 gives "krok", 2 to 4 give "kroky" and 5 or more give
    // "kroků". Because the test is steps <= 4, a count of 0 also gets "kroky".
    out_ << QStringLiteral("Databáze převedena ze schématu verze %1 na verzi %2 (%3 %4, %5 s).\n")
                .arg(before)
                .arg(datastore::SchemaVersion::Current)
                .arg(steps)
                .arg(steps == 1 ? QStringLiteral("krok") : steps <= 4 ? QStringLiteral("kroky") : QStringLiteral("kroků"))
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
    return Success;
}

// Gate for demo and generate. A complete schema must also pass SchemaVersion::require; a partial
// one is refused; an empty database is initialised through init, whose own messages reach out_ or
// err_. Returns whether the caller may go on.
bool AdminTool::ensureSchema(dataset::Connection &connection)
{
    const Schema::State state = Schema(connection).state();
    if (state == Schema::State::Complete) {
        datastore::SchemaVersion(connection).require();
        return true;
    }
    if (state == Schema::State::Partial) {
        err_ << QStringLiteral("Databáze obsahuje jen část schématu deníku; spusťte příkaz check.\n");
        return false;
    }
    return init(connection) == Success;
}

int AdminTool::demo(dataset::Connection &connection)
{
    if (!ensureSchema(connection))
        return Failure;
    QElapsedTimer timer;
    timer.start();
    // load reports AlreadyPresent instead of adding the rows again, so demo can be rerun without
    // duplicating data.
    if (datastore::DemoData(connection).load() == datastore::DemoData::Outcome::AlreadyPresent) {
        out_ << QStringLiteral("Ukázková data už v databázi jsou; nic se nepřidalo.\n");
        return Success;
    }
    // The last day shown is firstDay plus dayCount minus one; with a dayCount of 3, the range ends
    // two days after the first day.
    out_ << QStringLiteral("Ukázková data nahrána: 6 středisek ve 3 oblastech, číselníky, účty spravce, dispecer "
                           "a host (heslo %1) a směny %2 až %3 (%4 ms).\n")
                .arg(QLatin1String(datastore::Seed::DefaultPassword),
                     datastore::DemoData::firstDay().toString(QStringLiteral("d.M.yyyy")),
                     datastore::DemoData::firstDay()
                         .addDays(datastore::DemoData::dayCount() - 1)
                         .toString(QStringLiteral("d.M.yyyy")))
                .arg(timer.elapsed());
    return Success;
}

int AdminTool::generate(dataset::Connection &connection, qlonglong trips, int workRowsPerTrip)
{
    if (!ensureSchema(connection))
        return Failure;
    QElapsedTimer timer;
    timer.start();
    // The counts printed below come from the generator's result; the elapsed time is shown in
    // seconds with one decimal.
    const datastore::SeasonGenerator::Result r = datastore::SeasonGenerator(connection).generate(trips, workRowsPerTrip);
    out_ << QStringLiteral("Vygenerována sezóna %1 až %2: %3 směn, %4 výjezdů, %5 výkonů, celkem %6 řádků (%7 s).\n")
                .arg(r.firstDay.toString(QStringLiteral("d.M.yyyy")), r.lastDay.toString(QStringLiteral("d.M.yyyy")))
                .arg(r.shifts)
                .arg(r.trips)
                .arg(r.workRows)
                .arg(r.rows)
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
    return Success;
}

int AdminTool::check(dataset::Connection &connection)
{
    QStringList problems = Schema(connection).check();
    // The stored version is compared only when it is not 0; a mismatch is put first in the list of
    // problems.
    const int version = datastore::SchemaVersion(connection).read();
    if (version != 0 && version != datastore::SchemaVersion::Current)
        problems.prepend(datastore::SchemaVersion::mismatchMessage(version));
    if (problems.isEmpty()) {
        out_ << QStringLiteral("Databáze je v pořádku: všechny tabulky a sloupce jsou na místě a záznamy "
                               "odpovídají svým směnám a výjezdům.\n");
        return Success;
    }
    out_ << QStringLiteral("Nalezené závady (%1):\n").arg(problems.size());
    for (const QString &problem : problems)
        out_ << QStringLiteral("  - ") << problem << QLatin1Char('\n');
    // Any problem found, including a version mismatch alone, gives exit code 1.
    return Failure;
}

int AdminTool::backup(dataset::Connection &connection, const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    // silent_ serves as the operator, and only the backup call itself is timed.
    maintenance::DatabaseBackup(connection, silent_).backup(file);
    // absoluteFilePath makes a relative argument show where the file actually went.
    out_ << QStringLiteral("Databáze zálohována do souboru %1 (%2 s).\n")
                .arg(QFileInfo(file).absoluteFilePath())
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
    return Success;
}

int AdminTool::restore(dataset::Connection &connection, const QString &file)
{
    ConsoleOperator console(out_);
    // The safety backup's name is derived from the backup file and the current time;
    // ConsoleOperator writes the restore's dialogue to out_.
    const QString safety = maintenance::DatabaseRestore::safetyFileFor(file, QDateTime::currentDateTime());
    maintenance::DatabaseRestore(connection, console).run(file, safety);
    // Returns Success whenever the restore returns; a dataset::Error it throws becomes Failure in
    // run.
    return Success;
}

bool AdminTool::shiftNamed(const Options &options, int &number)
{
    bool ok = false;
    // ok stays false unless there are exactly two operands and the second parses as an int; e.g.
    // "verify-shift 11 42" gives 42, while "11 x" or "11" alone fails.
    if (options.shift.size() == 2)
        number = options.shift.at(1).toInt(&ok);
    // The blank test runs only after ok is true, so first() is never called on an empty list.
    if (!ok || options.shift.first().trimmed().isEmpty()) {
        err_ << QStringLiteral("Příkaz verify-shift vyžaduje středisko a číslo směny: denik-admin verify-shift DS "
                               "ZAZNAM.\n");
        return false;
    }
    return true;
}

int AdminTool::verifyShift(dataset::Connection &connection, const QString &centre, int number)
{
    // Requires a complete schema of the required version before anything is read.
    if (Schema(connection).state() != Schema::State::Complete) {
        err_ << QStringLiteral("Databáze neobsahuje schéma deníku; spusťte příkaz check.\n");
        return Failure;
    }
    datastore::SchemaVersion(connection).require();
    // The centre is trimmed here as well, matching the blank check in shiftNamed.
    const datastore::SealVerdict verdict = datastore::ShiftSeal(connection).verify({centre.trimmed(), number});
    // A shift that is not closed gets only its reason, on err_; otherwise the verdict word and
    // reason go to out_, and only a match exits with Success.
    if (verdict.outcome == datastore::SealVerdict::Outcome::NotClosed) {
        err_ << verdict.reason << QLatin1Char('\n');
        return Failure;
    }
    out_ << verdict.word() << QLatin1Char('\n') << verdict.reason << QLatin1Char('\n');
    return verdict.matches() ? Success : Failure;
}
