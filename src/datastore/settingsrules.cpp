#include "settingsrules.h"

namespace datastore {

SettingsRules::SettingsRules(SQLDM1 &dm) : dm_(dm)
{
}

} // namespace datastore
