/*
 * Runs the login operation against a real database on SQLite and PostgreSQL. SetUp adds three
 * accounts beside the seed's: a hashed one with a quote in its name, one with no level and no
 * JenDS value, and one with a plain-text password. The tests check the session values and the
 * stamping of PASS and UzivatelLog on success, and that refusals write nothing. They also check
 * the season year read from Nastav, the defaults for missing values, and the replacement of a
 * plain password by its hash.
 */
#include "schema_fixture.h"
#include "dataset/fixtures.h"
#include "scriptedoperator.h"

#include "datastore/login.h"
#include "datastore/password.h"

#include <QSqlQuery>

using datastore::Login;
using datastore::PasswordHash;
using schema_testing::SchemaTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The login operation against a real database, without any window.
class LoginTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        // Stops when the base fixture has skipped the test.
        if (IsSkipped())
            return;
        // The seed's Admin (1234) is in the table already.
        account(u"O'Brien"_s, PasswordHash::hash(u"tajné heslo"_s), 3, u"11"_s, false);
        account(u"bez úrovně"_s, PasswordHash::hash(u"x"_s), QVariant(), u"21"_s, QVariant());
        plainId = account(u"stary"_s, u"heslo1"_s, 2, u"12"_s, true);
    }

    // Inserts one PASS row and returns the fixture insert's result, which plainId keeps for the
    // plain-password account.
    QVariant account(const QString &name, const QString &stored, const QVariant &kod, const QString &ds,
                     const QVariant &jenDS)
    {
        return insert(u"PASS"_s, {u"userr"_s, u"heslo"_s, u"kod"_s, u"DS"_s, u"JenDS"_s},
                      {name, stored, kod, ds, jenDS});
    }

    // Reads an account ID by name through a bound parameter; an unknown name gives a null
    // QVariant.
    QVariant idOf(const QString &name)
    {
        QSqlQuery query = connection().exec(u"SELECT ID FROM PASS WHERE userr = ?"_s, {name});
        return query.next() ? query.value(0) : QVariant();
    }

    testing_support::ScriptedOperator op;
    // Every attempt runs as PC user novak at a fixed moment, so the stamps compare exactly.
    const Login::Workstation here{u"novak"_s, schema_testing::at(2008, 12, 24, 6, 30)};
    QVariant plainId;
};

TEST_P(LoginTest, RightPasswordGivesTheSessionAndStampsTheAccount)
{
    Login login(connection(), op);
    const auto session = login.attempt(u"O'Brien"_s, u"tajné heslo"_s, here);
    ASSERT_TRUE(session.has_value());
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_EQ(session->LoginUser, u"O'Brien"_s);
    EXPECT_EQ(session->LoginDS, u"11"_s);
    // The level comes back as text, "3", and JenDS as the stored false.
    EXPECT_EQ(session->LoginKod, u"3"_s);
    EXPECT_FALSE(session->LoginJenDS);

    const QVariant id = idOf(u"O'Brien"_s);
    EXPECT_EQ(value(u"PASS"_s, u"PCName"_s, id).toString(), u"novak"_s);
    // PCName and PCCAS take the workstation's user and moment.
    EXPECT_EQ(schema_testing::storageText(value(u"PASS"_s, u"PCCAS"_s, id)), u"2008-12-24 06:30:00.000"_s);

    // The log row of this login, its ID in the session.
    QSqlQuery log = connection().exec(u"SELECT ID, Uzivatel, Kod FROM UzivatelLog"_s);
    ASSERT_TRUE(log.next());
    // The session keeps the ID of the log row it wrote.
    EXPECT_EQ(log.value(0).toString(), session->LoginIDLog);
    EXPECT_EQ(log.value(1).toString(), u"O'Brien"_s);
    EXPECT_EQ(log.value(2).toString(), u"3"_s);
    EXPECT_FALSE(log.next());

    // The next login from the same PC user is offered this name.
    EXPECT_EQ(login.lastNameOf(u"novak"_s), u"O'Brien"_s);
    // A name carrying quotes and an OR clause finds nothing, so the lookup treats it as a plain
    // value.
    EXPECT_EQ(login.lastNameOf(u"O'Brien' OR '1'='1"_s), QString());
}

TEST_P(LoginTest, WrongNameOrPasswordIsRefusedAndWritesNothing)
{
    struct Case {
        QString name, password;
    };
    // Names match exactly, so a different case or a trailing space is refused; an empty name or an
    // empty password fails as well.
    const QList<Case> cases{
        {u"O'Brien"_s, u"špatné"_s},
        {u"o'brien"_s, u"tajné heslo"_s}, // names compare exactly
        {u"O'Brien "_s, u"tajné heslo"_s},
        {u"' OR '1'='1"_s, u"' OR '1'='1"_s},
        {u"Admin"_s, QString()},
        {QString(), u"1234"_s},
    };
    Login login(connection(), op);
    for (const Case &c : cases) {
        op.messages.clear();
        EXPECT_FALSE(login.attempt(c.name, c.password, here).has_value()) << c.name.toStdString();
        // Each refusal leaves the WrongLogin text as its only message.
        EXPECT_EQ(op.messages, QStringList{Login::WrongLogin}) << c.name.toStdString();
    }
    // No failed attempt writes a log row or stamps any account.
    EXPECT_EQ(count(u"UzivatelLog"_s), 0);
    QSqlQuery stamped = connection().exec(u"SELECT COUNT(*) FROM PASS WHERE PCName IS NOT NULL"_s);
    ASSERT_TRUE(stamped.next());
    EXPECT_EQ(stamped.value(0).toInt(), 0);
}

TEST_P(LoginTest, TheSeasonIsTheOneTheSettingsKeep)
{
    Login login(connection(), op);
    // The year is read on each call, and a NULL Rok gives an empty string.
    connection().exec(u"UPDATE Nastav SET Rok = ?"_s, {u"2011"_s});
    EXPECT_EQ(login.seasonYear(), u"2011"_s);
    connection().exec(u"UPDATE Nastav SET Rok = NULL"_s);
    EXPECT_EQ(login.seasonYear(), QString());
}

TEST_P(LoginTest, AMissingLevelIsTheLowestAndAMissingOwnCentreBoxIsTicked)
{
    const auto session = Login(connection(), op).attempt(u"bez úrovně"_s, u"x"_s, here);
    ASSERT_TRUE(session.has_value());
    // A null level reads as 4 and a null JenDS as true.
    EXPECT_EQ(session->LoginKod, u"4"_s);
    EXPECT_TRUE(session->LoginJenDS);
}

TEST_P(LoginTest, APlainPasswordOfAnOlderDatabaseIsReplacedByItsHash)
{
    Login login(connection(), op);
    ASSERT_TRUE(login.attempt(u"stary"_s, u"heslo1"_s, here).has_value());
    const QString stored = value(u"PASS"_s, u"heslo"_s, plainId).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify(stored, u"heslo1"_s));
    // And the hash works for the next login.
    EXPECT_TRUE(login.attempt(u"stary"_s, u"heslo1"_s, here).has_value());
    // The stored hash text itself is not accepted as a password.
    EXPECT_FALSE(login.attempt(u"stary"_s, stored, here).has_value());
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
