/*
 * Prepares the data module and creates the diary window. open() works inside a BusyScope: it
 * positions the shifts on the login centre's last one and, when limitsLists holds, filters
 * LidiTable, SPZTable and OkruhyTable to that centre before the form is built, so the form sees
 * the limited lists from the start. The filters are lifted again when the form emits closed.
 */
#include "diaryopening.h"

#include "denik2007form.h"

#include "dataset/condition.h"
#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "widgets/guard.h"
#include "widgets/windowplacement.h"

namespace diary {

using namespace Qt::Literals::StringLiterals;

namespace {

QString ownCentreFilter(const datastore::SQLDM1 &dm)
{
    return u"DS="_s + dataset::Condition::quotedText(dm.session().LoginDS);
}

} // namespace

Denik2007Form *DiaryOpening::open(datastore::SQLDM1 &dm, QWidget &mainWindow)
{
    datastore::BusyScope busy(dm.op());
    selectOwnShifts(dm);
    if (limitsLists(dm))
        limitLists(dm, true);
    auto *form = new Denik2007Form(dm, &mainWindow);
    widgets::WindowPlacement::coverMainWindow(*form, mainWindow, true);
    if (limitsLists(dm))
        QObject::connect(form, &Denik2007Form::closed, &mainWindow, [&dm] {
            widgets::runGuarded([&dm] { limitLists(dm, false); });
        });
    return form;
}

void DiaryOpening::selectOwnShifts(datastore::SQLDM1 &dm)
{
    dataset::Dataset &shifts = *dm.SluzbaTable;
    if (shifts.isActive())
        shifts.requery();
    else
        shifts.open();
    shifts.setFilter(ownCentreFilter(dm));
    shifts.setFiltered(true);
    shifts.last();
}

bool DiaryOpening::limitsLists(const datastore::SQLDM1 &dm)
{
    return dm.levelIs("3") && dm.session().LoginJenDS;
}

void DiaryOpening::limitLists(datastore::SQLDM1 &dm, bool limited)
{
    for (dataset::Dataset *list : {dm.LidiTable, dm.SPZTable, dm.OkruhyTable}) {
        // An empty filter with filtering turned off restores the full lists.
        list->setFilter(limited ? ownCentreFilter(dm) : QString());
        list->setFiltered(limited);
    }
}

} // namespace diary
