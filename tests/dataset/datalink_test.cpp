// Data-link files ("Ledan2008.UDL") and finding the one beside the executable.

#include "dataset/datalink.h"
#include "dataset/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dataset::ConnectionInfo;
using dataset::ConnectionResolver;
using dataset::DataLink;
using dataset::Engine;

namespace {

// The layout Windows writes: BOM FF FE, every UTF-16 code unit little-endian,
// CRLF line ends.
QByteArray utf16le(const QString &text)
{
    // Starts with the FF FE byte order mark, then writes each UTF-16 code unit low byte first.
    // Line ends are not converted; CRLF comes only from the text itself.
    QByteArray bytes;
    bytes.append(char(0xFF)).append(char(0xFE));
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

// Header, the comment line Windows writes, then the init string, each followed by `lineEnd` (CRLF
// unless given).
QString oledbText(const QString &initString, const QString &lineEnd = QStringLiteral("\r\n"))
{
    return QStringLiteral("[oledb]") + lineEnd
        + QStringLiteral("; Everything after this line is an OLE DB initstring") + lineEnd
        + initString + lineEnd;
}

// The layout Windows writes: the OLE DB text encoded as UTF-16LE with a BOM.
QByteArray oledbFile(const QString &initString)
{
    return utf16le(oledbText(initString));
}

// Each test gets its own temporary folder. Tests that loop over cases write the same path again,
// and opening with WriteOnly truncates it, so each case replaces the file left by the previous
// one.
class DataLinkFile : public ::testing::Test {
protected:
    QString write(const QString &relativePath, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(relativePath);
        // Creates missing intermediate folders such as "bin/" before the file is written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Runs the reader and returns the message of the dataset::Error it throws.
template <typename Read>
QString errorOf(Read read)
{
    // Unlike the helper of the same name in the connection tests, a reader that does not throw is
    // recorded as a failure, and an empty string is returned.
    try {
        read();
    } catch (const dataset::Error &e) {
        return e.message();
    }
    ADD_FAILURE() << "no dataset::Error thrown";
    return {};
}

// Expected fields of the parsed result: a port of 0 and empty strings stand for values the init
// string does not give.
struct ProviderCase {
    const char *title;
    const char *initString;
    Engine engine;
    const char *dataSource;
    int port;
    const char *database;
    const char *user;
    const char *password;
    bool integratedSecurity;
};

// SQL Server takes its port after a comma in Data Source, while PostgreSQL takes it after a colon
// or from a Port key. The keys the Windows dialog adds, including empty quoted values, must be
// accepted.
const ProviderCase providerCases[] = {
    {"native client, Windows login",
     "Provider=SQLNCLI.1;Integrated Security=SSPI;Persist Security Info=False;"
     "Initial Catalog=Ledan2008;Data Source=SERVER\\SQLEXPRESS",
     Engine::SqlServer, "SERVER\\SQLEXPRESS", 0, "Ledan2008", "", "", true},
    {"old OLE DB provider, SQL login with port",
     "Provider=SQLOLEDB.1;Password=tajné heslo;Persist Security Info=True;User ID=sa;"
     "Initial Catalog=Ledan2008;Data Source=db01,14330",
     Engine::SqlServer, "db01", 14330, "Ledan2008", "sa", "tajné heslo", false},
    {"current OLE DB driver",
     "Provider=MSOLEDBSQL;Data Source=db01;Initial Catalog=Zima;Integrated Security=true",
     Engine::SqlServer, "db01", 0, "Zima", "", "", true},
    {"PostgreSQL host and port",
     "Provider=PostgreSQL;Data Source=db.silnice.cz:5433;Initial Catalog=denik;"
     "User ID=dispecer;Password=Žluťoučký kůň",
     Engine::PostgreSQL, "db.silnice.cz", 5433, "denik", "dispecer", "Žluťoučký kůň", false},
    {"PostgreSQL port as its own key, with a connect timeout",
     "Provider=PostgreSQL;Data Source=db01;Port=6543;Initial Catalog=denik;Connect Timeout=3",
     Engine::PostgreSQL, "db01", 6543, "denik", "", "", false},
    {"what the Windows dialog writes for SQL Server",
     "Provider=SQLOLEDB.1;Password=p;Persist Security Info=True;User ID=sa;Initial Catalog=Ledan2008;"
     "Data Source=db01;Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;Workstation ID=PC1;"
     "Tag with column collation when possible=False;Initial File Name=\"\";Server SPN=\"\"",
     Engine::SqlServer, "db01", 0, "Ledan2008", "sa", "p", false},
    {"PostgreSQL socket folder",
     "Provider=PostgreSQL;Data Source=/var/run/postgresql;Initial Catalog=denik",
     Engine::PostgreSQL, "/var/run/postgresql", 0, "denik", "", "", false},
    {"SQLite file",
     "Provider=SQLite;Data Source=/srv/denik/denik.sqlite",
     Engine::SQLite, "/srv/denik/denik.sqlite", 0, "", "", "", false},
};

} // namespace

TEST_F(DataLinkFile, ReadsEveryProviderFamilyFromTheOleDbLayout)
{
    for (const ProviderCase &c : providerCases) {
        SCOPED_TRACE(c.title);
        const QString path = write(QStringLiteral("Ledan2008.UDL"), oledbFile(QString::fromUtf8(c.initString)));
        const ConnectionInfo info = DataLink::readFile(path);
        EXPECT_EQ(info.engine, c.engine);
        EXPECT_EQ(info.dataSource, QString::fromUtf8(c.dataSource));
        EXPECT_EQ(info.port, c.port);
        EXPECT_EQ(info.database, QString::fromUtf8(c.database));
        EXPECT_EQ(info.user, QString::fromUtf8(c.user));
        EXPECT_EQ(info.password, QString::fromUtf8(c.password));
        EXPECT_EQ(info.integratedSecurity, c.integratedSecurity);
        // sourceFile is the absolute path of the file that was read, and a file never sets
        // createIfMissing.
        EXPECT_EQ(info.sourceFile, QFileInfo(path).absoluteFilePath());
        EXPECT_FALSE(info.createIfMissing);
    }
}

TEST_F(DataLinkFile, KeepsEveryKeyLowerCasedWithItsProviderAsWritten)
{
    // The key "  initial CATALOG " still fills the database field, so keys are matched without
    // case and surrounding spaces, and the trailing space of its value is dropped. Other keys are
    // kept in `properties` under lower-cased names, and the provider is not among them.
    const QString path = write(QStringLiteral("Ledan2008.UDL"), oledbFile(QStringLiteral(
        "Provider=SQLNCLI.1;Persist Security Info=False;  initial CATALOG =Ledan2008 ;"
        "Data Source=SERVER;Application Name=Deník")));
    const ConnectionInfo info = DataLink::readFile(path);
    EXPECT_EQ(info.provider, QStringLiteral("SQLNCLI.1"));
    EXPECT_EQ(info.database, QStringLiteral("Ledan2008"));
    EXPECT_EQ(info.properties.value(QStringLiteral("persist security info")), QStringLiteral("False"));
    EXPECT_EQ(info.properties.value(QStringLiteral("application name")), QStringLiteral("Deník"));
    EXPECT_FALSE(info.properties.contains(QStringLiteral("Provider")));
}

TEST_F(DataLinkFile, ReadsUtf16AndUtf8WithEitherLineEnd)
{
    // Czech letters in the password show that each encoding was decoded as such.
    const QString init = QStringLiteral(
        "Provider=PostgreSQL;Data Source=db01;Initial Catalog=denik;User ID=sa;Password=čeřicha");
    const struct {
        const char *title;
        QByteArray bytes;
    } encodings[] = {
        {"UTF-16LE with BOM, CRLF", utf16le(oledbText(init))},
        {"UTF-16LE with BOM, LF", utf16le(oledbText(init, QStringLiteral("\n")))},
        {"UTF-8 with BOM, LF", QByteArray("\xEF\xBB\xBF") + oledbText(init, QStringLiteral("\n")).toUtf8()},
        {"UTF-8 without BOM, CRLF", oledbText(init).toUtf8()},
        {"UTF-8, blank and comment lines around", QStringLiteral(
             "\r\n; written by hand\r\n[OLEDB]\r\n\r\n; comment\r\n%1\r\n\r\n").arg(init).toUtf8()},
    };
    for (const auto &encoding : encodings) {
        SCOPED_TRACE(encoding.title);
        const ConnectionInfo info = DataLink::readFile(write(QStringLiteral("Ledan2008.UDL"), encoding.bytes));
        EXPECT_EQ(info.engine, Engine::PostgreSQL);
        EXPECT_EQ(info.database, QStringLiteral("denik"));
        EXPECT_EQ(info.password, QStringLiteral("čeřicha"));
    }
}

TEST_F(DataLinkFile, QuotedValuesKeepSeparatorsAndSpaces)
{
    // Double quotes protect ';' and '='. A doubled quote inside a quoted value stands for one
    // quote, as in "say ""hi""" becoming say "hi", and the same holds for single quotes, as in
    // 'O''Brien'. Spaces inside quotes are kept; spaces around a key and after a closing quote are
    // dropped.
    const QString path = write(QStringLiteral("Ledan2008.UDL"), oledbFile(QStringLiteral(
        "Provider=SQLOLEDB.1;Password=\"a;b=c\";User ID='O''Brien';"
        "Initial Catalog=\" Ledan 2008 \";Data Source = \"say \"\"hi\"\"\" ;Workstation ID=PC1")));
    const ConnectionInfo info = DataLink::readFile(path);
    EXPECT_EQ(info.password, QStringLiteral("a;b=c"));
    EXPECT_EQ(info.user, QStringLiteral("O'Brien"));
    EXPECT_EQ(info.database, QStringLiteral(" Ledan 2008 "));
    EXPECT_EQ(info.dataSource, QStringLiteral("say \"hi\""));
    EXPECT_EQ(info.properties.value(QStringLiteral("workstation id")), QStringLiteral("PC1"));
}

TEST_F(DataLinkFile, RelativeSqliteFileIsTakenFromTheFileFolder)
{
    // A relative SQLite path is taken from the data link's folder ("bin"), not from the working
    // directory, so "../data/denik.sqlite" climbs out of bin into the temporary folder's data/.
    const struct {
        const char *source;
        const char *expected; // relative to the temporary folder
    } cases[] = {
        {"denik.sqlite", "bin/denik.sqlite"},
        {"data/denik.sqlite", "bin/data/denik.sqlite"},
        {"../data/denik.sqlite", "data/denik.sqlite"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const QString path = write(QStringLiteral("bin/Ledan2008.UDL"),
                                   oledbFile(QStringLiteral("Provider=SQLite;Data Source=%1").arg(QLatin1String(c.source))));
        const ConnectionInfo info = DataLink::readFile(path);
        EXPECT_EQ(info.dataSource, QDir(folder()).absoluteFilePath(QLatin1String(c.expected)));
        EXPECT_TRUE(QDir::isAbsolutePath(info.dataSource));
    }
}

TEST_F(DataLinkFile, BrokenFilesNameTheFileAndTheFault)
{
    const struct {
        const char *title;
        QByteArray bytes;
        const char *fault;
    } cases[] = {
        {"empty", QByteArray(), "neobsahuje záhlaví [oledb]"},
        {"only a BOM", utf16le(QString()), "neobsahuje záhlaví [oledb]"},
        {"no header", utf16le(QStringLiteral("Provider=SQLite;Data Source=a.db\r\n")),
         "neobsahuje záhlaví [oledb]"},
        {"header too late", utf16le(QStringLiteral("Provider=SQLite;Data Source=a.db\r\n[oledb]\r\n")),
         "neobsahuje záhlaví [oledb]"},
        {"no init string", utf16le(QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n")),
         "neobsahuje připojovací řetězec"},
        {"two init strings",
         utf16le(oledbText(QStringLiteral("Provider=SQLite;Data Source=a.db\r\nProvider=SQLite;Data Source=b.db"))),
         "více než jeden připojovací řetězec"},
        {"no provider", oledbFile(QStringLiteral("Data Source=a.db")), "chybí položka „Provider“"},
        {"blank provider", oledbFile(QStringLiteral("Provider= ;Data Source=a.db")), "chybí položka „Provider“"},
        {"unknown provider", oledbFile(QStringLiteral("Provider=Foo;Data Source=a.db")),
         "neznámý poskytovatel „Foo“"},
        {"Access provider", oledbFile(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb")),
         "neznámý poskytovatel „Microsoft.Jet.OLEDB.4.0“"},
        {"SQLite without Data Source", oledbFile(QStringLiteral("Provider=SQLite")), "chybí položka „Data Source“"},
        {"SQL Server without Data Source", oledbFile(QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Ledan2008")),
         "chybí položka „Data Source“"},
        {"SQL Server without Initial Catalog", oledbFile(QStringLiteral("Provider=SQLNCLI.1;Data Source=SERVER")),
         "chybí položka „Initial Catalog“"},
        {"PostgreSQL without Initial Catalog", oledbFile(QStringLiteral("Provider=PostgreSQL;Data Source=db01")),
         "chybí položka „Initial Catalog“"},
        {"pair without '='", oledbFile(QStringLiteral("Provider=SQLite;Persist;Data Source=a.db")),
         "položka „Persist“ nemá tvar název=hodnota"},
        {"value without a key", oledbFile(QStringLiteral("Provider=SQLite;=a.db")), "chybí název položky"},
        {"unterminated quote", oledbFile(QStringLiteral("Provider=SQLNCLI.1;Password=\"abc;Data Source=x")),
         "hodnota položky „Password“ nemá ukončovací uvozovky"},
        {"text after a quoted value", oledbFile(QStringLiteral("Provider=SQLNCLI.1;Password=\"abc\"def;Data Source=x")),
         "za hodnotou položky „Password“"},
        {"port that is no number", oledbFile(QStringLiteral("Provider=SQLNCLI.1;Data Source=db01,abc;Initial Catalog=L")),
         "neplatné číslo portu „abc“"},
        {"PostgreSQL port out of range", oledbFile(QStringLiteral("Provider=PostgreSQL;Data Source=db01:70000;Initial Catalog=L")),
         "neplatné číslo portu „70000“"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString path = write(QStringLiteral("Ledan2008.UDL"), c.bytes);
        const QString message = errorOf([&] { DataLink::readFile(path); });
        // Every message starts with the path of the file, and the case's fault text must appear
        // somewhere after it.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Soubor datového propojení „%1“").arg(path)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.fault))) << message.toStdString();
    }
}

TEST_F(DataLinkFile, MissingOrUnreadableFileIsReportedAsSuch)
{
    const QString missing = QDir(folder()).filePath(QStringLiteral("chybi/Ledan2008.UDL"));
    // A path that does not exist and a folder bearing the file's name give two different messages.
    EXPECT_EQ(errorOf([&] { DataLink::readFile(missing); }),
              QStringLiteral("Soubor datového propojení „%1“ nebyl nalezen.").arg(missing));

    // A folder of that name exists but cannot be read as a file.
    const QString folderNamedLikeTheFile = QDir(folder()).filePath(QStringLiteral("Ledan2008.UDL"));
    ASSERT_TRUE(QDir().mkpath(folderNamedLikeTheFile));
    EXPECT_EQ(errorOf([&] { DataLink::readFile(folderNamedLikeTheFile); }),
              QStringLiteral("Soubor datového propojení „%1“ není obyčejný soubor.").arg(folderNamedLikeTheFile));
}

TEST_F(DataLinkFile, OnlyASmallRegularFileIsRead)
{
    // A device never ends: reading it whole once ended the program.
    EXPECT_EQ(errorOf([] { DataLink::readFile(QStringLiteral("/dev/zero")); }),
              QStringLiteral("Soubor datového propojení „/dev/zero“ není obyčejný soubor."));

    // Comment lines fill the file up to the limit exactly; one byte more is refused.
    const QByteArray head = QByteArrayLiteral("[oledb]\n");
    const QByteArray tail = QByteArrayLiteral("\nProvider=SQLite;Data Source=a.db\n");
    // The expected message below sets MaxFileSize at 65536. With an 8-byte head and a 34-byte
    // tail, the comment line is 65536 − 42 = 65494 bytes, and its first byte ';' makes it a
    // comment line.
    QByteArray comment(DataLink::MaxFileSize - head.size() - tail.size(), 'x');
    comment[0] = ';';
    const QByteArray largest = head + comment + tail;
    ASSERT_EQ(largest.size(), DataLink::MaxFileSize);
    EXPECT_EQ(DataLink::readFile(write(QStringLiteral("largest.udl"), largest)).engine, Engine::SQLite);

    // The extra 'x' lengthens the comment line by one byte, so only the size differs from the
    // largest accepted file.
    const QString tooLarge = write(QStringLiteral("toolarge.udl"), head + comment + 'x' + tail);
    EXPECT_EQ(errorOf([&] { DataLink::readFile(tooLarge); }),
              QStringLiteral("Soubor datového propojení „%1“ je příliš velký (65537 bajtů, nejvýše 65536).")
                  .arg(tooLarge));
}

TEST_F(DataLinkFile, DamagedTextIsRefusedNotShortened)
{
    const QByteArray whole = oledbFile(QStringLiteral("Provider=SQLite;Data Source=denik.sqlite"));
    const struct {
        const char *title;
        QByteArray bytes;
        const char *fault;
    } cases[] = {
        // Cut inside the last character: read as a shorter text it named "denik.sqlit".
        {"UTF-16LE cut at an odd byte", whole.left(whole.indexOf(QByteArray("e\0", 2), whole.size() - 12) + 1),
         "je poškozený: text v kódování UTF-16 má lichý počet bajtů."},
        {"UTF-16BE cut at an odd byte", QByteArray("\xFE\xFF\0[\0o\0l", 7),
         "je poškozený: text v kódování UTF-16 má lichý počet bajtů."},
        {"UTF-8 that is not", QByteArray("[oledb]\r\nProvider=SQLite;Data Source=d\xE9nik.sqlite\r\n"),
         "je poškozený: obsahuje bajty, které nejsou platným textem v kódování UTF-8."},
        {"UTF-16 with a lone surrogate", whole + QByteArray("\x00\xDC\x0A\x00", 4),
         "je poškozený: obsahuje bajty, které nejsou platným textem v kódování UTF-16."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString path = write(QStringLiteral("Ledan2008.UDL"), c.bytes);
        // The whole message is compared, so the damaged file must be refused rather than read as a
        // shorter text.
        EXPECT_EQ(errorOf([&] { DataLink::readFile(path); }).toStdString(),
                  QStringLiteral("Soubor datového propojení „%1“ %2").arg(path, QString::fromUtf8(c.fault)).toStdString());
    }
}

// Control characters anywhere in a key or value are refused, with the code point named; in a key
// name, the character is shown as <U+0001>. Duplicate keys are found without regard to case, and
// the message quotes the second spelling. A key must be known and used by the provider, the port
// may be given in only one place, and Connect Timeout must be between 1 and 3600.
TEST_F(DataLinkFile, KeysAreCheckedAgainstTheProvider)
{
    const struct {
        const char *title;
        QString initString;
        const char *fault;
    } cases[] = {
        {"NUL inside a value", QStringLiteral("Provider=SQLite;Data Source=tpyo.sqlite%1x").arg(QChar(0)),
         "hodnota položky „Data Source“ obsahuje řídicí znak U+0000."},
        {"NUL ending the line", QStringLiteral("Provider=SQLite;Data Source=a.db%1").arg(QChar(0)),
         "hodnota položky „Data Source“ obsahuje řídicí znak U+0000."},
        {"escape inside a quoted password",
         QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=d;Password=\"a%1b\"").arg(QChar(0x1B)),
         "hodnota položky „Password“ obsahuje řídicí znak U+001B."},
        {"control character in a key", QStringLiteral("Provider=SQLite;Data%1Source=a.db").arg(QChar(1)),
         "název položky „Data<U+0001>Source“ obsahuje řídicí znak U+0001."},
        {"key twice", QStringLiteral("Provider=SQLite;Data Source=a.db;Data Source=b.db"),
         "položka „Data Source“ je uvedena dvakrát."},
        {"key twice in another letter case", QStringLiteral("Provider=SQLite;Data Source=a.db;data source=b.db"),
         "položka „data source“ je uvedena dvakrát."},
        {"provider twice", QStringLiteral("Provider=SQLite;Provider=PostgreSQL;Data Source=a.db"),
         "položka „Provider“ je uvedena dvakrát."},
        {"unknown key", QStringLiteral("Provider=SQLite;Data Source=a.db;Journal=WAL"),
         "neznámá položka „Journal“."},
        {"misspelt key", QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=d;UserID=x"),
         "neznámá položka „UserID“."},
        {"port on SQLite", QStringLiteral("Provider=SQLite;Data Source=a.db;Port=5432"),
         "položku „Port“ poskytovatel „SQLite“ nepoužívá."},
        {"port as a key on SQL Server", QStringLiteral("Provider=SQLNCLI.1;Data Source=db;Initial Catalog=L;Port=1444"),
         "položku „Port“ poskytovatel „SQLNCLI.1“ nepoužívá."},
        {"Windows login on PostgreSQL",
         QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=d;Integrated Security=SSPI"),
         "položku „Integrated Security“ poskytovatel „PostgreSQL“ nepoužívá."},
        {"port in both places", QStringLiteral("Provider=PostgreSQL;Data Source=db:5433;Port=5434;Initial Catalog=d"),
         "port je uveden v položce „Data Source“ i v položce „Port“."},
        {"port key that is no number", QStringLiteral("Provider=PostgreSQL;Data Source=db;Port=x;Initial Catalog=d"),
         "neplatné číslo portu „x“."},
        {"connect timeout of zero",
         QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=d;Connect Timeout=0"),
         "položka „Connect Timeout“ má být počet sekund 1 až 3600, ne „0“."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString path = write(QStringLiteral("Ledan2008.UDL"), oledbFile(c.initString));
        EXPECT_EQ(errorOf([&] { DataLink::readFile(path); }).toStdString(),
                  QStringLiteral("Soubor datového propojení „%1“ je chybný: %2")
                      .arg(path, QString::fromUtf8(c.fault))
                      .toStdString());
    }
}

TEST(InitString, ErrorsWithoutAFileBlameTheConnectionString)
{
    const QString message = errorOf([] {
        // With an empty file name, the message blames the connection string instead of naming a
        // file.
        DataLink::parseInitString(QStringLiteral("Provider=Foo"), QString(), QDir::tempPath());
    });
    EXPECT_EQ(message, QStringLiteral("Připojovací řetězec je chybný: neznámý poskytovatel „Foo“."));
}

TEST(OdbcConnectionString, BuildsFreeTdsOrNamedDriverStrings)
{
    // Without an "ODBC Driver" key, the string uses FreeTDS with TDS_Version=7.4. A bare host gets
    // PORT=1433, a named instance gets no PORT, and "(local)" becomes localhost. A value
    // containing ';' or spaces is put in braces with each '}' doubled, as in a;b}c{ becoming
    // {a;b}}c{}. With the key, the named driver gets "host,port" as it stands and no TDS_Version.
    const struct {
        const char *title;
        const char *initString;
        const char *expected;
    } cases[] = {
        {"SQL login, default port",
         "Provider=SQLNCLI.1;Data Source=db01;Initial Catalog=Ledan2008;User ID=sa;Password=heslo",
         "DRIVER={FreeTDS};SERVER=db01;PORT=1433;DATABASE=Ledan2008;UID=sa;PWD=heslo;TDS_Version=7.4;"},
        {"named instance, Windows login",
         "Provider=SQLNCLI.1;Integrated Security=SSPI;Initial Catalog=Ledan2008;Data Source=SERVER\\SQLEXPRESS",
         "DRIVER={FreeTDS};SERVER=SERVER\\SQLEXPRESS;DATABASE=Ledan2008;Trusted_Connection=yes;TDS_Version=7.4;"},
        {"explicit port, values needing braces",
         "Provider=SQLOLEDB.1;Data Source=db01,14330;Initial Catalog=\"Ledan 2008\";User ID=sa;Password=\"a;b}c{\"",
         "DRIVER={FreeTDS};SERVER=db01;PORT=14330;DATABASE={Ledan 2008};UID=sa;PWD={a;b}}c{};TDS_Version=7.4;"},
        {"this machine",
         "Provider=SQLNCLI.1;Data Source=(local)\\SQLEXPRESS;Initial Catalog=L;Integrated Security=SSPI",
         "DRIVER={FreeTDS};SERVER=localhost\\SQLEXPRESS;DATABASE=L;Trusted_Connection=yes;TDS_Version=7.4;"},
        {"Microsoft's driver named in the file",
         "Provider=MSOLEDBSQL;ODBC Driver=ODBC Driver 18 for SQL Server;Data Source=db01,1444;"
         "Initial Catalog=L;User ID=sa;Password=p",
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=db01,1444;DATABASE=L;UID=sa;PWD=p;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const ConnectionInfo info = DataLink::parseInitString(QString::fromUtf8(c.initString),
                                                              QStringLiteral("x.udl"), QDir::tempPath());
        EXPECT_EQ(info.odbcConnectionString(), QString::fromUtf8(c.expected));
    }
}

TEST(ConnectionResolverPath, AppendsOneSeparatorOnly)
{
    const struct {
        const char *folder;
        const char *expected;
    } cases[] = {
        {"/opt/denik", "/opt/denik/Ledan2008.UDL"},
        {"/opt/denik/", "/opt/denik/Ledan2008.UDL"},
        {"/", "/Ledan2008.UDL"},
        {"C:\\", "C:\\Ledan2008.UDL"},
        {"C:\\WinLedan2008\\", "C:\\WinLedan2008\\Ledan2008.UDL"},
    };
    // A separator is added only when the folder does not already end in '/' or '\'.
    for (const auto &c : cases)
        EXPECT_EQ(ConnectionResolver::dataLinkPath(QString::fromUtf8(c.folder)), QString::fromUtf8(c.expected))
            << c.folder;
}

TEST_F(DataLinkFile, ResolverUsesTheFileBesideTheExecutable)
{
    // The database folder the file names does not exist; the file is used all the same.
    const QString missingDatabase = QDir(folder()).filePath(QStringLiteral("nic/tady/neni/denik.sqlite"));
    const QString path = write(QStringLiteral("bin/Ledan2008.UDL"),
                               oledbFile(QStringLiteral("Provider=SQLite;Data Source=%1").arg(missingDatabase)));
    const QString binFolder = QFileInfo(path).absolutePath();

    // The folder is given with and without a trailing slash, and both must yield the same "FILE
    // NAME=" string and the same result.
    for (const QString &executableFolder : {binFolder, binFolder + QLatin1Char('/')}) {
        SCOPED_TRACE(executableFolder.toStdString());
        const QString connectionString = ConnectionResolver::connectionString(executableFolder);
        EXPECT_EQ(connectionString, QStringLiteral("FILE NAME=") + path);
        const ConnectionInfo info = ConnectionResolver::resolve(connectionString);
        EXPECT_EQ(info.engine, Engine::SQLite);
        EXPECT_EQ(info.dataSource, missingDatabase);
    }
}

TEST_F(DataLinkFile, ResolverFallsBackToTheBuiltInString)
{
    // With no data link beside the executable, the built-in connection string is returned.
    EXPECT_EQ(ConnectionResolver::connectionString(folder()),
              QString::fromLatin1(ConnectionResolver::BuiltInConnectionString));
    // A folder that only carries the name is not the file.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Ledan2008.UDL")));
    EXPECT_EQ(ConnectionResolver::connectionString(folder()),
              QString::fromLatin1(ConnectionResolver::BuiltInConnectionString));

    // The built-in file is a Windows path, which this system does not have.
    EXPECT_EQ(errorOf([] { ConnectionResolver::resolve(QString::fromLatin1(ConnectionResolver::BuiltInConnectionString)); }),
              QStringLiteral("Soubor datového propojení „C:\\WinLedan2008\\ledan2008.udl“ nebyl nalezen."));
}

TEST_F(DataLinkFile, ResolverReadsFileNamesInAnyCaseAndBareInitStrings)
{
    const QString path = write(QStringLiteral("Ledan2008.UDL"),
                               oledbFile(QStringLiteral("Provider=PostgreSQL;Data Source=db01;Initial Catalog=denik")));
    // "File Name=" is also accepted in mixed case.
    EXPECT_EQ(ConnectionResolver::resolve(QStringLiteral("File Name=") + path).database, QStringLiteral("denik"));

    // A string without a File Name key is parsed as an init string directly.
    const ConnectionInfo bare = ConnectionResolver::resolve(
        QStringLiteral("Provider=SQLNCLI.1;Data Source=db01;Initial Catalog=Ledan2008"));
    EXPECT_EQ(bare.engine, Engine::SqlServer);
    EXPECT_EQ(bare.database, QStringLiteral("Ledan2008"));
}
