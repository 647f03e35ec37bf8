#pragma once

#include "dataset/testdb.h"

#include "datastore/datamodule.h"
#include "datastore/demodata.h"
#include "datastore/schema.h"
#include "datastore/seed.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace reports_testing {

// The demo database (on SQLite unless a test says otherwise) with the data
// module open on it, as the main window has it after the administrator's
// login.
class DemoTest : public ::testing::Test {
protected:
    virtual dataset::Engine engine() const { return dataset::Engine::SQLite; }

    void SetUp() override
    {
        db_ = std::make_unique<testing_support::TestDatabase>(engine());
        if (!db_->available())
            GTEST_SKIP() << db_->skipReason().toStdString();
        {
            auto connection = db_->connect();
            datastore::Schema(*connection).create();
            datastore::Seed(*connection).insert(2008);
            datastore::DemoData(*connection).load();
        }
        session_.LoginUser = QStringLiteral("Admin");
        dm_ = std::make_unique<datastore::SQLDM1>(session_);
        dm_->create(db_->info());
        dm_->PASS2Table->setFilter(QStringLiteral("userr = 'Admin'"));
        dm_->PASS2Table->setFiltered(true);
    }

    // The values of one column of a table, as text.
    QStringList column(const QString &sql) const
    {
        auto connection = db_->connect();
        QSqlQuery query = connection->exec(sql);
        QStringList out;
        while (query.next())
            if (!query.value(0).isNull())
                out << query.value(0).toString();
        return out;
    }

    // A data-link file naming the test database.
    QString dataLink()
    {
        const QString path = dir_.filePath(QStringLiteral("test.UDL"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[oledb]\r\nProvider=SQLite;Data Source=%1\r\n").arg(db_->info().dataSource).toUtf8());
        return path;
    }

    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        // The PDF sets "fi" and "fl" as ligatures; a reader finds the letters.
        return QString::fromUtf8(p.readAllStandardOutput())
            .replace(QChar(0xFB01), QStringLiteral("fi"))
            .replace(QChar(0xFB02), QStringLiteral("fl"));
    }

    QTemporaryDir dir_;
    std::unique_ptr<testing_support::TestDatabase> db_;
    datastore::Session session_;
    std::unique_ptr<datastore::SQLDM1> dm_;
};

} // namespace reports_testing
