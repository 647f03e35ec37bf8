/*
 * Tests the Dataset layer against a real database engine, with each test run once per engine
 * parameter. DatasetTest seeds three Sluzba rows before every test and opens them as the shared
 * shifts dataset. The notes helper reads the Poznamka column of the visible rows in their current
 * order. Each test drives a dataset through public calls such as navigation, edit, insert, post,
 * cancel, filters, lookups, calculated fields and transactions. It then checks both the dataset's
 * in-memory state and the stored rows, read back by direct scalar queries. DeferredFetchTest
 * reuses the same seeding but builds its own datasets, which open without reading any rows.
 */
#include "fixtures.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"
#include "dataset/datetime.h"
#include "dataset/transaction.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

using dataset::Abort;
using dataset::Dataset;
using dataset::DatasetState;
using dataset::DateTime;
using dataset::ErrorAction;
using dataset::FieldDef;
using dataset::FieldType;
using dataset::PostError;
using dataset::WriteFailure;
using testing_support::EngineTest;

namespace {

// Column list shared by the seeding inserts in SetUp and by later ad-hoc inserts; every value list
// passed with it must follow this order: DS, Zaznam, Poznamka, Pocet.
const QStringList shiftColumns{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("Poznamka"),
                               QStringLiteral("Pocet")};

// Records every event of a dataset as "name" or "name:state".
struct EventLog {
    // Event names in firing order; each test clears it before an operation, so one expectation
    // covers exactly one operation.
    QStringList entries;

    void attach(Dataset &ds)
    {
        // Builds one handler per event name; the name is a string literal, so the captured pointer
        // stays valid for as long as the handlers live.
        auto record = [this](const char *name) {
            return [this, name](Dataset &) { entries << QString::fromLatin1(name); };
        };
        ds.events.beforeInsert.add(record("beforeInsert"));
        ds.events.newRecord.add(record("newRecord"));
        ds.events.afterInsert.add(record("afterInsert"));
        ds.events.beforeEdit.add(record("beforeEdit"));
        ds.events.afterEdit.add(record("afterEdit"));
        ds.events.beforePost.add(record("beforePost"));
        ds.events.afterPost.add(record("afterPost"));
        ds.events.beforeCancel.add(record("beforeCancel"));
        ds.events.afterCancel.add(record("afterCancel"));
        ds.events.beforeDelete.add(record("beforeDelete"));
        ds.events.afterDelete.add(record("afterDelete"));
        ds.events.beforeRefresh.add(record("beforeRefresh"));
        ds.events.afterRefresh.add(record("afterRefresh"));
        ds.events.afterScroll.add(record("afterScroll"));
        // Only records the error and leaves the action argument untouched, so whatever the dataset
        // does by default still happens.
        ds.events.postError.add([this](Dataset &, const PostError &, ErrorAction &) { entries << QStringLiteral("postError"); });
        // Changes to Poznamka are logged in the same list as the dataset events, which lets the
        // post cases show the change arriving before beforePost.
        ds.onFieldChange(QStringLiteral("Poznamka"), [this](dataset::Field) { entries << QStringLiteral("change:Poznamka"); });
    }
};

class DatasetTest : public EngineTest {
protected:
    // Seeds three rows: two with DS '10' (Zaznam 1 and 2) and one with DS '05' (Zaznam 1), with
    // Pocet 1 to 3. It then opens them as shifts; the navigation test expects them in insertion
    // order.
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the engine fixture is not ready, nothing is seeded and shifts stays empty.
        if (!ready())
            return;
        insertRow(QStringLiteral("Sluzba"), shiftColumns, {QStringLiteral("10"), 1, QStringLiteral("první"), 1});
        insertRow(QStringLiteral("Sluzba"), shiftColumns, {QStringLiteral("10"), 2, QStringLiteral("druhá"), 2});
        insertRow(QStringLiteral("Sluzba"), shiftColumns, {QStringLiteral("05"), 1, QStringLiteral("třetí"), 3});
        shifts = table(QStringLiteral("Sluzba"), testing_support::sluzbaFields());
        shifts->open();
    }

    // Collects Poznamka from every visible row by position through valueAt, so the result follows
    // the current filter and sort order; tests compare it to detect any change in row contents or
    // order.
    QStringList notes()
    {
        QStringList out;
        for (int p = 0; p < shifts->recordCount(); ++p)
            out << shifts->valueAt(p, shifts->fieldIndex(QStringLiteral("Poznamka"))).toString();
        return out;
    }

    // Shared dataset over Sluzba with the declared field set from the fixtures; SetUp creates it
    // again for every test.
    std::unique_ptr<Dataset> shifts;
};

TEST_P(DatasetTest, OperationsFireTheirEventsInOrder)
{
    EventLog log;
    log.attach(*shifts);

    struct Case {
        const char *operation;
        std::function<void(Dataset &)> run;
        QStringList expected;
    };
    // The cases run in sequence on one dataset and depend on each other. Insert leaves an empty
    // new row, which the next case fills and posts; edit and its post work on that same row, and
    // delete removes it. The last case appends and cancels; a cancelled insert scrolls twice, once
    // into the new row and once back.
    const QList<Case> cases{
        {"insert",
         [](Dataset &ds) { ds.insert(); },
         {"beforeInsert", "newRecord", "afterInsert", "afterScroll"}},
        {"post of a new row",
         [](Dataset &ds) {
             ds["DS"].setValue(QStringLiteral("20"));
             ds["Zaznam"].setValue(1);
             ds["Poznamka"].setValue(QStringLiteral("nová"));
             ds.post();
         },
         {"change:Poznamka", "beforePost", "afterPost"}},
        {"edit", [](Dataset &ds) { ds.edit(); }, {"beforeEdit", "afterEdit"}},
        {"post of an edit",
         [](Dataset &ds) {
             ds["Poznamka"].setValue(QStringLiteral("upravená"));
             ds.post();
         },
         {"change:Poznamka", "beforePost", "afterPost"}},
        {"delete", [](Dataset &ds) { ds.remove(); }, {"beforeDelete", "afterDelete", "afterScroll"}},
        {"refresh", [](Dataset &ds) { ds.refresh(); }, {"beforeRefresh", "afterRefresh"}},
        {"cancel of an insert",
         [](Dataset &ds) {
             ds.append();
             ds.cancel();
         },
         {"beforeInsert", "newRecord", "afterInsert", "afterScroll", "beforeCancel", "afterCancel", "afterScroll"}},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so each expectation lists only that operation's events.
        log.entries.clear();
        c.run(*shifts);
        EXPECT_EQ(log.entries, c.expected) << c.operation;
    }
}

