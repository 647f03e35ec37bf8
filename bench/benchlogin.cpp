/*
 * Builds a benchmark login: an Admin session for --centre (11 by default), then the data module
 * over that session, answered by op.
 */
#include "benchlogin.h"

namespace {

datastore::Session adminOf(const BenchOptions &options)
{
    datastore::Session session;
    session.LoginUser = QStringLiteral("Admin");
    session.LoginKod = QStringLiteral("1");
    session.LoginDS = options.text(QStringLiteral("centre"), QStringLiteral("11"));
    return session;
}

} // namespace

BenchLogin::BenchLogin(const BenchOptions &options) : session(adminOf(options)), dm(session)
{
    dm.setOperator(&op);
}
