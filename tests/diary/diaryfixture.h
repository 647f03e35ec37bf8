/*
 * Gives the diary tests a small database of several centres with people, vehicles, circuits, a
 * road and shifts, plus a fixed clock inside the second shift of centre 10. The diary window is
 * opened lazily by form() over a plain widget standing in for the main window, as the main
 * window's command does. Keyboard helpers send keys and text to whatever widget has the focus, so
 * tests drive the grids as a user would. Entry rows are stored by SQL with addEntry before the
 * window opens, and TearDown closes and deletes the window before the widget it was opened over.
 */
#pragma once

#include "datastore/rules_fixture.h"
#include "widgets/gridfixture.h"
#include "widgets/gridtyping.h"

#include "dataset/datetime.h"
#include "diary/denik2007form.h"
#include "diary/diaryopening.h"
#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

namespace diary_testing {

using namespace Qt::Literals::StringLiterals;

// A season in miniature: centres 10, 20 and A1, staff and vehicles of 10
// and 20, circuits, a road, and the shifts 10/1 (10.1.2008 6:00), 10/2
// (11.1.2008 6:00) and 20/1; the diary window opened over a stand-in main
// window by the user of centre 10.
class DiaryTest : public testing_support::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        if (!ready())
            return;
        // The clock stands at 11.1.2008 10:30, four and a half hours into shift 10/2, which
        // started at 6:00 that day.
        clock.set(dataset::DateTime::make(QDate(2008, 1, 11), QTime(10, 30)));
        for (const auto &[centre, seat] : {std::pair{u"10"_s, u"Chrudim"_s}, std::pair{u"20"_s, u"Hlinsko"_s},
                                          std::pair{u"A1"_s, u"Skuteč"_s}})
            insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {centre, seat});
        const QStringList person{u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s, u"Telefon"_s};
        insert(u"MzdyKmen"_s, person, {u"10"_s, u"0001"_s, u"Novák Jan"_s, u"601"_s});
        insert(u"MzdyKmen"_s, person, {u"10"_s, u"0002"_s, u"Beneš Petr"_s, u"602"_s});
        insert(u"MzdyKmen"_s, person, {u"20"_s, u"0003"_s, u"Dvořák Karel"_s, u"603"_s});
        const QStringList vehicle{u"SPZ"_s, u"DS"_s, u"SPZZ"_s, u"Typ_Vozidla"_s};
        insert(u"Ciselnik"_s, vehicle, {u"1A01"_s, u"10"_s, u"CR 11-01"_s, u"Tatra 815"_s});
        insert(u"Ciselnik"_s, vehicle, {u"2B02"_s, u"20"_s, u"HL 22-02"_s, u"Liaz"_s});
        const QStringList circuit{u"DS"_s, u"Okruh"_s, u"Sirka"_s};
        insert(u"Okruhy"_s, circuit, {u"10"_s, u"A"_s, 7.0});
        insert(u"Okruhy"_s, circuit, {u"20"_s, u"B"_s, 6.0});
        insert(u"CSilnic"_s, {u"CSilnice"_s, u"Silnice"_s}, {35, u"I/35"_s});
        firstShift = insertShift(u"10"_s, 1, QDate(2008, 1, 10), QTime(6, 0));
        lastShift = insertShift(u"10"_s, 2, QDate(2008, 1, 11), QTime(6, 0));
        otherShift = insertShift(u"20"_s, 3, QDate(2008, 1, 10), QTime(6, 0));
    }

    void TearDown() override
    {
        // The window is closed before it is deleted, so its close handling runs. Being a QPointer,
        // form_ is null here if the window has already been deleted.
        if (form_)
            form_->close();
        delete form_;
        main_.reset();
        QApplication::processEvents();
    }

    // An entry row of a shift of centre 10 stored by SQL; returns its ID.
    qlonglong addEntry(const QString &table, qlonglong shift, QStringList columns, QVariantList values)
    {
        // A row of firstShift gets number 1; any other shift gets number 2, the number of
        // lastShift.
        const int number = shift == firstShift ? 1 : 2;
        columns << u"DS"_s << u"Zaznam"_s << u"IDZ"_s;
        values << u"10"_s << number << shift;
        insert(table, columns, values);
        return scalar(u"SELECT MAX(ID) FROM "_s + table).toLongLong();
    }

    // The window as the main window's command opens it, shown and active.
    diary::Denik2007Form &form()
    {
        if (!form_) {
            // Opens the data module first, so dm exists before the window is built on it.
            module();
            main_ = std::make_unique<QWidget>();
            main_->setGeometry(20, 30, 1000, 700);
            main_->show();
            form_ = diary::DiaryOpening::open(*dm, *main_);
            form_->show();
            form_->activateWindow();
            // Keys sent later go to the focus widget, so the window must be active first. EXPECT
            // is used because this function returns a reference.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form_));
            QApplication::processEvents();
        }
        return *form_;
    }

    void closeForm()
    {
        // The form_ pointer is not cleared here; TearDown checks it again.
        form_->close();
        QApplication::processEvents();
    }

    widgets::DataGrid &grid(diary::Denik2007Form::Grid which) { return *form().grid(which); }

    // Gives the focus to a grid as a click would.
    void focus(widgets::DataGrid &grid)
    {
        // A mouse focus reason, so the grid reacts as it would to a click.
        grid.view().setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Types into whatever has the focus, as a keyboard does.
    static void type(const QString &text)
    {
        // The focus widget is fetched again for every character, so text keeps going into a cell
        // editor the first character opened.
        for (const QChar ch : text)
            widgets_testing::typeText(QApplication::focusWidget(), QString(ch));
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        widgets_testing::pressKey(QApplication::focusWidget(), key, modifiers);
    }

    // Reads the first column of a query as an integer; meant for COUNT(*) queries.
    int count(const QString &sql, const QVariantList &params = {}) const { return scalar(sql, params).toInt(); }

    // Records what the window showed and asked; tests set its answer to refuse or accept
    // questions.
    widgets_testing::RecordingMessages messages;
    qlonglong firstShift = 0;
    qlonglong lastShift = 0;
    qlonglong otherShift = 0;
    std::unique_ptr<QWidget> main_;
    // A QPointer becomes null when the window is deleted, so TearDown never deletes it twice.
    QPointer<diary::Denik2007Form> form_;
};

} // namespace diary_testing