TEST_P(DatasetTest, AbortInABeforeEventLeavesStateAndRowUnchanged)
{
    using dataset::DatasetEvents;
    struct AbortCase {
        const char *name;
        // Pointer to a member of DatasetEvents, so one table can attach the aborting handler to a
        // different event in each case.
        DatasetEvents::Event DatasetEvents::*hook;
        std::function<void(Dataset &)> prepare;
        std::function<void(Dataset &)> operation;
        DatasetState expectedState;
    };
    // Handler that throws Abort, standing for a before-event that refuses the operation.
    const auto thrower = [](Dataset &) { throw Abort{}; };
    // The expected state is Browse in every case except beforePost, where the prepared edit must
    // survive the refused post and leave the dataset in Edit.
    const QList<AbortCase> cases{
        {"beforeInsert", &DatasetEvents::beforeInsert, [](Dataset &) {},
         [](Dataset &ds) { ds.insert(); }, DatasetState::Browse},
        {"newRecord", &DatasetEvents::newRecord, [](Dataset &) {},
         [](Dataset &ds) { ds.append(); }, DatasetState::Browse},
        {"beforeEdit", &DatasetEvents::beforeEdit, [](Dataset &) {},
         [](Dataset &ds) { ds.edit(); }, DatasetState::Browse},
        {"beforePost",
         &DatasetEvents::beforePost,
         [](Dataset &ds) {
             ds.edit();
             ds["Poznamka"].setValue(QStringLiteral("neuloženo"));
         },
         [](Dataset &ds) { ds.post(); }, DatasetState::Edit},
        {"beforeDelete", &DatasetEvents::beforeDelete, [](Dataset &) {},
         [](Dataset &ds) { ds.remove(); }, DatasetState::Browse},
        {"beforeRefresh", &DatasetEvents::beforeRefresh, [](Dataset &) {},
         [](Dataset &ds) { ds.refresh(); }, DatasetState::Browse},
    };
    for (const AbortCase &c : cases) {
        // Each case starts from the same place: any pending edit is cancelled and the cursor sits
        // on the second row (DS '10', Zaznam 2). That row's ID and the visible notes are saved for
        // comparison.
        shifts->cancel();
        shifts->first();
        shifts->next();
        const QVariant idBefore = shifts->fieldByName(QStringLiteral("ID")).value();
        const QStringList rowsBefore = notes();
        c.prepare(*shifts);
        bool refreshed = false;
        // Detects a refresh that slipped past an aborted beforeRefresh; the handler is removed
        // again before the checks.
        const auto watch = shifts->events.afterRefresh.add([&](Dataset &) { refreshed = true; });
        DatasetEvents::Event &hooked = shifts->events.*c.hook;
        // The thrower is added after prepare, so preparation never runs into it. It is removed
        // right after the operation, so later calls in the loop are not refused.
        const auto abort = hooked.add(thrower);
        EXPECT_THROW(c.operation(*shifts), Abort) << c.name;
        hooked.remove(abort);
        shifts->events.afterRefresh.remove(watch);
        EXPECT_EQ(shifts->state(), c.expectedState) << c.name;
        EXPECT_EQ(shifts->fieldByName(QStringLiteral("ID")).value(), idBefore) << c.name;
        EXPECT_EQ(shifts->recordCount(), 3) << c.name;
        EXPECT_FALSE(refreshed) << c.name;
        // Row contents can only be compared in Browse; in the beforePost case the current row
        // still holds the unsaved note.
        if (c.expectedState == DatasetState::Browse) {
            EXPECT_EQ(notes(), rowsBefore) << c.name;
        }
    }
    // Ends the edit left by the beforePost case. The table must still hold three rows and the
    // original note of row 2, which shows that no aborted operation wrote anything.
    shifts->cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE Zaznam = 2")).toString(), QStringLiteral("druhá"));
}

