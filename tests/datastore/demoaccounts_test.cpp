// The demo accounts: each stored as its own salted hash of the default password.
#include "dataset/testdb.h"
#include "datastore/demodata.h"
#include "datastore/password.h"
#include "datastore/schema.h"
#include "datastore/seed.h"

#include <QSet>
#include <gtest/gtest.h>

// Seeds a fresh SQLite database with the schema, base data for 2008 and the demo data, then reads
// the stored passwords of the three demo accounts.
TEST(DemoAccounts, EachHasItsOwnHashOfTheDefaultPassword)
{
    testing_support::TestDatabase db(dataset::Engine::SQLite);
    const auto connection = db.connect();
    datastore::Schema(*connection).create();
    datastore::Seed(*connection).insert(2008);
    datastore::DemoData(*connection).load();

    const QVariantList stored = testing_support::column(
        *connection, QStringLiteral("SELECT heslo FROM PASS WHERE userr IN ('spravce', 'dispecer', 'host')"));
    ASSERT_EQ(stored.size(), 3);
    QSet<QString> distinct;
    for (const QVariant &value : stored) {
        const QString hash = value.toString();
        SCOPED_TRACE(hash.toStdString());
        // Each value must be a hash that accepts the seed's default password and rejects any other
        // word.
        EXPECT_TRUE(datastore::PasswordHash::isHash(hash));
        EXPECT_TRUE(datastore::PasswordHash::verify(hash, QLatin1String(datastore::Seed::DefaultPassword)));
        EXPECT_FALSE(datastore::PasswordHash::verify(hash, QStringLiteral("jiné")));
        // Equal hashes collapse into one set entry, so two accounts sharing a salt push the final
        // count below three.
        distinct.insert(hash);
    }
    EXPECT_EQ(distinct.size(), 3) << "two demo accounts share one salt and hash";
}
