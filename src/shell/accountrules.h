#pragma once

#include "dataset/dataset.h"

namespace datastore {
class SQLDM1;
}

namespace shell {

// The rules of the account rows, installed on the data module's PASS views
// next to any rule already there: a new account gets its defaults (level 3,
// the adding user's centre, own centre only, the default password as a
// hash), and no plain password is ever written: a value that is not a hash
// is replaced by its hash before the row is posted.
class AccountRules {
public:
    explicit AccountRules(datastore::SQLDM1 &dm);
    ~AccountRules();
    AccountRules(const AccountRules &) = delete;
    AccountRules &operator=(const AccountRules &) = delete;

    static void PASSTableNewRecord(datastore::SQLDM1 &dm, dataset::Dataset &ds);
    static void hashPlainPassword(dataset::Dataset &ds);

private:
    datastore::SQLDM1 &dm_;
    dataset::DatasetEvents::Event::Id newRecordRule_ = 0;
    dataset::DatasetEvents::Event::Id beforePostRule_ = 0;
    dataset::DatasetEvents::Event::Id ownBeforePostRule_ = 0;
};

} // namespace shell