TEST_P(DatasetTest, RefusedWritesReachThePostErrorEvent)
{
    struct Case {
        const char *name;
        std::function<void(Dataset &)> fill;
        WriteFailure expected;
    };
    // Each case appends a row that breaks one rule of the table: the first repeats DS '10' with
    // Zaznam 2, which is already stored, and the other two leave out DS or Zaznam.
    const QList<Case> cases{
        {"duplicate DS and Zaznam",
         [](Dataset &ds) {
             ds["DS"].setValue(QStringLiteral("10"));
             ds["Zaznam"].setValue(2);
         },
         WriteFailure::DuplicateKey},
        {"required DS missing", [](Dataset &ds) { ds["Zaznam"].setValue(9); }, WriteFailure::MissingValue},
        {"NOT NULL Zaznam missing", [](Dataset &ds) { ds["DS"].setValue(QStringLiteral("30")); },
         WriteFailure::MissingValue},
    };
    for (const Case &c : cases) {
        QList<PostError> seen;
        // Rule handler that records the error and turns it into an Abort, so post throws Abort
        // instead of the error itself.
        const auto rule = shifts->events.postError.add([&](Dataset &, const PostError &error, ErrorAction &action) {
            seen << error;
            action = ErrorAction::Abort;
        });
        shifts->append();
        c.fill(*shifts);
        EXPECT_THROW(shifts->post(), Abort) << c.name;
        // Exactly one report per refused post; ASSERT stops the case before seen.first() could
        // read an empty list.
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_EQ(seen.first().failure, c.expected) << c.name << ": " << seen.first().message.toStdString();
        // A refused insert stays in Insert with the values it was given, so the same row can be
        // posted again below.
        EXPECT_EQ(shifts->state(), DatasetState::Insert) << c.name;

        // Without a rule the caller gets the error with the provider's text.
        shifts->events.postError.remove(rule);
        EXPECT_THROW(shifts->post(), dataset::Error) << c.name;
        EXPECT_EQ(shifts->state(), DatasetState::Insert) << c.name;
        // Drops the unsaved row; the final count confirms that none of the refused rows reached
        // the table.
        shifts->cancel();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba")).toInt(), 3);
}

TEST_P(DatasetTest, PostWritesAndRereadsTheRowWithItsComputedColumns)
{
    // Field names are matched without regard to case: 'ds' and 'ZAZNAM' reach DS and Zaznam.
    shifts->append();
    shifts->fieldByName(QStringLiteral("ds")).setValue(QStringLiteral("20"));
    shifts->fieldByName(QStringLiteral("ZAZNAM")).setValue(7);
    shifts->fieldByName(QStringLiteral("Pocet")).setValue(21);
    shifts->fieldByName(QStringLiteral("ZDne")).setValue(DateTime::make(QDate(2008, 12, 1), QTime(6, 0)));
    // After the post the row is read back. ID is filled by the database, and Celkem is a computed
    // column, expected here as twice Pocet: 21 gives 42.
    shifts->post();
    const QVariant id = shifts->fieldByName(QStringLiteral("ID")).value();
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Celkem")).value().toInt(), 42);
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("ZDne")).asDateTime(), DateTime::make(QDate(2008, 12, 1), QTime(6, 0)));

    shifts->edit();
    shifts->fieldByName(QStringLiteral("Pocet")).setValue(5);
    shifts->post();
    // After the edit, Pocet 5 gives Celkem 10, both in the dataset and in the stored row found by
    // ID.
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Celkem")).value().toInt(), 10);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Celkem FROM Sluzba WHERE ID = ?"), {id}).toInt(), 10);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Zaznam FROM Sluzba WHERE ID = ?"), {id}).toInt(), 7);
}

TEST_P(DatasetTest, FieldWritesAreCheckedAndTextIsCutToWidth)
{
    // Outside edit or insert nothing may be written.
    EXPECT_THROW(shifts->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("x")), dataset::Error);
    // Edit is switched on before the checks, so each refusal below comes from the field's own rule
    // and not from the dataset state.
    shifts->edit();
    struct Refused {
        const char *field;
        QVariant value;
    };
    // Values each field must refuse: Celkem is computed, ID is filled by the database, Pocet is
    // numeric, and 31.2.2008 is not a real date. Each error message must name its field.
    for (const Refused &r : {Refused{"Celkem", 1}, Refused{"ID", 99}, Refused{"Pocet", QStringLiteral("abc")},
                             Refused{"ZDne", QStringLiteral("31.2.2008")}}) {
        try {
            shifts->fieldByName(QString::fromLatin1(r.field)).setValue(r.value);
            // Reached only when setValue did not throw.
            ADD_FAILURE() << r.field << " accepted a value";
        } catch (const dataset::Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(r.field))) << e.message().toStdString();
        }
    }
    // The value keeps its first ten characters, trailing space included, and the cut value is also
    // what the post stores.
    shifts->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("Žluťoučký kůň úpěl"));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Poznamka")).value().toString(), QStringLiteral("Žluťoučký "));
    // Date-time text in day.month.year form with a time is accepted and read back in the same
    // form.
    shifts->fieldByName(QStringLiteral("ZDne")).setValue(QStringLiteral("1.12.2008 6:00:00"));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("ZDne")).asString(), QStringLiteral("1.12.2008 6:00:00"));
    shifts->post();
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Poznamka")).value().toString(), QStringLiteral("Žluťoučký "));
    // fieldByName throws for an unknown name, while findField reports it with an empty optional.
    EXPECT_THROW(shifts->fieldByName(QStringLiteral("Neni")), dataset::Error);
    EXPECT_FALSE(shifts->findField(QStringLiteral("Neni")).has_value());
    // displayLabel gives the label declared in the fixture field set, not the column name.
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("ZDne")).displayLabel(), QStringLiteral("Začátek"));
}

TEST_P(DatasetTest, FilterAndOrderSelectAndSortTheSnapshot)
{
    shifts->setFilter(QStringLiteral("DS='10'"));
    EXPECT_EQ(shifts->recordCount(), 3) << "a filter does nothing until it is switched on";
    shifts->setFiltered(true);
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("první"), QStringLiteral("druhá")}));
    // Filters accept and/or in any case, plus parentheses; this one keeps the second DS '10' row
    // and the DS '05' row.
    shifts->setFilter(QStringLiteral("(DS='10' and Zaznam>1) OR DS='05'"));
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("druhá"), QStringLiteral("třetí")}));
    // Sorting by Poznamka works inside the filter. With the filter off, all three rows follow text
    // order, which puts druhá before první and třetí.
    shifts->setIndexFieldNames(QStringLiteral("Poznamka"));
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("druhá"), QStringLiteral("třetí")}));
    shifts->setFiltered(false);
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("druhá"), QStringLiteral("první"), QStringLiteral("třetí")}));
    // Sort keys are separated by semicolons. DS '05' sorts before '10' as text, and Zaznam breaks
    // the tie within DS '10'.
    shifts->setIndexFieldNames(QStringLiteral("DS;Zaznam"));
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("třetí"), QStringLiteral("první"), QStringLiteral("druhá")}));
    // An unclosed quote in a filter and an unknown sort field both throw.
    EXPECT_THROW(shifts->setFilter(QStringLiteral("DS='10")), dataset::Error);
    EXPECT_THROW(shifts->setIndexFieldNames(QStringLiteral("Neni")), dataset::Error);
}

