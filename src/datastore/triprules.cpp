#include "triprules.h"

namespace datastore {

TripRules::TripRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
