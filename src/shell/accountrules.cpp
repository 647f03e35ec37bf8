#include "accountrules.h"

#include "dataset/datetime.h"
#include "datastore/datamodule.h"
#include "datastore/password.h"
#include "datastore/seed.h"

namespace shell {

using namespace Qt::Literals::StringLiterals;
using dataset::Dataset;

AccountRules::AccountRules(datastore::SQLDM1 &dm) : dm_(dm)
{
    previousNewRecord_ = dm_.PASSTable->events.newRecord;
    previousBeforePost_ = dm_.PASSTable->events.beforePost;
    previousOwnBeforePost_ = dm_.PASS2Table->events.beforePost;
    dm_.PASSTable->events.newRecord = [this](Dataset &ds) {
        if (previousNewRecord_)
            previousNewRecord_(ds);
        PASSTableNewRecord(dm_, ds);
    };
    dm_.PASSTable->events.beforePost = [this](Dataset &ds) {
        if (previousBeforePost_)
            previousBeforePost_(ds);
        hashPlainPassword(ds);
    };
    dm_.PASS2Table->events.beforePost = [this](Dataset &ds) {
        if (previousOwnBeforePost_)
            previousOwnBeforePost_(ds);
        hashPlainPassword(ds);
    };
}

AccountRules::~AccountRules()
{
    dm_.PASSTable->events.newRecord = previousNewRecord_;
    dm_.PASSTable->events.beforePost = previousBeforePost_;
    dm_.PASS2Table->events.beforePost = previousOwnBeforePost_;
}

void AccountRules::PASSTableNewRecord(datastore::SQLDM1 &dm, Dataset &ds)
{
    const QDateTime today = dataset::DateTime::fromDate(dm.clock().today());
    ds.fieldByName(u"heslo"_s).setValue(datastore::PasswordHash::hash(QLatin1String(datastore::Seed::DefaultPassword)));
    ds.fieldByName(u"OBB"_s).setValue(false);
    ds.fieldByName(u"DSB"_s).setValue(false);
    ds.fieldByName(u"DSXB"_s).setValue(true);
    ds.fieldByName(u"DatumB"_s).setValue(true);
    ds.fieldByName(u"Od"_s).setValue(today);
    ds.fieldByName(u"Do"_s).setValue(today);
    ds.fieldByName(u"JenDS"_s).setValue(true);
    ds.fieldByName(u"kod"_s).setValue(3);
    ds.fieldByName(u"DS"_s).setValue(dm.session().LoginDS);
}

void AccountRules::hashPlainPassword(Dataset &ds)
{
    const dataset::Field heslo = ds.fieldByName(u"heslo"_s);
    const QString value = heslo.asString();
    if (!value.isEmpty() && !datastore::PasswordHash::isHash(value))
        heslo.setValue(datastore::PasswordHash::hash(value));
}

} // namespace shell