TEST_P(DatasetTest, TextOrderIsCzech)
{
    // The names are inserted out of order. The expected order puts Č after C, Ch after H and Ř
    // after R, which plain code-point order would not give.
    const QStringList names{QStringLiteral("Hrubý"), QStringLiteral("Chalupa"), QStringLiteral("Čech"),
                            QStringLiteral("Cibulka"), QStringLiteral("Ivan"), QStringLiteral("Dvořák"),
                            QStringLiteral("Řezník"), QStringLiteral("Rybář")};
    for (int i = 0; i < names.size(); ++i)
        insertRow(QStringLiteral("Disp"), {QStringLiteral("Jmeno")}, {names[i]});
    auto staff = table(QStringLiteral("Disp"), testing_support::dispFields());
    // The sort order is set before open, so the first read already arrives sorted.
    staff->setIndexFieldNames(QStringLiteral("Jmeno"));
    staff->open();
    QStringList order;
    for (staff->first(); !staff->eof(); staff->next())
        order << staff->fieldByName(QStringLiteral("Jmeno")).asString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Cibulka"), QStringLiteral("Čech"), QStringLiteral("Dvořák"),
                                  QStringLiteral("Hrubý"), QStringLiteral("Chalupa"), QStringLiteral("Ivan"),
                                  QStringLiteral("Rybář"), QStringLiteral("Řezník")}));
}

TEST_P(DatasetTest, NavigationFollowsTheUsualLoop)
{
    QStringList seen;
    // The usual loop: first, then next until eof turns true past the last row.
    shifts->first();
    while (!shifts->eof()) {
        seen << shifts->fieldByName(QStringLiteral("Poznamka")).asString();
        shifts->next();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("první"), QStringLiteral("druhá"), QStringLiteral("třetí")}));
    // After last() the test expects eof true and recNo 2, the zero-based index of the third row.
    // Two prior() calls keep bof false; a third one, past the first row, sets it and leaves recNo
    // 0.
    shifts->last();
    EXPECT_TRUE(shifts->eof());
    EXPECT_EQ(shifts->recNo(), 2);
    shifts->prior();
    shifts->prior();
    EXPECT_FALSE(shifts->bof());
    shifts->prior();
    EXPECT_TRUE(shifts->bof());
    EXPECT_EQ(shifts->recNo(), 0);

    // A filter matching no row leaves the dataset empty; first() lands on eof and fields read as
    // null.
    shifts->setFilter(QStringLiteral("DS='99'"));
    shifts->setFiltered(true);
    EXPECT_TRUE(shifts->isEmpty());
    shifts->first();
    EXPECT_TRUE(shifts->eof());
    EXPECT_TRUE(shifts->fieldByName(QStringLiteral("DS")).isNull());
}

TEST_P(DatasetTest, MovingAwayPostsAnEditAndDropsAnUntouchedInsert)
{
    // Moving to another row while editing posts the edit: the state returns to Browse and the
    // table holds the new note.
    shifts->first();
    shifts->edit();
    shifts->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("posunuto"));
    shifts->next();
    EXPECT_EQ(shifts->state(), DatasetState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE Zaznam = 1 AND DS = '10'")).toString(),
              QStringLiteral("posunuto"));

    // A default filled by a newRecord handler; it must not mark the row as modified.
    shifts->events.newRecord.add([](Dataset &ds) { ds["Poznamka"].setValue(QStringLiteral("výchozí")); });
    shifts->append();
    EXPECT_FALSE(shifts->isModified()) << "defaults of a new row do not count as typing";
    // Leaving an unmodified new row drops it without writing, so the dataset and the table both
    // still count three rows.
    shifts->first();
    EXPECT_EQ(shifts->recordCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba")).toInt(), 3);

    // This new row is modified by typing, so close posts it; the stored row also carries the
    // default set by the newRecord handler above.
    shifts->append();
    shifts->fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("40"));
    shifts->fieldByName(QStringLiteral("Zaznam")).setValue(1);
    shifts->close();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE DS = '40'")).toString(), QStringLiteral("výchozí"));
}

TEST_P(DatasetTest, RequeryResyncAndBookmarksSeeOtherWorkstations)
{
    // Bookmark and ID of the last row (DS '05'), taken before other work changes the table.
    shifts->last();
    const dataset::Bookmark mark = shifts->bookmark();
    const QVariant id = shifts->fieldByName(QStringLiteral("ID")).value();

    // A fourth row and a change to the bookmarked row, both made outside shifts; the change goes
    // through a second connection.
    insertRow(QStringLiteral("Sluzba"), shiftColumns, {QStringLiteral("01"), 1, QStringLiteral("cizí"), 0});
    auto other = db_->connect();
    other->exec(QStringLiteral("UPDATE Sluzba SET Poznamka = ? WHERE ID = ?"), {QStringLiteral("změněná"), id});

    // resyncAll re-reads only the rows it already holds: the changed note shows up, but the new
    // row does not.
    shifts->resyncAll();
    EXPECT_EQ(shifts->recordCount(), 3) << "a resync adds no rows";
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Poznamka")).asString(), QStringLiteral("změněná"));

    // requery reads the table again and picks up the fourth row; the bookmark survives the new
    // order and leads back to the same ID.
    shifts->setIndexFieldNames(QStringLiteral("DS;Zaznam"));
    shifts->requery();
    EXPECT_EQ(shifts->recordCount(), 4);
    shifts->first();
    EXPECT_TRUE(shifts->bookmarkValid(mark));
    ASSERT_TRUE(shifts->gotoBookmark(mark));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("ID")).value(), id);

    // Once the row is deleted elsewhere, a requery drops it and the bookmark becomes invalid;
    // gotoBookmark then reports false instead of throwing.
    other->exec(QStringLiteral("DELETE FROM Sluzba WHERE ID = ?"), {id});
    shifts->requery();
    EXPECT_EQ(shifts->recordCount(), 3);
    EXPECT_FALSE(shifts->bookmarkValid(mark));
    EXPECT_FALSE(shifts->gotoBookmark(mark));
}

