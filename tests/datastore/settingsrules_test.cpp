// Record rules of the settings and organisation rows.
#include "rules_fixture.h"

#include "dataset/error.h"

using dataset::Dataset;
using dataset::DatasetState;
using dataset::DateTime;
using testing_support::RulesTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Uses RulesTest as it is; DENIK_ON_BOTH_ENGINES runs it on each engine.
class SettingsRulesTest : public RulesTest {};

// Levels 1 and 2 may edit both the Nastav and the Podnik row. Levels 3 and 4 are refused on both,
// with one message per refused edit.
TEST_P(SettingsRulesTest, OnlyAdministratorsAndManagersChangeSettingsAndOrganisation)
{
    const struct {
        const char *level;
        bool allowed;
    } cases[] = {{"1", true}, {"2", true}, {"3", false}, {"4", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level);
        login(u"Správce"_s, QString::fromUtf8(c.level), u"10"_s);
        // The module and the operator log are reset for each case, so each case edits under its
        // own login and counts only its own messages.
        dm.reset();
        op.clear();
        datastore::SQLDM1 &module = this->module();
        // The value depends on the level, e.g. level 2 writes "2020", so each allowed case stores
        // something different from the case before.
        const QString year = u"20"_s + QString::fromUtf8(c.level) + u"0"_s;
        const QString name = u"Firma "_s + QString::fromUtf8(c.level);
        const struct {
            Dataset *ds;
            const char *field;
            QString value;
            const char *select;
        } edits[] = {{module.NastavTable, "Rok", year, "SELECT Rok FROM Nastav"},
                     {module.PodnikTable, "Podnik", name, "SELECT Podnik FROM Podnik"}};
        for (const auto &e : edits) {
            const QVariant before = scalar(QString::fromUtf8(e.select));
            if (!c.allowed) {
                // A refused edit throws Abort, leaves the dataset in Browse, and keeps the stored
                // value.
                EXPECT_THROW(e.ds->edit(), dataset::Abort);
                EXPECT_EQ(e.ds->state(), DatasetState::Browse);
                EXPECT_EQ(scalar(QString::fromUtf8(e.select)), before);
                continue;
            }
            e.ds->edit();
            e.ds->fieldByName(QString::fromUtf8(e.field)).setValue(e.value);
            e.ds->post();
            EXPECT_EQ(scalar(QString::fromUtf8(e.select)).toString(), e.value);
        }
        // Two identical refusals: one for Nastav and one for Podnik.
        const QStringList refusals = c.allowed ? QStringList{}
                                               : QStringList{u"Nemáte oprávnění zápisu !!!"_s,
                                                             u"Nemáte oprávnění zápisu !!!"_s};
        EXPECT_EQ(op.messages, refusals);
    }
}

// KonDS is derived from PocDS as one minute earlier, wrapping past midnight: 6:00 gives 5:59, 0:00
// gives 23:59, 0:01 gives 0:00. An empty start gives an empty end.
TEST_P(SettingsRulesTest, TheDutyDayEndsOneMinuteBeforeItsStart)
{
    const struct {
        QVariant start;
        QVariant end; // null: empty
    } cases[] = {
        {DateTime::fromTime(QTime(6, 0)), DateTime::fromTime(QTime(5, 59))},
        {DateTime::fromTime(QTime(0, 0)), DateTime::fromTime(QTime(23, 59))},
        {DateTime::fromTime(QTime(0, 1)), DateTime::fromTime(QTime(0, 0))},
        {QVariant(), QVariant()},
    };
    Dataset &settings = *module().NastavTable;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toDateTime().toString().toStdString());
        settings.edit();
        settings[u"PocDS"_s].setValue(c.start);
        // Shown while the row is edited, and after it is read again.
        for (int pass = 0; pass < 2; ++pass) {
            const dataset::Field end = settings[u"KonDS"_s];
            if (c.end.isNull())
                EXPECT_TRUE(end.isNull());
            else
                EXPECT_EQ(DateTime::naive(end.asDateTime()), c.end.toDateTime());
            if (pass == 0) {
                settings.post();
                settings.close();
                settings.open();
            }
        }
    }
}

DENIK_ON_BOTH_ENGINES(SettingsRulesTest);

} // namespace
