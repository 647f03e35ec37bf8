/*
 * Turns a data-link file, or a bare init string, into a ConnectionInfo, and builds the ODBC
 * connection string for SQL Server from one. ConnectionResolver::resolve chooses the route. A
 * "FILE NAME=" string goes to readFile, which reads the bytes under a size cap, decodes them by
 * their BOM or byte pattern and takes the single init string below "[oledb]". Every other string
 * goes straight to parseInitString. That function splits the string into keys with
 * InitStringReader, maps the provider to an engine, checks each key against that engine's table
 * and then reads the source, port, catalog, credentials and timeout. Every fault throws
 * dataset::Error through fail, whose message starts by naming the file or the init string.
 */
#include "datalink.h"

#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace dataset {

namespace {

// Used by odbcConnectionString only with FreeTDS, when no port was given and the host is not a
// named instance.
constexpr int SqlServerDefaultPort = 1433;
// Compared case-insensitively in resolve, and put in front of the path by connectionString.
const QLatin1String FileNamePrefix("FILE NAME=");
// The driver used when the init string has no "ODBC Driver" key; a case-insensitive match with it
// turns on the FreeTDS-only items in odbcConnectionString.
const QLatin1String DefaultOdbcDriver("FreeTDS");

// Who is at fault in an error message: the data-link file, or a bare init
// string handed over without a file.
QString subject(const QString &fileName)
{
    // resolve passes an empty file name for a bare init string, so the message then blames the
    // connection string itself.
    if (fileName.isEmpty())
        return QStringLiteral("Připojovací řetězec");
    return QStringLiteral("Soubor datového propojení „%1“").arg(fileName);
}

// Every read or parse fault ends here, so each message starts with the subject.
[[noreturn]] void fail(const QString &fileName, const QString &fault)
{
    throw Error(subject(fileName) + QLatin1Char(' ') + fault);
}

// --- reading the file -------------------------------------------------------

QString decodeWith(QStringDecoder::Encoding encoding, const QByteArray &bytes, const QString &path)
{
    // A UTF-16 file cut at an odd byte would otherwise read as a shorter
    // text (a shortened path) without any complaint.
    const bool utf16 = encoding == QStringDecoder::Utf16LE || encoding == QStringDecoder::Utf16BE;
    if (utf16 && bytes.size() % 2 != 0)
        fail(path, QStringLiteral("je poškozený: text v kódování UTF-16 má lichý počet bajtů."));
    // A fresh decoder for each call, so hasError reflects only these bytes.
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(bytes);
    // Qt's UTF-16 decoder passes a lone surrogate through without an error.
    if (decoder.hasError() || !text.isValidUtf16())
        fail(path, QStringLiteral("je poškozený: obsahuje bajty, které nejsou platným textem v kódování %1.")
                       .arg(utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8")));
    return text;
}

// OLE DB writes UTF-16LE with a BOM; a hand-edited file is often UTF-8.
QString decode(const QByteArray &bytes, const QString &path)
{
    // QByteArray::at returns char, which may be signed, so each byte is cast before it is compared
    // with values like 0xFF.
    const auto starts = [&bytes](std::initializer_list<unsigned char> prefix) {
        if (bytes.size() < qsizetype(prefix.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char byte : prefix)
            if (static_cast<unsigned char>(bytes.at(i++)) != byte)
                return false;
        return true;
    };
    // The BOM is cut off with mid() so it does not reach the text as U+FEFF and spoil the
    // "[oledb]" comparison.
    if (starts({0xFF, 0xFE}))
        return decodeWith(QStringDecoder::Utf16LE, bytes.mid(2), path);
    if (starts({0xFE, 0xFF}))
        return decodeWith(QStringDecoder::Utf16BE, bytes.mid(2), path);
    if (starts({0xEF, 0xBB, 0xBF}))
        return decodeWith(QStringDecoder::Utf8, bytes.mid(3), path);
    // UTF-16LE saved without its BOM: ASCII text with every second byte zero.
    if (bytes.size() >= 2 && bytes.at(0) != 0 && bytes.at(1) == 0)
        return decodeWith(QStringDecoder::Utf16LE, bytes, path);
    // Anything else, an empty file included, is read as UTF-8; an empty text then fails in
    // initStringOf for lack of the header.
    return decodeWith(QStringDecoder::Utf8, bytes, path);
}

QByteArray readBytes(const QString &path)
{
    // Checked before opening, so a missing path, a folder or an oversized file each fails with its
    // own message.
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, QStringLiteral("nebyl nalezen."));
    // A folder, a device (/dev/zero) or a pipe is never read.
    if (!info.isFile())
        fail(path, QStringLiteral("není obyčejný soubor."));
    // Refuses a large file from its metadata alone, without reading it.
    if (info.size() > DataLink::MaxFileSize)
        fail(path, QStringLiteral("je příliš velký (%1 bajtů, nejvýše %2).").arg(info.size()).arg(DataLink::MaxFileSize));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("nelze otevřít: %1").arg(file.errorString()));
    // One byte more than allowed tells a file that grew since it was measured.
    const QByteArray bytes = file.read(DataLink::MaxFileSize + 1);
    // The file grew past the limit after the size check above.
    if (bytes.size() > DataLink::MaxFileSize)
        fail(path, QStringLiteral("je příliš velký (nejvýše %1 bajtů).").arg(DataLink::MaxFileSize));
    return bytes;
}

// The one init string below the "[oledb]" header.
QString initStringOf(const QString &text, const QString &path)
{
    // Set once the "[oledb]" line is seen; the first meaningful line must be that header, and any
    // other first line fails.
    bool header = false;
    QString initString;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        // trimmed() also removes the '\r' of CRLF line ends, since lines are split on '\n' only.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (!header) {
            if (line.compare(QLatin1String("[oledb]"), Qt::CaseInsensitive) != 0)
                fail(path, QStringLiteral("neobsahuje záhlaví [oledb]."));
            header = true;
            continue;
        }
        // Each non-comment line after the header counts as an init string, so a second one fails
        // instead of replacing the first. Example: "[oledb]\n; c\nProvider=SQLite;Data
        // Source=a.db" returns the third line.
        if (!initString.isEmpty())
            fail(path, QStringLiteral("obsahuje více než jeden připojovací řetězec."));
        initString = line;
    }
    if (!header)
        fail(path, QStringLiteral("neobsahuje záhlaví [oledb]."));
    if (initString.isEmpty())
        fail(path, QStringLiteral("neobsahuje připojovací řetězec."));
    return initString;
}

