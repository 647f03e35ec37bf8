#include "localzone.h"

#include <QByteArray>
#include <QtGlobal>

namespace dataset {

void LocalZone::pin()
{
    // ":/etc/localtime" is the zone the C library reads without TZ; Qt
    // names the zone from the file's link as before.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace dataset
