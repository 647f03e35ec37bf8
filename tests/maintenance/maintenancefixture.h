#pragma once

#include "datastore/rules_fixture.h"
#include "dataset/testdatalink.h"

#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

// Writes a data-link file in UTF-8, which the reader takes as well as UTF-16.
inline void writeDataLink(const QString &path, const QString &initString)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((QStringLiteral("[oledb]\n") + initString + QStringLiteral("\n")).toUtf8());
}

// The rules fixture with a folder for backup files and data-link files.
class MaintenanceTest : public RulesTest {
protected:
    QString file(const QString &name) const { return dir.filePath(name); }

    qlonglong count(const QString &table) const
    {
        return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(setup->dialect().quoteIdentifier(table)))
            .toLongLong();
    }

    void insertVehicle(const QString &spz, const QString &centre = QStringLiteral("10")) const
    {
        insert(QStringLiteral("Ciselnik"), {QStringLiteral("SPZ"), QStringLiteral("DS")}, {spz, centre});
    }

    QStringList vehicles() const
    {
        QStringList list;
        for (const QVariant &v : column(QStringLiteral("SELECT SPZ FROM Ciselnik ORDER BY SPZ")))
            list << v.toString();
        return list;
    }

    QTemporaryDir dir;
};

} // namespace testing_support
