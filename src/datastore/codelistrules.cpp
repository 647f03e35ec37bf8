#include "codelistrules.h"

namespace datastore {

CodeListRules::CodeListRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
