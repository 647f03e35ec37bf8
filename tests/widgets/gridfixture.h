/*
 * Shared setup for the grid tests: a SQLite test database holding the centre table DS and the
 * course-of-duty table Prubeh, a connection, a centres dataset over DS and an unopened entries
 * dataset over Prubeh. SetUp creates them in that order. A test then adds rows with addEntries and
 * opens entries itself. makeEntries gives further unopened datasets over the same table, and
 * scalar reads a single value over its own connection. A RecordingMessages member takes the place
 * of the message dialogs for as long as the fixture lives.
 */
#pragma once

#include "dataset/testdb.h"

#include "dataset/dataset.h"
#include "widgets/messages.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable strings in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace widgets_testing {

// Stands in for the dialogs: records what was shown, answers questions and
// the save dialog as the test scripted.
class RecordingMessages : public widgets::Messages {
public:
    // Registers itself as the message sink on construction and unregisters on destruction, so only
    // this fixture's tests reach it.
    RecordingMessages() { install(this); }
    ~RecordingMessages() override { install(nullptr); }

    void information(const QString &text) override { informations << text; }
    void error(const QString &text) override { errors << text; }
    // Records the question and returns the scripted answer, which is yes unless a test changes it.
    bool question(const QString &text) override
    {
        questions << text;
        return answer;
    }
    // Records title, default name and extension joined by '|' and returns savePath, which is empty
    // unless a test sets it.
    QString saveFileName(const QString &title, const QString &defaultName, const QString &extension) override
    {
        saveDialogs << title + QLatin1Char('|') + defaultName + QLatin1Char('|') + extension;
        return savePath;
    }

    QStringList informations, errors, questions, saveDialogs;
    bool answer = true;
    QString savePath;
};

// A SQLite database with a course-of-duty table and the centre list its
// pick list reads.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<testing_support::TestDatabase>(dataset::Engine::SQLite);
        db_->execute({
            QStringLiteral("CREATE TABLE DS (DS VARCHAR(2) PRIMARY KEY, Sidlo VARCHAR(30))"),
            QStringLiteral("CREATE TABLE Prubeh (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum TIMESTAMP, "
                           "Cas TIMESTAMP, Popis VARCHAR(110), DUL BOOLEAN, DSP VARCHAR(2), Km DECIMAL(10,3))"),
            QStringLiteral("INSERT INTO DS VALUES ('10', 'Brno'), ('20', 'Olomouc'), ('30', 'Čáslav')"),
        });
        connection_ = db_->connect();
        centres = std::make_unique<dataset::Dataset>(*connection_, QStringLiteral("DSTable"));
        centres->setTableName(QStringLiteral("DS"));
        centres->setFieldDefs({dataset::FieldDef::text(QStringLiteral("DS"), 2),
                               dataset::FieldDef::text(QStringLiteral("Sidlo"), 30)});
        centres->setKeyFields(QStringLiteral("DS"));
        centres->open();
        // entries is created but not opened, so rows a test inserts first are in its first read.
        entries = makeEntries();
    }

    // Each call gives a new, unopened dataset over Prubeh on the shared connection, so a test can
    // filter its own copy without moving entries.
    std::unique_ptr<dataset::Dataset> makeEntries() const
    {
        using dataset::FieldDef;
        auto ds = std::make_unique<dataset::Dataset>(*connection_, QStringLiteral("PrubehTable"));
        ds->setTableName(QStringLiteral("Prubeh"));
        ds->setFieldDefs({FieldDef::autoInc(QStringLiteral("ID")), FieldDef::dateTime(QStringLiteral("Datum")),
                          FieldDef::time(QStringLiteral("Cas")), FieldDef::text(QStringLiteral("Popis"), 110),
                          FieldDef::boolean(QStringLiteral("DUL")), FieldDef::text(QStringLiteral("DSP"), 2),
                          FieldDef::decimal(QStringLiteral("Km"), 10, 3)});
        return ds;
    }

    // Rows: Popis, DSP, Km, DUL, Datum (d.M.yyyy) or empty.
    void addEntries(const QList<QVariantList> &rows)
    {
        QStringList statements;
        // The rows go in through a separate connection, with each row's values bound in the order
        // Popis, DSP, Km, DUL, Datum; ID is left to the table's autoincrement.
        auto other = db_->connect();
        for (const QVariantList &row : rows)
            other->exec(QStringLiteral("INSERT INTO Prubeh (Popis, DSP, Km, DUL, Datum) VALUES (?, ?, ?, ?, ?)"),
                        row);
    }

    // Returns the first column of the first row, or a null QVariant when the query yields no row.
    QVariant scalar(const QString &sql) const
    {
        auto other = db_->connect();
        QSqlQuery query = other->exec(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    std::unique_ptr<testing_support::TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
    std::unique_ptr<dataset::Dataset> centres;
    std::unique_ptr<dataset::Dataset> entries;
    RecordingMessages messages;
};

} // namespace widgets_testing
