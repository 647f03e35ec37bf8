#include "standbyrules.h"

namespace datastore {

StandbyRules::StandbyRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
