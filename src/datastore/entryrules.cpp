#include "entryrules.h"

namespace datastore {

EntryRules::EntryRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