TEST_P(DatasetTest, LocateAndLookupFindRowsByValues)
{
    // Values are given in the same order as the semicolon-separated fields.
    EXPECT_TRUE(shifts->locate(QStringLiteral("DS;Zaznam"), {QStringLiteral("05"), 1}));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Poznamka")).asString(), QStringLiteral("třetí"));
    // DS is compared as text, so '5' does not match '05'; a failed locate leaves the cursor where
    // it was.
    EXPECT_FALSE(shifts->locate(QStringLiteral("DS;Zaznam"), {QStringLiteral("5"), 1}));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Poznamka")).asString(), QStringLiteral("třetí"));
    dataset::LocateOptions partial;
    partial.partialKey = true;
    partial.caseInsensitive = true;
    // Partial, case-insensitive matching lets 'DRU' find the row whose note starts with druhá.
    EXPECT_TRUE(shifts->locate(QStringLiteral("Poznamka"), QStringLiteral("DRU"), partial));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Zaznam")).asInteger(), 2);
    // lookup returns another field of the matching row without moving the cursor.
    EXPECT_EQ(shifts->lookup(QStringLiteral("DS;Zaznam"), {QStringLiteral("10"), 1}, QStringLiteral("Poznamka")).toString(),
              QStringLiteral("první"));
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Zaznam")).asInteger(), 2) << "lookup does not move";
}

TEST_P(DatasetTest, LookupFieldsCachedAndLiveWithCompositeAndBooleanKeys)
{
    // Owners: a code list whose SUS column is the text "TRUE"/"FALSE" (as a
    // union query delivers it), matched against the Boolean SUS of a trip.
    auto other = db_->connect();
    other->exec(QStringLiteral("CREATE TABLE Vlastnik (ID INTEGER PRIMARY KEY, SUS VARCHAR(5), CV VARCHAR(3), Nazev VARCHAR(30))"));
    other->exec(QStringLiteral("INSERT INTO Vlastnik VALUES (1, 'TRUE', '01', 'Středisko Chrudim')"));
    other->exec(QStringLiteral("INSERT INTO Vlastnik VALUES (2, 'FALSE', '01', 'Dodavatel Novák')"));
    insertRow(QStringLiteral("Vyjezdy"), {QStringLiteral("SPZ"), QStringLiteral("SUS"), QStringLiteral("CV")},
              {QStringLiteral("1A1"), true, QStringLiteral("01")});
    insertRow(QStringLiteral("Vyjezdy"), {QStringLiteral("SPZ"), QStringLiteral("SUS"), QStringLiteral("CV")},
              {QStringLiteral("2B2"), false, QStringLiteral("01")});

    auto owners = table(QStringLiteral("Vlastnik"));
    owners->open();
    // Both lookup fields match SUS;CV of a trip against SUS;CV of owners and show Nazev. They
    // differ only in the last argument: true for VlastnikC and false for VlastnikL.
    auto trips = table(QStringLiteral("Vyjezdy"),
                       {FieldDef::autoInc(QStringLiteral("ID")), FieldDef::text(QStringLiteral("SPZ"), 10),
                        FieldDef::boolean(QStringLiteral("SUS")), FieldDef::text(QStringLiteral("CV"), 3),
                        FieldDef::lookup(QStringLiteral("VlastnikC"), FieldType::Text, 30, owners.get(),
                                         QStringLiteral("SUS;CV"), QStringLiteral("SUS;CV"), QStringLiteral("Nazev"), true),
                        FieldDef::lookup(QStringLiteral("VlastnikL"), FieldType::Text, 30, owners.get(),
                                         QStringLiteral("SUS;CV"), QStringLiteral("SUS;CV"), QStringLiteral("Nazev"), false)});
    // Sorted by SPZ, so the 1A1 trip (SUS true) comes first and 2B2 (SUS false) second.
    trips->setIndexFieldNames(QStringLiteral("SPZ"));
    trips->open();
    EXPECT_EQ(trips->fieldByName(QStringLiteral("VlastnikC")).asString(), QStringLiteral("Středisko Chrudim"));
    EXPECT_EQ(trips->fieldByName(QStringLiteral("VlastnikL")).asString(), QStringLiteral("Středisko Chrudim"));
    trips->next();
    EXPECT_EQ(trips->fieldByName(QStringLiteral("VlastnikC")).asString(), QStringLiteral("Dodavatel Novák"));
    EXPECT_TRUE(trips->fieldByName(QStringLiteral("VlastnikC")).isLookup());
    // Lookup fields refuse direct writes.
    EXPECT_THROW(trips->fieldByName(QStringLiteral("VlastnikC")).setValue(QStringLiteral("x")), dataset::Error);

    // The code list changes: the live lookup sees it at once, the cached one
    // after the dependent dataset is reopened.
    other->exec(QStringLiteral("UPDATE Vlastnik SET Nazev = 'Dodavatel Dvořák' WHERE ID = 2"));
    // The live lookup follows the requery of owners; trips itself is not re-read until it is
    // closed and opened.
    owners->requery();
    EXPECT_EQ(trips->fieldByName(QStringLiteral("VlastnikL")).asString(), QStringLiteral("Dodavatel Dvořák"));
    EXPECT_EQ(trips->fieldByName(QStringLiteral("VlastnikC")).asString(), QStringLiteral("Dodavatel Novák"));
    trips->close();
    trips->open();
    // last() reaches the SUS false trip, the one whose owner was renamed.
    trips->last();
    EXPECT_EQ(trips->fieldByName(QStringLiteral("VlastnikC")).asString(), QStringLiteral("Dodavatel Dvořák"));

    // A key that matches nothing, and a null key part, give null.
    trips->edit();
    // Key fields can only be changed in Edit; the live lookup is checked here because it follows
    // changed keys at once.
    trips->fieldByName(QStringLiteral("CV")).setValue(QStringLiteral("99"));
    EXPECT_TRUE(trips->fieldByName(QStringLiteral("VlastnikL")).isNull());
    trips->fieldByName(QStringLiteral("SUS")).clear();
    EXPECT_TRUE(trips->fieldByName(QStringLiteral("VlastnikL")).isNull());
    // Cancel discards the changed key values.
    trips->cancel();
}

