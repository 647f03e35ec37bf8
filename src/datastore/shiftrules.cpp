#include "shiftrules.h"

namespace datastore {

ShiftRules::ShiftRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