// --- the init string ----------------------------------------------------------

// "Key=Value;Key=\"Va;lue\"" -> lower-case keys with their values. A value
// may be enclosed in double or single quotes; the quote doubled inside
// stands for itself.
class InitStringReader {
public:
    // Keeps references to the text and the file name, so it must not outlive them; parseInitString
    // uses it as a local over its own arguments. pos_ only moves forward.
    InitStringReader(const QString &text, const QString &fileName)
        : text_(text), fileName_(fileName) {}

    // Keys are stored lower-case, so "Port=1;PORT=2" fails as a duplicate, while keys_ keeps the
    // original spelling for checkKeys and its messages.
    QMap<QString, QString> read()
    {
        QMap<QString, QString> properties;
        while (pos_ < text_.size()) {
            const QString key = readKey();
            if (key.isNull())
                continue; // an empty item between two ';'
            const QString value = readValue(key);
            // Checked after unquoting, so quotes cannot carry a control character into a value
            // either.
            if (const std::optional<QChar> c = controlIn(value))
                fail(fileName_, QStringLiteral("je chybný: hodnota položky „%1“ obsahuje řídicí znak %2.")
                                    .arg(key, codePoint(*c)));
            if (properties.contains(key.toLower()))
                fail(fileName_, QStringLiteral("je chybný: položka „%1“ je uvedena dvakrát.").arg(key));
            properties.insert(key.toLower(), value);
            keys_ << key;
        }
        return properties;
    }

