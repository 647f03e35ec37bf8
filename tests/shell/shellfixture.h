#pragma once

#include "dataset/testdb.h"

#include "dataset/datetime.h"
#include "datastore/clock.h"
#include "datastore/datamodule.h"
#include "datastore/password.h"
#include "datastore/rowinserter.h"
#include "datastore/schema.h"
#include "datastore/seed.h"
#include "shell/environment.h"
#include "shell/hlavniform.h"
#include "shell/vstup1.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace shell_testing {

using namespace Qt::Literals::StringLiterals;

// The operator's side of the dialogs: records every box, answers questions
// from a script (no by default).
class ScriptedMessages final : public widgets::Messages {
public:
    QStringList shown;
    QList<bool> answers;

    void information(const QString &text) override { shown << text; }
    void error(const QString &text) override { shown << u"error: "_s + text; }
    bool question(const QString &text) override
    {
        shown << u"question: "_s + text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return dataset::DateTime::make(QDate(y, m, d), QTime(h, min));
}

// A SQLite database with the schema and the seed rows, the data-link file
// naming it in the "executable's folder", a fixed clock and PC facts, the
// desktop opener recorded and the message boxes scripted.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<testing_support::TestDatabase>(dataset::Engine::SQLite);
        ASSERT_TRUE(db->available());
        setup = db->connect();
        datastore::Schema(*setup).create();
        datastore::Seed(*setup).insert(2008);
        writeDataLink();
        env.executableFolder = folder.path();
        env.executablePath = folder.filePath(u"denik"_s);
        env.clock = &clock;
        env.pcFacts = [this] { return facts; };
        env.lockKeys = [this] { return locks; };
        env.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        widgets::Messages::install(&messages);
    }

    void TearDown() override
    {
        login.reset();
        widgets::Messages::install(nullptr);
    }

    void writeDataLink()
    {
        QFile file(folder.filePath(u"Ledan2008.UDL"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n");
        file.write((u"Provider=SQLite;Data Source="_s + db->info().dataSource + u"\r\n"_s).toUtf8());
    }

    // A new account with its password stored as given (a hash unless a
    // test wants a legacy plain value); returns its ID.
    qlonglong addAccount(const QString &name, const QString &storedPassword, int level, const QString &centre,
                         const QVariant &pcName = {}, const QVariant &pcTime = {})
    {
        datastore::RowInserter accounts(*setup, u"PASS"_s,
                                        {u"userr"_s, u"kod"_s, u"heslo"_s, u"DS"_s, u"JenDS"_s, u"PCName"_s,
                                         u"PCCAS"_s},
                                        u"ID"_s);
        return accounts.insert({name, level, storedPassword, centre, false, pcName, pcTime}).toLongLong();
    }

    static QString hashOf(const QString &password) { return datastore::PasswordHash::hash(password); }

    QVariantList column(const QString &sql, const QVariantList &params = {}) const
    {
        return testing_support::column(*setup, sql, params);
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {}) const
    {
        return testing_support::scalar(*setup, sql, params);
    }

    QDateTime storedTime(const QVariant &value) const
    {
        if (value.typeId() == QMetaType::QString)
            return dataset::DateTime::fromStorage(value.toString()).value_or(QDateTime());
        return dataset::DateTime::naive(value.toDateTime());
    }

    // The login window as the program creates it (not shown).
    shell::Vstup1 &loginWindow()
    {
        if (!login)
            login = std::make_unique<shell::Vstup1>(env);
        return *login;
    }

    // Types the name and password and presses "&Vstup"'s action.
    bool logIn(const QString &name, const QString &password)
    {
        shell::Vstup1 &w = loginWindow();
        w.Edit1->setText(name);
        w.Edit2->setText(password);
        return w.login();
    }

    // Logs in and runs the main window's first activation.
    shell::HlavniForm &mainAs(const QString &name, const QString &password)
    {
        EXPECT_TRUE(logIn(name, password)) << messages.shown.join(u" | "_s).toStdString();
        shell::HlavniForm *main = login->mainWindow();
        main->FormActivate();
        return *main;
    }

    std::unique_ptr<testing_support::TestDatabase> db;
    std::unique_ptr<dataset::Connection> setup;
    QTemporaryDir folder;
    datastore::FixedClock clock{at(2008, 12, 15, 10, 30)};
    shell::PcFacts facts{u"10.0.0.7"_s, u"DISPECINK"_s, u"pcuser"_s};
    shell::LockKeys locks;
    QList<QUrl> opened;
    ScriptedMessages messages;
    shell::Environment env;
    std::unique_ptr<shell::Vstup1> login;
};

} // namespace shell_testing
