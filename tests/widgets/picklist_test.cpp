/*
 * Tests a pick-list editor over a lookup that matches two loading fields, SUS and ODB, to the
 * customer list's SUS and CV, and displays the customer's Sidlo. Number 1 occurs under both
 * administrations 10 and 20, so a choice is only correct when both key fields are written. Each
 * case first resets the loading to 10;1. It then builds a grid whose first column uses either the
 * lookup field or a declared list, picks a row in the combo, and checks the fields, the shown text
 * and the posted row.
 */
#include "gridfixture.h"

#include "widgets/datagrid.h"
#include "widgets/datasetmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/picklistcombo.h"

using namespace widgets;
using namespace widgets_testing;

namespace {

// Loadings whose customer is named by two fields: the road administration
// (SUS) and the customer's number within it (ODB), matched to SUS;CV of the
// customer list; the same number occurs under two administrations.
class MultiKeyPickListTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Customer rows in insertion order are 10;1 Brno-venkov, 10;2 Kuřim and 20;1 Prostějov;
        // chosenRow indexes this order.
        db_->execute({
            QStringLiteral("CREATE TABLE OO (SUS VARCHAR(2), CV VARCHAR(3), Sidlo VARCHAR(30))"),
            QStringLiteral("INSERT INTO OO VALUES ('10', '1', 'Brno-venkov'), ('10', '2', 'Kuřim'), "
                           "('20', '1', 'Prostějov')"),
            QStringLiteral("CREATE TABLE Nakladka (ID INTEGER PRIMARY KEY AUTOINCREMENT, SUS VARCHAR(2), "
                           "ODB VARCHAR(3), Poznamka VARCHAR(40))"),
            QStringLiteral("INSERT INTO Nakladka (SUS, ODB, Poznamka) VALUES ('10', '1', 'sůl')"),
        });
        using dataset::FieldDef;
        customers = std::make_unique<dataset::Dataset>(*connection(), QStringLiteral("OOQuery"));
        customers->setTableName(QStringLiteral("OO"));
        customers->setFieldDefs({FieldDef::text(QStringLiteral("SUS"), 2), FieldDef::text(QStringLiteral("CV"), 3),
                                 FieldDef::text(QStringLiteral("Sidlo"), 30)});
        // The two key fields are separated by a semicolon, in the same order as the SUS;CV the
        // lookup matches against.
        customers->setKeyFields(QStringLiteral("SUS;CV"));
        customers->open();
        loadings = std::make_unique<dataset::Dataset>(*connection(), QStringLiteral("NakladkaTable"));
        loadings->setTableName(QStringLiteral("Nakladka"));
        // Odber is a lookup field: a loading's SUS and ODB are matched pairwise to a customer's
        // SUS and CV, and Sidlo is shown. The starting row 10;1 therefore shows Brno-venkov.
        loadings->setFieldDefs({FieldDef::autoInc(QStringLiteral("ID")), FieldDef::text(QStringLiteral("SUS"), 2),
                                FieldDef::text(QStringLiteral("ODB"), 3),
                                FieldDef::text(QStringLiteral("Poznamka"), 40),
                                FieldDef::lookup(QStringLiteral("Odber"), dataset::FieldType::Text, 30,
                                                 customers.get(), QStringLiteral("SUS;ODB"),
                                                 QStringLiteral("SUS;CV"), QStringLiteral("Sidlo"), false)});
        loadings->open();
    }

    dataset::Connection *connection() const { return connection_.get(); }

    std::unique_ptr<dataset::Dataset> customers;
    std::unique_ptr<dataset::Dataset> loadings;
};

struct ChoiceCase {
    const char *name;
    bool explicitList; // declared on the column, else from the lookup field
    int chosenRow;     // in the customer list
    QString sus;
    QString odb;
    QString shown;
};

TEST_F(MultiKeyPickListTest, AChoiceStoresBothKeyFieldsAndTheCellShowsTheDisplayField)
{
    const QList<ChoiceCase> cases{
        {"lookup field, the other administration", false, 2, QStringLiteral("20"), QStringLiteral("1"),
         QStringLiteral("Prostějov")},
        {"lookup field, the other number", false, 1, QStringLiteral("10"), QStringLiteral("2"),
         QStringLiteral("Kuřim")},
        {"declared list, the other administration", true, 2, QStringLiteral("20"), QStringLiteral("1"),
         QStringLiteral("Prostějov")},
        {"declared list, the other number", true, 1, QStringLiteral("10"), QStringLiteral("2"),
         QStringLiteral("Kuřim")},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the table back to 10;1 and refreshing makes each case start from the first
        // customer, whatever the previous case posted.
        db_->execute({QStringLiteral("UPDATE Nakladka SET SUS = '10', ODB = '1'")});
        loadings->refresh();
        ColumnSpec column = ColumnSpec::text(QStringLiteral("Odber"), QStringLiteral("Odběratel"));
        // Without a declared list, the pick-list takes its source and keys from the Odber lookup
        // field.
        column.editor = EditorKind::PickList;
        if (c.explicitList) {
            PickListSpec list;
            list.source = customers.get();
            list.keyField = QStringLiteral("SUS;CV");
            list.storeFields = QStringLiteral("SUS;ODB");
            list.displayField = QStringLiteral("Sidlo");
            list.shownFields = {QStringLiteral("Sidlo"), QStringLiteral("CV")};
            // The declared list stores into the loading's SUS and ODB while the column is bound to
            // ODB. The cell still shows Sidlo, not the number.
            column = ColumnSpec::lookup(QStringLiteral("ODB"), QStringLiteral("Odběratel"), list);
        }
        // SUS and ID are hidden columns, so the cell under test stays at position 0, 0.
        DataGrid grid(*loadings, {column, ColumnSpec::hiddenField(QStringLiteral("SUS")),
                                  ColumnSpec::hiddenField(QStringLiteral("ID"))});
        grid.show();
        const QModelIndex cell = grid.gridModel().indexOfPosition(0, 0);
        EXPECT_EQ(cell.data().toString(), QStringLiteral("Brno-venkov"));

        grid.view().setCurrentIndex(cell);
        grid.view().edit(cell);
        auto *combo = qobject_cast<PickListCombo *>(grid.view().indexWidget(cell));
        ASSERT_NE(combo, nullptr);
        // Index 0 is 10;1. Both stored keys have to match, since CV 1 alone would also match
        // Prostějov.
        EXPECT_EQ(combo->currentIndex(), 0) << "the row named by both stored keys";
        EXPECT_EQ(combo->currentText(), QStringLiteral("Brno-venkov"));
        combo->setCurrentIndex(c.chosenRow);
        // setCurrentIndex does not emit activated, which is the signal a user's choice sends, so
        // the test emits it to trigger the store.
        Q_EMIT combo->activated(c.chosenRow);

        EXPECT_EQ(loadings->fieldByName(QStringLiteral("SUS")).asString(), c.sus);
        EXPECT_EQ(loadings->fieldByName(QStringLiteral("ODB")).asString(), c.odb);
        EXPECT_EQ(grid.gridModel().indexOfPosition(0, 0).data().toString(), c.shown);
        // Posts the row, then reads back the concatenated pair, for example 20;1 for Prostějov.
        loadings->post();
        EXPECT_EQ(scalar(QStringLiteral("SELECT SUS || ';' || ODB FROM Nakladka")).toString(), c.sus + ';' + c.odb);
    }
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
