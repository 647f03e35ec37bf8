#pragma once

#include "testdb.h"

#include <QFile>
#include <QString>

namespace testing_support {

// The init string of a data-link file that names the test database.
inline QString initStringOf(const TestDatabase &db, dataset::Engine engine)
{
    const dataset::ConnectionInfo &info = db.info();
    if (engine == dataset::Engine::SQLite)
        return QStringLiteral("Provider=SQLite;Data Source=%1").arg(info.dataSource);
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Initial Catalog=%3;User ID=%4")
        .arg(info.dataSource)
        .arg(info.port)
        .arg(info.database, info.user);
}

} // namespace testing_support
