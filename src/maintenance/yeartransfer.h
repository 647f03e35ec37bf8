#pragma once

#include "dataset/connection.h"
#include "datastore/datamodule.h"
#include "datastore/operatorinterface.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>

namespace maintenance {

// The copy of the code lists and the user accounts of the previous season's
// database (found through its own data-link file, on any engine) into the
// current one. Plain statements: the record rules do not run for the copy.
// Each table is emptied and refilled in one transaction, so a failure leaves
// it as it was.
class YearTransfer {
public:
    struct Table {
        QString caption; // its check box
        QString name;
    };
    // The thirteen code lists in the order they are copied.
    static const QList<Table> &tables();

    YearTransfer(datastore::SQLDM1 &dm, datastore::OperatorInterface &op);
    ~YearTransfer();

    // Connects to the previous season named by the data-link file. True when
    // its PASS table has rows; false (after "Neplatné přihlašovací údaje ")
    // when it has none. Throws dataset::Error when the file or the database
    // cannot be opened.
    bool connect(const QString &dataLinkFile);
    bool connected() const { return previous_ != nullptr; }
    // The status line after the last attempt.
    const QString &status() const { return status_; }
    // The connection string of the previous season, for the memo.
    QString connectionString() const;

    // Copies the tables whose names are given, in the order of tables().
    // Before each table the operator sees its name; after it, one beep.
    // Throws dataset::Error at the first table that fails; the tables
    // before it stay copied, it stays as it was.
    void copyTables(const QStringList &names);
    // Replaces every account but "Admin" by those of the previous season.
    void copyUsers();

    static QString invalidLoginMessage() { return QStringLiteral("Neplatné přihlašovací údaje "); }

private:
    // The columns of the current table that take the previous season's
    // values: in column order, the last one left out, the skipped ones not.
    QStringList copiedColumns(const QString &table, const QStringList &skipped) const;
    void refill(const QString &table, const QStringList &columns, const QString &deleteWhere,
                const QVariantList &deleteParams, const QString &skipUser);
    QString previousDatabaseName() const;

    datastore::SQLDM1 &dm_;
    datastore::OperatorInterface &op_;
    std::unique_ptr<dataset::Connection> previous_;
    QString dataLinkFile_;
    QString status_;
};

} // namespace maintenance
