// Record rules of the settings row (Nastav) and the organisation row (Podnik).
#include "settingsrules.h"

#include "diarycalc.h"

#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;
using namespace Qt::Literals::StringLiterals;

SettingsRules::SettingsRules(SQLDM1 &dm) : dm_(dm)
{
    dm_.NastavTable->events.beforeEdit.add([this](Dataset &ds) { NastavTableBeforeEdit(ds); });
    dm_.PodnikTable->events.beforeEdit.add([this](Dataset &ds) { PodnikTableBeforeEdit(ds); });
    dm_.NastavTable->events.calcFields.add([](Dataset &ds) { NastavTableCalcFields(ds); });
}

void SettingsRules::refuseBelowManager()
{
    if (dm_.levelIs("3") || dm_.levelIs("4")) {
        dm_.op().message(u"Nemáte oprávnění zápisu !!!"_s);
        throw dataset::Abort{};
    }
}

void SettingsRules::NastavTableBeforeEdit(Dataset &)
{
    refuseBelowManager();
}

void SettingsRules::PodnikTableBeforeEdit(Dataset &)
{
    refuseBelowManager();
}

void SettingsRules::NastavTableCalcFields(Dataset &ds)
{
    // KonDS, the end of the duty day: one minute before the duty start.
    ds.fieldByName(u"KonDS"_s).setValue(dutyDayEnd(ds.fieldByName(u"PocDS"_s).value()));
}

} // namespace datastore
