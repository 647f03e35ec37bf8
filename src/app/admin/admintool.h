#pragma once

#include "dataset/connection.h"
#include "datastore/operatorinterface.h"

#include <QStringList>
#include <QTextStream>
#include <memory>

// The commands of denik-admin on the database a data-link file names:
// init, upgrade, version, demo, generate --trips N, check, backup FILE,
// restore FILE, verify-shift DS ZAZNAM. Messages are Czech; run() returns
// the process exit code.
class AdminTool {
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    AdminTool(QTextStream &out, QTextStream &err);

    // arguments without the program name.
    int run(const QStringList &arguments);

    static QString helpText();

private:
    struct Options {
        QString command;
        QString dataLink;
        QString file;
        QStringList shift; // verify-shift: the centre and the shift number
        qlonglong trips = -1;
        int workRowsPerTrip = 2;
    };

    bool parse(const QStringList &arguments, Options &options);
    // Only init may create a missing SQLite database (createIfMissing).
    std::unique_ptr<dataset::Connection> connect(const QString &dataLink, bool createIfMissing) const;
    int init(dataset::Connection &connection);
    int demo(dataset::Connection &connection);
    int generate(dataset::Connection &connection, qlonglong trips, int workRowsPerTrip);
    int check(dataset::Connection &connection);
    int upgrade(dataset::Connection &connection);
    int backup(dataset::Connection &connection, const QString &file);
    int restore(dataset::Connection &connection, const QString &file);
    int verifyShift(dataset::Connection &connection, const QString &centre, int number);
    // The shift named on the command line; false (with the message) when it is not.
    bool shiftNamed(const Options &options, int &number);
    bool ensureSchema(dataset::Connection &connection);

    QTextStream &out_;
    QTextStream &err_;
    datastore::SilentOperator silent_;
};
