#include "reportqueryrules.h"

namespace datastore {

ReportQueryRules::ReportQueryRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
