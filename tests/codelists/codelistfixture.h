#pragma once

#include "datastore/rules_fixture.h"
#include "widgets/gridfixture.h"
#include "widgets/gridtyping.h"

#include "codelists/codelistform.h"
#include "codelists/codelistopening.h"
#include "widgets/datagrid.h"
#include "widgets/gridview.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

namespace codelist_testing {

using namespace Qt::Literals::StringLiterals;

// Centres 05 and 10, two suppliers, staff and vehicles of both centres,
// circuits of both and a road; a code-list window opened over a stand-in
// main window as the main window's command opens it.
class CodeListTest : public testing_support::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        for (const auto &[centre, seat] : {std::pair{u"05"_s, u"Pardubice"_s}, std::pair{u"10"_s, u"Chrudim"_s}})
            insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {centre, seat});
        insert(u"OS"_s, {u"OS"_s, u"Sidlo"_s}, {u"51"_s, u"Holice"_s});
        insert(u"OS"_s, {u"OS"_s, u"Sidlo"_s}, {u"52"_s, u"Přelouč"_s});
        insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"01"_s, u"Agro Chrudim"_s});
        insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"02"_s, u"Zemos Hlinsko"_s});
        const QStringList person{u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s};
        insert(u"MzdyKmen"_s, person, {u"05"_s, u"0001"_s, u"Novák Jan"_s});
        insert(u"MzdyKmen"_s, person, {u"10"_s, u"0002"_s, u"Beneš Petr"_s});
        const QStringList vehicle{u"SPZ"_s, u"DS"_s, u"Typ_Vozidla"_s};
        insert(u"Ciselnik"_s, vehicle, {u"1A01"_s, u"05"_s, u"Tatra 815"_s});
        insert(u"Ciselnik"_s, vehicle, {u"2B02"_s, u"10"_s, u"Liaz"_s});
        const QStringList circuit{u"DS"_s, u"Okruh"_s, u"Mistopis"_s};
        insert(u"Okruhy"_s, circuit, {u"05"_s, u"P1"_s, u"Pardubice sever"_s});
        insert(u"Okruhy"_s, circuit, {u"05"_s, u"P2"_s, u"Pardubice jih"_s});
        insert(u"Okruhy"_s, circuit, {u"10"_s, u"C1"_s, u"Chrudim"_s});
        insert(u"CSilnic"_s, {u"CSilnice"_s, u"Silnice"_s}, {35, u"I/35"_s});
    }

    void TearDown() override
    {
        if (form_)
            form_->close();
        delete form_;
        main_.reset();
        QApplication::processEvents();
    }

    // The window of a command argument as the main window opens it, shown.
    codelists::CodeListForm &open(const QString &key)
    {
        module();
        if (!main_) {
            main_ = std::make_unique<QWidget>();
            main_->setGeometry(20, 30, 1000, 700);
            main_->show();
        }
        form_ = codelists::CodeListOpening::openList(*dm, key, *main_);
        EXPECT_NE(form_, nullptr);
        form_->show();
        QApplication::processEvents();
        return *form_;
    }

    void closeForm()
    {
        form_->close();
        QApplication::processEvents();
    }

    // Counts how often a dataset of the module is opened from now on.
    std::shared_ptr<int> countOpens(dataset::Dataset &ds)
    {
        auto opens = std::make_shared<int>(0);
        ds.events.afterOpen.add([opens](dataset::Dataset &) { ++*opens; });
        return opens;
    }

    // The values of a column in the rows the grid's dataset shows.
    static QStringList shown(dataset::Dataset &ds, const QString &field)
    {
        QStringList values;
        for (ds.first(); !ds.eof(); ds.next())
            values << ds.fieldByName(field).asString();
        values.sort();
        return values;
    }

    static void type(const QString &text) { widgets_testing::typeText(QApplication::focusWidget(), text); }
    static void press(Qt::Key key) { widgets_testing::pressKey(QApplication::focusWidget(), key); }

    widgets_testing::RecordingMessages messages;
    std::unique_ptr<QWidget> main_;
    QPointer<codelists::CodeListForm> form_;
};

} // namespace codelist_testing
