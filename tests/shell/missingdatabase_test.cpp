// The login with a data-link file that names a database which is not there.
#include "shellfixture.h"

#include <QFileInfo>

namespace shell_testing {
namespace {

TEST_F(ShellTest, MissingDatabaseIsNamedAndNeverCreated)
{
    // Overwrites the data-link file that SetUp wrote, so the login window created below reads a
    // data source with a relative name and no file behind it.
    const QString udl = folder.filePath(u"Ledan2008.UDL"_s);
    QFile file(udl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[oledb]\r\nProvider=SQLite;Data Source=tpyo.sqlite\r\n");
    file.close();
    const QString missing = folder.filePath(u"tpyo.sqlite"_s);

    shell::Vstup1 &w = loginWindow();
    EXPECT_EQ(w.stateText(), u"Nepripojeno "_s);
    ASSERT_EQ(messages.shown.size(), 1);
    // The message is matched by its start only: the missing name is given as a full path inside
    // the temporary folder, next to the data-link path. On a mismatch the streamed text shows what
    // actually arrived.
    EXPECT_TRUE(messages.shown.first().startsWith(
        u"Popis:Databáze „%1“ neexistuje (uvádí ji soubor datového propojení „%2“)."_s.arg(missing, udl)))
        << messages.shown.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Neither building the login window nor a failed login may leave a database file behind, so
    // the file is checked again after the attempt.
    EXPECT_FALSE(logIn(u"Admin"_s, u"1234"_s));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
} // namespace shell_testing