    // The keys in the order and spelling of the text.
    const QStringList &keys() const { return keys_; }

private:
    // Other_Control covers the C0 and C1 control characters, tab and CR among them.
    static std::optional<QChar> controlIn(const QString &text)
    {
        for (QChar c : text)
            if (c.category() == QChar::Other_Control)
                return c;
        return std::nullopt;
    }

    static QString codePoint(QChar c)
    {
        // Example: ESC (0x1b) becomes "U+001B"; the whole string is upper-cased after the
        // lower-case hex digits are formatted.
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }

    // The key with its control characters spelled out, fit for a message.
    static QString visible(const QString &key)
    {
        // Example: a key "Po" + U+0001 + "rt" prints as "Po<U+0001>rt".
        QString out;
        for (QChar c : key)
            out += c.category() == QChar::Other_Control ? QLatin1Char('<') + codePoint(c) + QLatin1Char('>')
                                                        : QString(c);
        return out;
    }

    // Scans to the next '=' or ';' and moves past that stop. An empty item (";;" or a blank tail)
    // returns a null key, a name without '=' fails, and "=x" fails for its missing name.
    QString readKey()
    {
        const qsizetype end = nextOf(QStringLiteral("=;"));
        const QString key = text_.mid(pos_, end - pos_).trimmed();
        if (const std::optional<QChar> c = controlIn(key))
            fail(fileName_, QStringLiteral("je chybný: název položky „%1“ obsahuje řídicí znak %2.")
                                .arg(visible(key), codePoint(*c)));
        const bool hasEquals = end < text_.size() && text_.at(end) == QLatin1Char('=');
        // At the end of the text pos_ becomes size()+1, which still ends the loop in read().
        pos_ = end + 1;
        if (!hasEquals) {
            if (key.isEmpty())
                return {};
            fail(fileName_, QStringLiteral("je chybný: položka „%1“ nemá tvar název=hodnota.").arg(key));
        }
        if (key.isEmpty())
            fail(fileName_, QStringLiteral("je chybný: před znaménkem „=“ chybí název položky."));
        return key;
    }

    // An unquoted value runs to the next ';' only, so "Password=x=y" gives "x=y".
    QString readValue(const QString &key)
    {
        skipSpaces();
        if (pos_ < text_.size()
            && (text_.at(pos_) == QLatin1Char('"') || text_.at(pos_) == QLatin1Char('\'')))
            return readQuoted(key);
        const qsizetype end = nextOf(QStringLiteral(";"));
        const QString value = text_.mid(pos_, end - pos_).trimmed();
        pos_ = end + 1;
        return value;
    }

    // Example: Password="a""b;c" gives a"b;c. Each quote kind closes only itself, so an apostrophe
    // inside double quotes is plain text. Only spaces may follow the closing quote before ';' or
    // the end.
    QString readQuoted(const QString &key)
    {
        const QChar quote = text_.at(pos_++);
        QString value;
        for (;;) {
            if (pos_ >= text_.size())
                fail(fileName_, QStringLiteral("je chybný: hodnota položky „%1“ nemá ukončovací uvozovky.").arg(key));
            const QChar c = text_.at(pos_++);
            if (c != quote) {
                value += c;
                continue;
            }
            if (pos_ < text_.size() && text_.at(pos_) == quote) {
                value += quote;
                ++pos_;
                continue;
            }
            break;
        }
        skipSpaces();
        if (pos_ < text_.size() && text_.at(pos_) != QLatin1Char(';'))
            fail(fileName_,
                 QStringLiteral("je chybný: za hodnotou položky „%1“ v uvozovkách následuje další text.").arg(key));
        // Steps over the ';', or past the end, which read() treats as finished.
        ++pos_;
        return value;
    }

