#pragma once

#include "answeringoperator.h"
#include "benchoptions.h"

#include "datastore/datamodule.h"
#include "datastore/session.h"

// The login of a benchmark workstation: user Admin in the centre of
// --centre (11 unless given), an operator that says yes to everything, and
// the data module, not yet created (some benchmarks time its creation).
class BenchLogin {
public:
    explicit BenchLogin(const BenchOptions &options);
    BenchLogin(const BenchLogin &) = delete;
    BenchLogin &operator=(const BenchLogin &) = delete;

    datastore::Session session;
    AnsweringOperator op;
    datastore::SQLDM1 dm;
};
