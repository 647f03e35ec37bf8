#pragma once

#include "sqldialect.h"

#include <QMap>
#include <QString>

namespace dataset {

// Where and how to connect: read from a data-link file.
struct ConnectionInfo {
    Engine engine = Engine::SQLite;
    QString provider;       // as written in the file
    QString dataSource;     // SQLite: absolute database file; others: host, host:port or socket folder
    int port = 0;           // 0: the engine's default
    QString database;       // Initial Catalog
    QString user;           // User ID
    QString password;
    bool integratedSecurity = false;
    int connectTimeout = 10; // seconds to wait for the server to accept the connection ("Connect Timeout")
    // SQLite: the database file is created when it does not exist. Only the
    // command that creates a database sets it; everyone else is told that
    // the database is missing instead of getting an empty one.
    bool createIfMissing = false;
    // Seconds a statement may go without any answer from the server before
    // it is broken off and the server reported as not answering.
    int responseTimeout = 30;
    QString sourceFile;     // the data-link file it came from
    QMap<QString, QString> properties; // every key of the init string, keys lower-case

    // The ODBC connection string for SQL Server (FreeTDS or Microsoft's driver).
    QString odbcConnectionString() const;
};

// The OLE DB data-link file ("*.UDL"): UTF-16LE with BOM (UTF-8 accepted),
// an "[oledb]" line, ";" comment lines, then one init string
// "Key=Value;Key=Value" (values may be double-quoted). Only the keys the
// provider understands are accepted, each once, without control characters.
class DataLink {
public:
    // Larger files are no data-link files (and a device is never read).
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // Throws dataset::Error naming the file and what is wrong with it.
    static ConnectionInfo readFile(const QString &path);
    // The init string alone; relative SQLite paths are taken from baseDir.
    static ConnectionInfo parseInitString(const QString &initString, const QString &fileName,
                                          const QString &baseDir);
};

// Finding the data-link file beside the executable, with the built-in fallback.
class ConnectionResolver {
public:
    static constexpr const char *FileName = "Ledan2008.UDL";
    static constexpr const char *BuiltInConnectionString = "FILE NAME=C:\\WinLedan2008\\ledan2008.udl";

    // The folder with one separator appended unless it already ends in one.
    static QString dataLinkPath(const QString &executableFolder);
    // "FILE NAME=" + the path when the file exists there, else the built-in string.
    static QString connectionString(const QString &executableFolder);
    // Reads the data-link file a "FILE NAME=..." connection string names.
    static ConnectionInfo resolve(const QString &connectionString);
};

} // namespace dataset