    qsizetype nextOf(const QString &stops) const
    {
        qsizetype i = pos_;
        while (i < text_.size() && !stops.contains(text_.at(i)))
            ++i;
        // Returns text_.size() when no stop character follows.
        return i;
    }

    void skipSpaces()
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
    }

    const QString &text_;
    const QString &fileName_;
    qsizetype pos_ = 0;
    QStringList keys_;
};

// The keys each provider understands. A key the program would ignore is
// refused, so that a setting written in the file never silently fails to
// apply (a "Port" that is not used connects to whatever listens on the
// default port).
enum EngineSet : unsigned {
    OnSQLite = 1u << 0,
    OnPostgres = 1u << 1,
    OnSqlServer = 1u << 2,
    OnServers = OnPostgres | OnSqlServer,
    OnEvery = OnSQLite | OnServers,
};

// engines is an OR of EngineSet bits.
struct KnownKey {
    const char *name;
    unsigned engines;
};

// Names are compared case-insensitively in checkKeys; a key that is not in this table at all fails
// even when every other key is valid.
const KnownKey KnownKeys[] = {
    {"Provider", OnEvery},
    {"Data Source", OnEvery},
    {"Persist Security Info", OnEvery},
    {"Initial Catalog", OnServers},
    {"User ID", OnServers},
    {"Password", OnServers},
    {"Connect Timeout", OnServers},
    {"Port", OnPostgres},
    {"Integrated Security", OnSqlServer},
    {"ODBC Driver", OnSqlServer},
    // Written by the Windows data-link dialog for the SQL Server providers;
    // they only tune that provider and mean nothing to the ODBC driver.
    {"Application Name", OnSqlServer},
    {"Workstation ID", OnSqlServer},
    {"Initial File Name", OnSqlServer},
    {"Server SPN", OnSqlServer},
    {"Use Procedure for Prepare", OnSqlServer},
    {"Auto Translate", OnSqlServer},
    {"Packet Size", OnSqlServer},
    {"Tag with column collation when possible", OnSqlServer},
    {"DataTypeCompatibility", OnSqlServer},
    {"Locale Identifier", OnSqlServer},
};

unsigned engineBit(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return OnSQLite;
    case Engine::PostgreSQL: return OnPostgres;
    case Engine::SqlServer: return OnSqlServer;
    }
    // Reached only for a value outside the three listed; its 0 makes checkKeys refuse every key.
    return 0;
}

// Runs once the engine is known, because the allowed keys depend on it; messages quote the key as
// it was written.
void checkKeys(const QStringList &keys, Engine engine, const QString &provider, const QString &fileName)
{
    for (const QString &key : keys) {
        const auto known = std::find_if(std::begin(KnownKeys), std::end(KnownKeys), [&key](const KnownKey &k) {
            return key.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
        });
        if (known == std::end(KnownKeys))
            fail(fileName, QStringLiteral("je chybný: neznámá položka „%1“.").arg(key));
        if (!(known->engines & engineBit(engine)))
            fail(fileName, QStringLiteral("je chybný: položku „%1“ poskytovatel „%2“ nepoužívá.").arg(key, provider));
    }
}

// SQL Server providers match by prefix, so names that start with "sqlncli" or "msoledbsql" and go
// on with more characters also match. SQLite and PostgreSQL must match exactly, case-insensitively
// after trimming.
std::optional<Engine> engineOf(const QString &provider)
{
    const QString name = provider.trimmed().toLower();
    for (const char *prefix : {"sqlncli", "sqloledb", "msoledbsql"})
        if (name.startsWith(QLatin1String(prefix)))
            return Engine::SqlServer;
    if (name == QLatin1String("sqlite"))
        return Engine::SQLite;
    if (name == QLatin1String("postgresql"))
        return Engine::PostgreSQL;
    return std::nullopt;
}

