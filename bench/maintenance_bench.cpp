// The data-maintenance figures of the benchmark, one operation per process
// on the database a data-link file names:
//
//   maintenance_bench --udl FILE --do backup --file BACKUP
//   maintenance_bench --udl FILE --do restore --file BACKUP --safety FILE
//   maintenance_bench --udl FILE --do recount
//   maintenance_bench --udl FILE --do normalise
//
// backup: the backup the archive window makes (backup_ms). restore: the
// check of the file (check_ms), the safety backup of the current database
// (safety_ms) and the replacement with the new restore stamp (replace_ms).
// recount: the recount of the work rows of every trip of every centre
// through the data module (recount_ms, shifts). normalise: the date and time
// normalisation over every shift through the data module's datasets
// (normalise_ms, shifts). Prints "key value" lines.
#include "answeringoperator.h"
#include "benchoptions.h"

#include "maintenance/databasebackup.h"
#include "maintenance/databaserestore.h"
#include "maintenance/dataservice.h"
#include "maintenance/pgtools.h"
#include "maintenance/sqlitecopy.h"

#include "datastore/datamodule.h"
#include "datastore/restorestamp.h"
#include "datastore/session.h"

#include "dataset/error.h"

#include <functional>

namespace {

// Counts the shifts the recount reports.
class ShiftCounter final : public maintenance::Progress {
public:
    int shifts = 0;
    void upper(const QString &) override { ++shifts; }
};

template <class Body>
double timed(Body body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return BenchOptions::milliseconds(timer);
}

int backup(const BenchOptions &options)
{
    dataset::Connection connection(options.connection());
    connection.open();
    AnsweringOperator op;
    const double ms = timed([&] { maintenance::DatabaseBackup(connection, op).backup(options.text(QStringLiteral("file"))); });
    BenchOptions::print(QStringLiteral("backup_ms"), QString::number(ms, 'f', 1));
    return 0;
}

int restore(const BenchOptions &options)
{
    dataset::Connection connection(options.connection());
    connection.open();
    AnsweringOperator op;
    const QString file = options.text(QStringLiteral("file"));
    maintenance::DatabaseRestore restore(connection, op);
    QStringList missing;
    const double check = timed([&] { missing = restore.missingTables(file); });
    if (!missing.isEmpty())
        throw dataset::Error(QStringLiteral("Soubor není zálohou: chybí %1").arg(missing.join(QLatin1Char(','))));
    const double safety = timed(
        [&] { maintenance::DatabaseBackup(connection, op).backup(options.text(QStringLiteral("safety"))); });
    const double replace = timed([&] {
        if (connection.engine() == dataset::Engine::SQLite)
            maintenance::SqliteCopy::restore(file, connection.info().dataSource, maintenance::noProgress());
        else
            maintenance::PgTools(connection.info()).restore(file, maintenance::noProgress());
        datastore::RestoreStamp(connection).renew();
    });
    BenchOptions::print(QStringLiteral("check_ms"), QString::number(check, 'f', 1));
    BenchOptions::print(QStringLiteral("safety_ms"), QString::number(safety, 'f', 1));
    BenchOptions::print(QStringLiteral("replace_ms"), QString::number(replace, 'f', 1));
    return 0;
}

// One service operation on a data module logged in as the administrator.
int service(const BenchOptions &options, const QString &key,
            const std::function<void(maintenance::DataService &)> &operation)
{
    datastore::Session session;
    session.LoginUser = QStringLiteral("Admin");
    session.LoginKod = QStringLiteral("1");
    session.LoginDS = QStringLiteral("11");
    AnsweringOperator op;
    datastore::SQLDM1 dm(session);
    dm.setOperator(&op);
    dm.create(options.connection());
    ShiftCounter counter;
    maintenance::DataService service(dm, op, counter);
    const double ms = timed([&] { operation(service); });
    BenchOptions::print(key, QString::number(ms, 'f', 1));
    BenchOptions::print(QStringLiteral("shifts"), QString::number(counter.shifts));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return BenchOptions::runProgram(argc, argv, [](const BenchOptions &options) {
        const QString what = options.text(QStringLiteral("do"));
        if (what == QLatin1String("backup"))
            return backup(options);
        if (what == QLatin1String("restore"))
            return restore(options);
        if (what == QLatin1String("recount"))
            return service(options, QStringLiteral("recount_ms"), [](maintenance::DataService &s) { s.recountWork(); });
        if (what == QLatin1String("normalise"))
            return service(options, QStringLiteral("normalise_ms"),
                           [](maintenance::DataService &s) { s.normaliseDates(); });
        throw dataset::Error(QStringLiteral("Neznámá operace --do %1.").arg(what));
    });
}