TEST_P(DatasetTest, CalculatedFieldsAndChangeEvents)
{
    // Adds a calculated field to the fixture field set; its value comes only from the calcFields
    // handler.
    auto ds = table(QStringLiteral("Sluzba"),
                    testing_support::sluzbaFields()
                        << FieldDef::calculated(QStringLiteral("Popis"), FieldType::Text, 30));
    int calculations = 0;
    // Counts calculations and builds Popis as DS/Zaznam; for example, DS '10' and Zaznam 1 give
    // 10/1.
    ds->events.calcFields.add([&](Dataset &d) {
        ++calculations;
        d["Popis"].setValue(d["DS"].asString() + QLatin1Char('/') + d["Zaznam"].asString());
    });
    QStringList changes;
    // The field name is given in lower case and still reaches Zaznam; the handler logs each new
    // value as text.
    ds->onFieldChange(QStringLiteral("zaznam"), [&](dataset::Field f) { changes << f.asString(); });
    ds->open();
    // At least one calculation for each of the three fetched rows.
    EXPECT_GE(calculations, 3);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("10/1"));
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("Popis")).isCalculated());
    ds->edit();
    // Setting Zaznam to 9 recalculates at once (10/9) and fires the change handler once.
    ds->fieldByName(QStringLiteral("Zaznam")).setValue(9);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("10/9"));
    EXPECT_EQ(changes, QStringList{QStringLiteral("9")});
    // Calculated fields refuse direct writes.
    EXPECT_THROW(ds->fieldByName(QStringLiteral("Popis")).setValue(QStringLiteral("x")), dataset::Error);
    // Cancel restores Zaznam 1, and Popis is calculated again from it.
    ds->cancel();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("10/1"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Zaznam")).asInteger(), 1);

    // Rules that fill a new row field by field: a rule reading a calculated
    // field sees it follow what was set before; the row comes out
    // calculated; the calculation ran for the rules' changes as a whole,
    // not once per field.
    QString seenByRule;
    // Thirteen settings in all: DS, Zaznam, Pocet ten times, then Zaznam again. Only the two
    // Zaznam values reach the change log, because the handler watches Zaznam alone, and the
    // calculation count must stay at four or fewer.
    ds->events.newRecord.add([&](Dataset &d) {
        d["DS"].setValue(QStringLiteral("30"));
        d["Zaznam"].setValue(4);
        seenByRule = d["Popis"].asString();
        for (int pocet = 1; pocet <= 10; ++pocet)
            d["Pocet"].setValue(pocet);
        d["Zaznam"].setValue(5);
    });
    changes.clear();
    calculations = 0;
    ds->append();
    EXPECT_EQ(seenByRule, QStringLiteral("30/4"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Popis")).asString(), QStringLiteral("30/5"));
    EXPECT_EQ(changes, (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_LE(calculations, 4) << "one calculation per field set";
    ds->cancel();
}

TEST_P(DatasetTest, DisabledControlsHearNothingUntilEnabled)
{
    // Spies on the Qt signals that views listen to.
    QSignalSpy resets(shifts.get(), &Dataset::rowsReset);
    QSignalSpy moves(shifts.get(), &Dataset::currentChanged);
    // Disabled twice, so two enableControls calls are needed; the loop and the new sort order in
    // between emit nothing.
    shifts->disableControls();
    shifts->disableControls();
    for (shifts->first(); !shifts->eof(); shifts->next()) {
    }
    shifts->setIndexFieldNames(QStringLiteral("Poznamka"));
    // The first enable only undoes the inner disable, so there is still no reset.
    shifts->enableControls();
    EXPECT_EQ(resets.count(), 0);
    // The second enable sends one reset and one current-row change covering everything done while
    // disabled.
    shifts->enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(moves.count(), 1);
    // With controls enabled, moving emits currentChanged again.
    shifts->first();
    EXPECT_GE(moves.count(), 1);
}

TEST_P(DatasetTest, ConfigurationChangesOnlyWhileClosed)
{
    // While the dataset is open, its row source cannot change: table name, SQL text, master source
    // and master fields all throw.
    EXPECT_THROW(shifts->setTableName(QStringLiteral("Disp")), dataset::Error);
    EXPECT_THROW(shifts->setSqlText(QStringLiteral("SELECT 1")), dataset::Error);
    EXPECT_THROW(shifts->setMasterSource(nullptr), dataset::Error);
    EXPECT_THROW(shifts->setMasterFields(QStringLiteral("ID")), dataset::Error);

    // A history-copy style dataset: no declared fields, its table named at
    // run time, the computed column recognised from the database.
    Dataset history(*connection_, QStringLiteral("Shadow2Table"));
    // The table is set after construction, and the filter and filtered flag work just as they do
    // on datasets with declared fields.
    history.setTableName(QStringLiteral("Sluzba"));
    history.setFilter(QStringLiteral("Zaznam=2"));
    history.setFiltered(true);
    history.open();
    ASSERT_EQ(history.recordCount(), 1);
    EXPECT_EQ(history.fieldByName(QStringLiteral("poznamka")).asString(), QStringLiteral("druhá"));
    EXPECT_EQ(history.fieldByName(QStringLiteral("Celkem")).kind(), dataset::FieldKind::Computed);
    history.close();
    // Once closed, the dataset can be pointed at another table; its fields are then those of Disp,
    // and Sluzba's Poznamka is gone.
    history.setTableName(QStringLiteral("Disp"));
    history.setFilter({});
    history.open();
    EXPECT_TRUE(history.findField(QStringLiteral("OsCislo")).has_value());
    EXPECT_FALSE(history.findField(QStringLiteral("Poznamka")).has_value());
}

TEST_P(DatasetTest, AnUndeclaredEmptyTableKnowsItsDateAndBooleanColumns)
{
    auto other = db_->connect();
    // With every row deleted, the DateTime and Boolean types must be known without any stored
    // value to look at.
    other->exec(QStringLiteral("DELETE FROM Sluzba"));
    Dataset undeclared(*connection_, QStringLiteral("SluzbaTable"));
    undeclared.setTableName(QStringLiteral("Sluzba"));
    undeclared.open();
    ASSERT_TRUE(undeclared.isEmpty());
    EXPECT_EQ(undeclared.fieldByName(QStringLiteral("ZDne")).type(), FieldType::DateTime);
    // Date text is converted on write and stored as a real date-time; the count query binds the
    // value through the dialect and finds the row.
    undeclared.append();
    undeclared.fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("10"));
    undeclared.fieldByName(QStringLiteral("Zaznam")).setValue(1);
    undeclared.fieldByName(QStringLiteral("ZDne")).setValue(QStringLiteral("1.12.2008 6:00:00"));
    undeclared.post();
    EXPECT_EQ(undeclared.fieldByName(QStringLiteral("ZDne")).asDateTime(), DateTime::make(QDate(2008, 12, 1), QTime(6, 0)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba WHERE ZDne = ?"),
                     {connection_->dialect().toParam(DateTime::make(QDate(2008, 12, 1), QTime(6, 0)))})
                  .toInt(),
              1);

    Dataset duty(*connection_, QStringLiteral("DispTable"));
    duty.setTableName(QStringLiteral("Disp"));
    duty.open();
    // Disp's DISP column is expected as Boolean even though no fields were declared.
    EXPECT_EQ(duty.fieldByName(QStringLiteral("DISP")).type(), FieldType::Boolean);
}

TEST_P(DatasetTest, StatementConditionsAreBoundNotPasted)
{
    // The same dataset is closed and given new SQL text for each centre; the text has two parts, a
    // statement and a condition.
    Dataset maxQuery(*connection_, QStringLiteral("MAXQuery"));
    const auto numberFor = [&](const QString &centre) {
        maxQuery.close();
        // Quotes inside the value are doubled before it is placed in the condition.
        maxQuery.setSqlText({QStringLiteral("SELECT MAX(ZAZNAM) as ZAZNAM FROM SLUZBA"),
                             QStringLiteral("WHERE DS='") + QString(centre).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'")});
        maxQuery.open();
        return maxQuery.fieldByName(QStringLiteral("Zaznam")).value();
    };
    EXPECT_EQ(numberFor(QStringLiteral("10")).toInt(), 2);
    EXPECT_EQ(numberFor(QStringLiteral("05")).toInt(), 1);
    // A value carrying quotes and OR matches no DS, so the maximum over no rows is null; the whole
    // text acted as one compared value, not as extra conditions.
    EXPECT_TRUE(numberFor(QStringLiteral("10' OR '1'='1")).isNull());
    maxQuery.close();

    // A condition that is not one the program builds is refused outright.
    maxQuery.setSqlText({QStringLiteral("SELECT * FROM Sluzba"), QStringLiteral("WHERE DS='10'; DELETE FROM Sluzba")});
    EXPECT_THROW(maxQuery.open(), dataset::Error);
    EXPECT_FALSE(maxQuery.isActive());

    Dataset statement(*connection_, QStringLiteral("Statement"));
    // Runs an UPDATE through execSql, which returns the affected row count; only the DS 10 row
    // with Zaznam 2 qualifies, so the result is one.
    statement.setSqlText({QStringLiteral("UPDATE Sluzba SET Pocet = 0"), QStringLiteral("WHERE (DS=10) AND (Zaznam>=2)")});
    EXPECT_EQ(statement.execSql(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba WHERE Pocet = 0")).toInt(), 1);

    // Queries are read-only snapshots.
    maxQuery.setSqlText(QStringLiteral("SELECT DS, COUNT(*) AS pocet FROM Sluzba GROUP BY DS ORDER BY DS"));
    // The grouping yields two rows, one for each DS value.
    maxQuery.open();
    EXPECT_EQ(maxQuery.recordCount(), 2);
    EXPECT_THROW(maxQuery.edit(), dataset::Error);
}

TEST_P(DatasetTest, StepsInsideTheWriteSeeTheStoredRowAndFailWithIt)
{
    QStringList steps;
    bool failing = false;
    // Two steps registered for the write; they run in registration order inside it.
    shifts->events.inWriteTransaction.add([&](Dataset &ds) {
        // The computed column proves the row was re-read inside the write.
        steps << QStringLiteral("first:%1:%2").arg(int(ds.writeKind())).arg(ds["Celkem"].asInteger());
    });
    shifts->events.inWriteTransaction.add([&](Dataset &) {
        steps << QStringLiteral("second");
        if (failing)
            throw dataset::Error(QStringLiteral("krok selhal"));
    });
    // Row DS '10', Zaznam 2. Setting Pocet to 7 makes the re-read Celkem 14, and writeKind
    // converted to int is expected as 2 for this edit, hence first:2:14.
    ASSERT_TRUE(shifts->locate(QStringLiteral("Zaznam"), 2));
    shifts->edit();
    shifts->fieldByName(QStringLiteral("Pocet")).setValue(7);
    shifts->post();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("first:2:14"), QStringLiteral("second")}));

    // A failing step: the write rolls back, the row keeps what was typed.
    failing = true;
    shifts->edit();
    shifts->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("neuloženo"));
    EXPECT_THROW(shifts->post(), dataset::Error);
    // post throws but the dataset stays in Edit with the typed note, while the table keeps the old
    // one.
    EXPECT_EQ(shifts->state(), DatasetState::Edit);
    EXPECT_EQ(shifts->fieldByName(QStringLiteral("Poznamka")).asString(), QStringLiteral("neuloženo"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE Zaznam = 2 AND DS = '10'")).toString(),
              QStringLiteral("druhá"));
    shifts->cancel();

    // A new row: nothing stored and no key kept, so trying again inserts it.
    shifts->append();
    shifts->fieldByName(QStringLiteral("DS")).setValue(QStringLiteral("20"));
    shifts->fieldByName(QStringLiteral("Zaznam")).setValue(1);
    EXPECT_THROW(shifts->post(), dataset::Error);
    EXPECT_TRUE(shifts->fieldByName(QStringLiteral("ID")).isNull());
    failing = false;
    // With the step passing, the same new row posts, and one DS '20' row is stored.
    shifts->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba WHERE DS = '20'")).toInt(), 1);

    // A delete whose step fails leaves the row stored and shown.
    failing = true;
    const int before = shifts->recordCount();
    EXPECT_THROW(shifts->remove(), dataset::Error);
    EXPECT_EQ(shifts->recordCount(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba WHERE DS = '20'")).toInt(), 1);
    // After the failed delete no write is in progress: writeKind is back to None.
    EXPECT_EQ(shifts->writeKind(), dataset::WriteKind::None);
}

TEST_P(DatasetTest, AWriteInsideALargerTransactionRollsBackOnlyItself)
{
    // An outer transaction that already holds an update; the dataset's post then fails inside it.
    dataset::Transaction outer(*connection_);
    connection_->exec(QStringLiteral("UPDATE Sluzba SET Poznamka = 'hromadně' WHERE DS = '05'"));
    shifts->events.inWriteTransaction.add([](Dataset &) { throw dataset::Error(QStringLiteral("krok selhal")); });
    ASSERT_TRUE(shifts->locate(QStringLiteral("Zaznam"), 1));
    shifts->edit();
    shifts->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("neuloženo"));
    // Only the dataset's own write rolls back. Committing the outer transaction keeps the earlier
    // bulk update, closes every level (depth 0) and leaves no trace of the failed note.
    EXPECT_THROW(shifts->post(), dataset::Error);
    shifts->cancel();
    outer.commit();
    EXPECT_EQ(connection_->transactionDepth(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE DS = '05'")).toString(),
              QStringLiteral("hromadně"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Sluzba WHERE Poznamka = 'neuloženo'")).toInt(), 0);
}

TEST_P(DatasetTest, ALostConnectionIsReportedByItsOwnErrorNotByTheFailedRollback)
{
    // Runs only on PostgreSQL.
    if (GetParam() != dataset::Engine::PostgreSQL)
        GTEST_SKIP() << "only a server ends a connection from outside";
    // The server ends the connection in the middle of a write: the rollback
    // fails too, and the operator reads why the write failed.
    shifts->events.inWriteTransaction.add([this](Dataset &) {
        // The step looks up the server process of connection_, ends it from a second connection,
        // then issues SELECT 1 on the dead connection so the write fails.
        QSqlQuery backend = connection_->exec(QStringLiteral("SELECT pg_backend_pid()"));
        backend.next();
        testing_support::scalar(*db_->connect(), QStringLiteral("SELECT pg_terminate_backend(?)"),
                                {backend.value(0)});
        connection_->exec(QStringLiteral("SELECT 1"));
    });
    ASSERT_TRUE(shifts->locate(QStringLiteral("Zaznam"), 2));
    shifts->edit();
    shifts->fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("neuloženo"));
    try {
        shifts->post();
        FAIL() << "the post went through a lost connection";
    } catch (const dataset::Error &e) {
        // The message must quote the failed SELECT 1 and must not contain 'odvolat'.
        EXPECT_FALSE(e.message().contains(QStringLiteral("odvolat"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("SELECT 1"))) << e.message().toStdString();
    }
    // The state stays Edit, no transaction is left open, and the stored row is unchanged.
    EXPECT_EQ(shifts->state(), DatasetState::Edit);
    EXPECT_EQ(connection_->transactionDepth(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Poznamka FROM Sluzba WHERE Zaznam = 2 AND DS = '10'")).toString(),
              QStringLiteral("druhá"));
}

DENIK_ON_BOTH_ENGINES(DatasetTest);

} // namespace

namespace {

// A dataset over a whole season opens empty and reads its rows only when a
// caller asks for rows: its condition or statement set, a filter switched
// on, or a re-read.
class DeferredFetchTest : public DatasetTest {
protected:
    // Each call builds a new deferred dataset over Sluzba, sorted by DS;Zaznam, and opens it, so
    // it starts empty.
    std::unique_ptr<Dataset> deferred()
    {
        auto ds = table(QStringLiteral("Sluzba"), testing_support::sluzbaFields());
        ds->setFetchDeferred(true);
        ds->setIndexFieldNames(QStringLiteral("DS;Zaznam"));
        ds->open();
        return ds;
    }
};

TEST_P(DeferredFetchTest, OpensEmptyWithItsFieldsUntilRowsAreAskedFor)
{
    struct Case {
        const char *how;
        std::function<void(Dataset &)> ask;
        QStringList expected; // Poznamka in the order DS;Zaznam
    };
    // Three ways to ask for rows, each on a fresh dataset: requery, a condition set between close
    // and open, and a filter switched on.
    const QList<Case> cases{
        {"re-read", [](Dataset &ds) { ds.requery(); },
         {QStringLiteral("třetí"), QStringLiteral("první"), QStringLiteral("druhá")}},
        {"condition set",
         [](Dataset &ds) {
             ds.close();
             ds.setWhere(QStringLiteral("DS = '10'"));
             ds.open();
         },
         {QStringLiteral("první"), QStringLiteral("druhá")}},
        {"filter switched on",
         [](Dataset &ds) {
             ds.setFilter(QStringLiteral("Zaznam = 2"));
             ds.setFiltered(true);
         },
         {QStringLiteral("druhá")}},
    };
    for (const Case &c : cases) {
        auto ds = deferred();
        // Open but empty and at eof, yet its fields are already known.
        EXPECT_TRUE(ds->isActive()) << c.how;
        EXPECT_TRUE(ds->isEmpty()) << c.how;
        EXPECT_TRUE(ds->eof()) << c.how;
        EXPECT_GE(ds->fieldIndex(QStringLiteral("Poznamka")), 0) << c.how;
        c.ask(*ds);
        QStringList notes;
        for (ds->first(); !ds->eof(); ds->next())
            notes << ds->fieldByName(QStringLiteral("Poznamka")).asString();
        EXPECT_EQ(notes, c.expected) << c.how;
    }
}

TEST_P(DeferredFetchTest, OnceRowsWereAskedForItReadsThemLikeAnyDataset)
{
    auto ds = deferred();
    // After a re-read the dataset keeps reading rows: closing and reopening it gives all three.
    ds->requery();
    ASSERT_EQ(ds->recordCount(), 3);
    ds->close();
    ds->open();
    EXPECT_EQ(ds->recordCount(), 3) << "reopened after a re-read";
    // Switching the deferral on again makes the next opening empty.
    ds->close();
    ds->setFetchDeferred(true);
    ds->open();
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_THROW(ds->setFetchDeferred(false), dataset::Error) << "only while closed";
}

// Runs the deferred tests on SQLite and PostgreSQL, naming each instance through engineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, DeferredFetchTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