// A missing key gives an empty value and fails, as does a quoted value of only spaces.
QString required(const QMap<QString, QString> &properties, const char *key,
                 const QString &fileName)
{
    // Unquoted values are trimmed already; spaces inside quotes belong to the value.
    const QString value = properties.value(QString::fromLatin1(key).toLower());
    if (value.trimmed().isEmpty())
        fail(fileName, QStringLiteral("je neúplný: chybí položka „%1“.").arg(QLatin1String(key)));
    return value;
}

int portNumber(const QString &text, const QString &fileName)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Examples: "5433" passes; "0", "70000" and "54a" fail. The message quotes the text as
    // written.
    if (!ok || port <= 0 || port > 65535)
        fail(fileName, QStringLiteral("je chybný: neplatné číslo portu „%1“.").arg(text));
    return port;
}

bool isTrue(const QString &value)
{
    const QString v = value.trimmed().toLower();
    // Any other value, "false" or an absent key (empty) included, leaves integrated security off.
    return v == QLatin1String("sspi") || v == QLatin1String("true") || v == QLatin1String("yes");
}

// "host", "host\instance" or "host,port".
void readSqlServerSource(ConnectionInfo &info, const QString &source, const QString &fileName)
{
    // Only the first comma splits: "db1,1444" gives host db1 and port 1444, while "db1,1444,2"
    // fails in portNumber. A "host\instance" stays whole here; odbcHost splits it later.
    const qsizetype comma = source.indexOf(QLatin1Char(','));
    if (comma < 0) {
        info.dataSource = source;
        return;
    }
    info.dataSource = source.left(comma).trimmed();
    info.port = portNumber(source.mid(comma + 1), fileName);
}

// "host", "host:port", "[v6 address]:port" or a socket folder "/run/postgresql".
void readPostgresSource(ConnectionInfo &info, const QString &source, const QString &fileName)
{
    // Examples: "db:5433" gives db and 5433; "/run/postgresql" is kept whole with no port;
    // "[fe80::1]:5433" gives fe80::1 and 5433. An unbracketed IPv6 address has several colons, so
    // it stays whole as the host.
    info.dataSource = source;
    if (source.startsWith(QLatin1Char('/')))
        return;
    if (source.startsWith(QLatin1Char('['))) {
        const qsizetype close = source.indexOf(QLatin1String("]:"));
        if (close > 0) {
            info.dataSource = source.mid(1, close - 1);
            info.port = portNumber(source.mid(close + 2), fileName);
        }
        return;
    }
    if (source.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = source.indexOf(QLatin1Char(':'));
        info.dataSource = source.left(colon).trimmed();
        info.port = portNumber(source.mid(colon + 1), fileName);
    }
}

// "Port=5433" beside "Data Source=host"; a port written in both places is
// refused rather than one of them silently winning.
void readPortKey(ConnectionInfo &info, const QString &fileName)
{
    // Property keys are lower-case, so "port" matches any spelling in the file.
    const auto port = info.properties.constFind(QStringLiteral("port"));
    if (port == info.properties.cend())
        return;
    // port is set here only when readPostgresSource already took one from the data source.
    if (info.port > 0)
        fail(fileName, QStringLiteral("je chybný: port je uveden v položce „Data Source“ i v položce „Port“."));
    info.port = portNumber(*port, fileName);
}

void readConnectTimeout(ConnectionInfo &info, const QString &fileName)
{
    // Without the key, ConnectionInfo's default of 10 seconds stays. SQLite never gets here,
    // because parseInitString returns before this call.
    const auto timeout = info.properties.constFind(QStringLiteral("connect timeout"));
    if (timeout == info.properties.cend())
        return;
    bool ok = false;
    const int seconds = timeout->trimmed().toInt(&ok);
    if (!ok || seconds <= 0 || seconds > 3600)
        fail(fileName, QStringLiteral("je chybný: položka „Connect Timeout“ má být počet sekund 1 až 3600, ne „%1“.")
                           .arg(*timeout));
    info.connectTimeout = seconds;
}

