/*
 * Hooks the account rules into the data module's PASS datasets for as long as an AccountRules
 * object lives. The constructor adds the handlers and keeps their ids, and the destructor removes
 * exactly those, which is why copying is disabled.
 */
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
    newRecordRule_ = dm_.PASSTable->events.newRecord.add([this](Dataset &ds) { PASSTableNewRecord(dm_, ds); });
    beforePostRule_ = dm_.PASSTable->events.beforePost.add([](Dataset &ds) { hashPlainPassword(ds); });
    ownBeforePostRule_ = dm_.PASS2Table->events.beforePost.add([](Dataset &ds) { hashPlainPassword(ds); });
}

AccountRules::~AccountRules()
{
    dm_.PASSTable->events.newRecord.remove(newRecordRule_);
    dm_.PASSTable->events.beforePost.remove(beforePostRule_);
    dm_.PASS2Table->events.beforePost.remove(ownBeforePostRule_);
}

void AccountRules::PASSTableNewRecord(datastore::SQLDM1 &dm, Dataset &ds)
{
    // Od and Do both get the date from the data module's clock, so a new account starts and ends
    // on the same day.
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
    // Empty values stay empty, and a value that is already a hash is kept, so posting the same row
    // twice does not hash the hash.
    if (!value.isEmpty() && !datastore::PasswordHash::isHash(value))
        heslo.setValue(datastore::PasswordHash::hash(value));
}

} // namespace shell
