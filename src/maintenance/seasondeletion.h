#pragma once

#include "datastore/datamodule.h"
#include "datastore/operatorinterface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace maintenance {

// The emptying of whole groups of tables of the current database (a new
// season starts): the code lists, the diary, the login log and the history
// copies of both. Each group asks once, offers a backup first and runs in
// one transaction: it is done completely or not at all.
class SeasonDeletion {
public:
    struct Group {
        QString caption; // its button
        QStringList statements;
    };
    // The five groups in the order of their buttons.
    static const QList<Group> &groups();
    static const Group *group(const QString &caption);

    // backup: makes a backup when the operator accepts the offer; returns
    // false when none was made (the deletion is then not started).
    SeasonDeletion(datastore::SQLDM1 &dm, datastore::OperatorInterface &op, std::function<bool()> backup);

    // True when the group was deleted; false when the operator declined.
    // Throws dataset::Error when a statement fails (nothing is deleted then).
    bool run(const QString &caption);

    static QString question(const QString &caption);
    static QString backupOffer();

private:
    datastore::SQLDM1 &dm_;
    datastore::OperatorInterface &op_;
    std::function<bool()> backup_;
};

} // namespace maintenance