QString absoluteDatabaseFile(const QString &source, const QString &baseDir)
{
    // readFile passes the data-link file's folder as the base, resolve passes the current folder.
    // Example: "data/x.db" beside /opt/app/a.udl gives /opt/app/data/x.db. An absolute source is
    // kept, and cleanPath folds "..".
    const QDir base(baseDir.isEmpty() ? QDir::currentPath() : baseDir);
    return QDir::cleanPath(base.absoluteFilePath(source));
}

// ODBC attribute values with separators or spaces go in braces, '}' doubled.
QString odbcValue(const QString &value)
{
    // Example: "p;w}d" becomes "{p;w}}d}". '=' is not in the set, so "a=b" passes as it is.
    static const QString needingBraces = QStringLiteral(";{} ");
    const bool needsBraces = std::any_of(value.begin(), value.end(),
                                         [](QChar c) { return needingBraces.contains(c); });
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

// "(local)" and "." mean this machine, which ODBC drivers on Linux do not resolve.
QString odbcHost(const QString &dataSource)
{
    // Example: ".\inst" becomes "localhost\inst"; mid() keeps the backslash with the instance
    // name.
    const qsizetype slash = dataSource.indexOf(QLatin1Char('\\'));
    const QString host = slash < 0 ? dataSource : dataSource.left(slash);
    const QString instance = slash < 0 ? QString() : dataSource.mid(slash);
    if (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("localhost") + instance;
    return dataSource;
}

} // namespace

ConnectionInfo DataLink::readFile(const QString &path)
{
    // The init string is parsed with the file's folder as the base for SQLite paths. sourceFile,
    // which parseInitString set to the path as given, is then replaced by the absolute path; the
    // error messages keep the given path.
    const QString initString = initStringOf(decode(readBytes(path), path), path);
    ConnectionInfo info = parseInitString(initString, path, QFileInfo(path).absolutePath());
    info.sourceFile = QFileInfo(path).absoluteFilePath();
    return info;
}

ConnectionInfo DataLink::parseInitString(const QString &initString, const QString &fileName,
                                         const QString &baseDir)
{
    // The order fixes which fault is reported first: syntax, then a missing or unknown provider,
    // then keys the engine does not use, then a missing Data Source.
    ConnectionInfo info;
    info.sourceFile = fileName;
    InitStringReader reader(initString, fileName);
    info.properties = reader.read();
    info.provider = required(info.properties, "Provider", fileName);
    const std::optional<Engine> engine = engineOf(info.provider);
    if (!engine)
        fail(fileName, QStringLiteral("je chybný: neznámý poskytovatel „%1“.").arg(info.provider));
    info.engine = *engine;
    checkKeys(reader.keys(), info.engine, info.provider, fileName);

    const QString source = required(info.properties, "Data Source", fileName);
    switch (info.engine) {
    case Engine::SQLite:
        // SQLite returns before catalog, credentials and timeout are read; checkKeys has already
        // refused those keys for it.
        info.dataSource = absoluteDatabaseFile(source, baseDir);
        return info;
    case Engine::SqlServer:
        readSqlServerSource(info, source, fileName);
        info.integratedSecurity = isTrue(info.properties.value(QStringLiteral("integrated security")));
        break;
    case Engine::PostgreSQL:
        readPostgresSource(info, source, fileName);
        readPortKey(info, fileName);
        break;
    }
    // Both server engines require a catalog; user and password may be absent and stay empty.
    info.database = required(info.properties, "Initial Catalog", fileName);
    info.user = info.properties.value(QStringLiteral("user id"));
    info.password = info.properties.value(QStringLiteral("password"));
    readConnectTimeout(info, fileName);
    return info;
}

// Example with FreeTDS, host "db", no port, database "Sales", user "sa", password "p w":
// "DRIVER={FreeTDS};SERVER=db;PORT=1433;DATABASE=Sales;UID=sa;PWD={p w};TDS_Version=7.4;".
QString ConnectionInfo::odbcConnectionString() const
{
    // "ODBC Driver" in the init string picks another driver (Microsoft's
    // "ODBC Driver 18 for SQL Server"), which takes the port as "host,port".
    const QString driver = properties.value(QStringLiteral("odbc driver"), DefaultOdbcDriver);
    const bool freeTds = driver.compare(DefaultOdbcDriver, Qt::CaseInsensitive) == 0;
    const QString host = odbcHost(dataSource);
    const bool namedInstance = host.contains(QLatin1Char('\\'));

    QStringList items;
    // The driver name is always in braces, with '}' doubled.
    items << QStringLiteral("DRIVER={%1}").arg(QString(driver).replace(QLatin1Char('}'), QLatin1String("}}")));
    if (freeTds) {
        items << QStringLiteral("SERVER=") + odbcValue(host);
        // A named instance without an explicit port gets no PORT item; otherwise the given port or
        // 1433 is used.
        if (port > 0 || !namedInstance)
            items << QStringLiteral("PORT=%1").arg(port > 0 ? port : SqlServerDefaultPort);
    } else {
        // Example: host "db" with port 1444 gives "SERVER=db,1444", in braces only when odbcValue
        // finds a space or separator.
        const QString server = port > 0 ? QStringLiteral("%1,%2").arg(host).arg(port) : host;
        items << QStringLiteral("SERVER=") + odbcValue(server);
    }
    if (!database.isEmpty())
        items << QStringLiteral("DATABASE=") + odbcValue(database);
    // Integrated security leaves out UID and PWD even when the init string has them.
    if (integratedSecurity) {
        items << QStringLiteral("Trusted_Connection=yes");
    } else {
        if (!user.isEmpty())
            items << QStringLiteral("UID=") + odbcValue(user);
        if (!password.isEmpty())
            items << QStringLiteral("PWD=") + odbcValue(password);
    }
    if (freeTds)
        items << QStringLiteral("TDS_Version=7.4");
    // The string ends in ';' after its last item.
    return items.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString ConnectionResolver::dataLinkPath(const QString &executableFolder)
{
    // An empty folder gives the bare file name, which is then relative to the current folder.
    if (executableFolder.isEmpty())
        return QString::fromLatin1(FileName);
    // Example: "/opt/app" gets a '/' before the file name, while "C:\app\" is used as it is.
    const QChar last = executableFolder.back();
    const bool endsInSeparator = last == QLatin1Char('/') || last == QLatin1Char('\\');
    return executableFolder + (endsInSeparator ? QString() : QStringLiteral("/"))
        + QLatin1String(FileName);
}

QString ConnectionResolver::connectionString(const QString &executableFolder)
{
    const QString path = dataLinkPath(executableFolder);
    const QFileInfo file(path);
    // A directory with that name does not count. BuiltInConnectionString also starts with "FILE
    // NAME=", so resolve reads the path it names.
    if (file.exists() && !file.isDir())
        return FileNamePrefix + path;
    return QString::fromLatin1(BuiltInConnectionString);
}

ConnectionInfo ConnectionResolver::resolve(const QString &connectionString)
{
    const QString text = connectionString.trimmed();
    // Any string without the prefix is parsed as a bare init string: an empty file name makes
    // messages name the connection string, and relative SQLite paths resolve against the current
    // folder.
    if (!text.startsWith(FileNamePrefix, Qt::CaseInsensitive))
        return DataLink::parseInitString(text, QString(), QDir::currentPath());
    QString path = text.mid(FileNamePrefix.size()).trimmed();
    // One pair of surrounding double quotes is removed, so FILE NAME="C:\x y.udl" reads C:\x
    // y.udl.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return DataLink::readFile(path);
}

} // namespace dataset
