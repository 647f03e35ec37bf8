/*
 * Opens a code-list window for a command key from the main window. The weather key gets its own
 * form; any other key is looked up in the declarations, and an unknown key opens nothing and
 * yields null. Each opened form covers the main window and gets the report runner. It then goes
 * read-only for level "3" or "4", except that lists filtered per centre follow the centre rules
 * instead.
 */
#include "codelistopening.h"

#include "codelistform.h"
#include "tcispocasiform.h"

#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "widgets/datagrid.h"
#include "widgets/windowplacement.h"

namespace codelists {

using namespace Qt::Literals::StringLiterals;

namespace {

bool readOnlyLevel(const datastore::SQLDM1 &dm)
{
    return dm.levelIs("3") || dm.levelIs("4");
}

} // namespace

QWidget *CodeListOpening::open(datastore::SQLDM1 &dm, const QString &key, QWidget &mainWindow, const ReportRun &run)
{
    if (key == WeatherKey) {
        TCisPocasiForm *form = openWeather(dm, mainWindow);
        form->setReportRun(run);
        return form;
    }
    CodeListForm *form = openList(dm, key, mainWindow);
    // Only an unknown key reaches this point with no form, and then no runner is set.
    if (form)
        form->setReportRun(run);
    return form;
}

TCisPocasiForm *CodeListOpening::openWeather(datastore::SQLDM1 &dm, QWidget &mainWindow)
{
    auto *form = new TCisPocasiForm(dm, &mainWindow);
    widgets::WindowPlacement::coverMainWindow(*form, mainWindow, true);
    if (readOnlyLevel(dm))
        form->makeReadOnly();
    return form;
}

CodeListForm *CodeListOpening::openList(datastore::SQLDM1 &dm, const QString &key, QWidget &mainWindow)
{
    const CodeListDecl *decl = CodeListDecl::find(key);
    if (!decl)
        return nullptr;
    // The flag is cleared before the window opens, so only changes made from now on make the
    // dependents reopen on close.
    if (decl->clearsChange)
        dm.session().CiselnikZmena = false;
    dataset::Dataset &table = decl->dataset(dm);
    if (table.isActive())
        table.requery();
    auto *form = new CodeListForm(dm, *decl, &mainWindow);
    widgets::WindowPlacement::coverMainWindow(*form, mainWindow, decl->minimizesApplication);
    // For centre lists, a level "3" user keeps write access to the own centre instead of being
    // made read-only.
    if (decl->centreFilter)
        applyCentreRules(dm, *form);
    else if (readOnlyLevel(dm))
        form->makeReadOnly();
    return form;
}

void CodeListOpening::applyCentreRules(datastore::SQLDM1 &dm, CodeListForm &form)
{
    if (dm.levelIs("3")) {
        // Lists that hide areas only for own-centre users keep the area columns unless LoginJenDS
        // is set.
        if (!form.declaration().areasHiddenOnlyForOwnCentreUsers || dm.session().LoginJenDS) {
            form.grid().setColumnVisible(u"Oblast"_s, false);
            form.grid().setColumnVisible(u"Oblast_Popis"_s, false);
        }
        form.appendToCaption(WriteOwnCentre.arg(dm.session().LoginDS));
    } else if (dm.levelIs("4")) {
        form.makeReadOnly();
    }
    // Every centre list starts filtered to the own centre, whatever the user's level.
    form.showOwnCentre(true);
}

} // namespace codelists
