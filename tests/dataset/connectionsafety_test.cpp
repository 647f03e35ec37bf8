// What a connection refuses and how long it waits: no database created by
// mistake, no double-quoted name read as text, no statement waiting forever
// for a server that stopped answering.

#include "dataset/connection.h"
#include "dataset/datalink.h"
#include "dataset/error.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using dataset::Connection;
using dataset::ConnectionInfo;
using dataset::Engine;

namespace {

// Runs the action and returns the message of the dataset::Error it throws, or the marker "(no
// error)" when it returns normally, so a comparison against the expected message fails with
// readable output. Exceptions of any other type are not caught and leave the call.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const dataset::Error &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// Writes a minimal data link in UTF-8 with CRLF line ends: the [oledb] header followed by the
// given init string on one line. A failed open is only recorded as a non-fatal expectation, and
// the path is returned either way.
QString writeDataLink(const QTemporaryDir &dir, const QString &initString)
{
    const QString path = dir.filePath(QStringLiteral("Ledan2008.UDL"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[oledb]\r\n" + initString.toUtf8() + "\r\n");
    return path;
}

// A TCP relay in front of the test server that can stop relaying at any
// moment, as a server does whose process is stopped while its kernel still
// accepts connections and acknowledges data.
class TcpProxy {
public:
    // The listener is bound to the loopback address with port 0 because `local` is
    // zero-initialized, so the kernel picks a free port, which getsockname then reads back into
    // `port_`. valid_ ends false if the host is not a dotted IPv4 literal or any socket call
    // fails; the relay thread is started in both cases.
    TcpProxy(const QString &host, int port)
    {
        target_.sin_family = AF_INET;
        target_.sin_port = htons(quint16(port));
        // inet_pton returns 1 only for a well-formed IPv4 address, so a host name such as
        // "localhost" leaves the proxy invalid and the fixture stops at its assertion.
        valid_ = inet_pton(AF_INET, host.toLatin1().constData(), &target_.sin_addr) == 1;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        valid_ = valid_ && ::bind(listener_, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0
            && ::listen(listener_, 16) == 0
            && ::getsockname(listener_, reinterpret_cast<sockaddr *>(&local), &length) == 0;
        port_ = ntohs(local.sin_port);
        // The thread is started last, after every field that run() reads has been set.
        thread_ = std::thread([this] { run(); });
    }

    // The thread is joined before the listener is closed, because run() polls `listener_` until it
    // sees `stopping_`.
    ~TcpProxy()
    {
        stop();
        ::close(listener_);
    }

    bool valid() const { return valid_; }
    int port() const { return port_; }
    // From now on nothing passes either way; new connections are accepted
    // and never answered.
    void blackhole() { blackhole_ = true; }

    // Closes every relayed connection, which ends whatever waits on them.
    void stop()
    {
        // run() checks the flag once per loop pass, and its poll waits at most 50 ms, so the join
        // returns within about that time plus one relay step.
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    // Only this thread touches `pairs_` and the held sockets, so the two atomic flags are the only
    // state shared with the test thread. The poll set is rebuilt on every pass with the listener
    // at index 0. While blackholed, the relayed sockets are left out of it, so their data stays
    // unread in the kernel and nothing is forwarded or closed.
    void run()
    {
        // Clients accepted while blackholed: they stay open and are never read, so the peer sees a
        // connection that is up but silent. They are closed only when the loop ends.
        std::vector<int> held;
        while (!stopping_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            if (!blackhole_)
                for (const auto &[a, b] : pairs_)
                    fds.insert(fds.end(), {{a, POLLIN, 0}, {b, POLLIN, 0}});
            // A timeout (0) or an error such as an interrupted call (-1) just starts the next
            // pass, which is where `stopping_` is checked again.
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
                accept(held);
            // Hang-up and error events are also passed to relay(), where the read returns 0 or -1
            // and the pair is closed. If a pair was already erased earlier in this pass, the
            // lookup for its other descriptor finds nothing and does nothing.
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                    relay(fds[i].fd);
        }
        // Closing both ends here is what ends any wait on the relayed connections once stop() is
        // called.
        for (const auto &[a, b] : pairs_) {
            ::close(a);
            ::close(b);
        }
        for (int fd : held)
            ::close(fd);
    }

    // A failed accept is ignored. While blackholed, the client is kept without any upstream
    // connection. Otherwise each client gets its own upstream socket, connected with a blocking
    // call; if that fails, both are closed, so the client sees its connection end at once.
    void accept(std::vector<int> &held)
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        if (blackhole_) {
            held.push_back(client);
            return;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(server, reinterpret_cast<const sockaddr *>(&target_), sizeof target_) != 0) {
            ::close(server);
            ::close(client);
            return;
        }
        pairs_.emplace_back(client, server);
    }

    // Finds the pair that owns `from` and forwards one read of up to 16 KiB to the other end. End
    // of stream, a read error, or a write that sends fewer bytes than were read ends the whole
    // pair. For example, when the client closes, read returns 0 and the upstream socket is closed
    // too, so the server sees the disconnect.
    void relay(int from)
    {
        for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
            if (it->first != from && it->second != from)
                continue;
            const int to = it->first == from ? it->second : it->first;
            char buffer[16384];
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            if (n > 0 && ::write(to, buffer, std::size_t(n)) == n)
                return;
            ::close(it->first);
            ::close(it->second);
            // erase invalidates the iterator, which is why the function returns right after it.
            pairs_.erase(it);
            return;
        }
    }

    sockaddr_in target_{};
    int listener_ = -1;
    int port_ = 0;
    bool valid_ = false;
    // Set from the test thread and read by run() on every pass, hence atomic.
    std::atomic<bool> blackhole_{false};
    std::atomic<bool> stopping_{false};
    // Each entry is (client socket, upstream socket).
    std::vector<std::pair<int, int>> pairs_;
    std::thread thread_;
};

// Runs the body on a thread of its own (a connection lives on the thread
// that made it) and gives it at most a minute: past that the proxy is
// stopped, which ends the wait, and the test fails instead of hanging.
QString runBounded(TcpProxy &proxy, const std::function<QString()> &body)
{
    std::promise<QString> outcome;
    std::future<QString> result = outcome.get_future();
    std::thread worker([&] {
        try {
            outcome.set_value(body());
        } catch (const dataset::Error &e) {
            outcome.set_value(e.message());
        }
    });
    // If the body has not finished within a minute, stopping the proxy closes every relayed and
    // held socket, so the blocked call inside the body returns and the worker can be joined. Any
    // value the worker sets afterwards is ignored.
    const bool returned = result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!returned)
        proxy.stop();
    worker.join();
    return returned ? result.get() : QStringLiteral("(still waiting after a minute)");
}

class PostgresThroughProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<testing_support::TestDatabase>(Engine::PostgreSQL);
        // Skips the test when no PostgreSQL test server is available.
        DENIK_SKIP_UNLESS_AVAILABLE(*db_);
        proxy_ = std::make_unique<TcpProxy>(db_->info().dataSource, db_->info().port);
        // The proxy connects to the server's IPv4 address, so the data source must be a dotted
        // IPv4 literal.
        ASSERT_TRUE(proxy_->valid()) << "the test server is not on an IPv4 address";
        info_ = db_->info();
        // The connection goes to the proxy on loopback, and the 2-second response timeout is the
        // figure the expected message quotes ("po 2 s").
        info_.dataSource = QStringLiteral("127.0.0.1");
        info_.port = proxy_->port();
        info_.responseTimeout = 2;
    }

    std::unique_ptr<testing_support::TestDatabase> db_;
    std::unique_ptr<TcpProxy> proxy_;
    ConnectionInfo info_;
};

} // namespace

TEST_F(PostgresThroughProxy, AServerThatStopsAnsweringEndsTheStatementWithACzechMessage)
{
    const QString outcome = runBounded(*proxy_, [this] {
        Connection connection(info_);
        connection.open();
        // The expected text assumes that the test server's statement_timeout reads as "5min".
        const QString limit = testing_support::scalar(connection, QStringLiteral("SHOW statement_timeout")).toString();
        proxy_->blackhole();
        return limit + QStringLiteral(" | ") + errorOf([&] { connection.exec(QStringLiteral("SELECT 1")); });
    });
    // The server's own limit is read while it answers; the next statement gets no answer.
    const QString expected = QStringLiteral("5min | Server 127.0.0.1:%1 (PostgreSQL) neodpovídá: příkaz byl po 2 s bez "
                                            "odpovědi přerušen a spojení ukončeno.")
                                 .arg(proxy_->port());
    // Only the start of the message is compared, so further text after it is allowed. The port in
    // it is the proxy's, because that is where the connection was made.
    EXPECT_TRUE(outcome.startsWith(expected)) << outcome.toStdString();
}

TEST_F(PostgresThroughProxy, ABusyServerThatStillAnswersIsNotBrokenOff)
{
    // The statement takes longer than the limit; the server answers the probe meanwhile.
    const QString outcome = runBounded(*proxy_, [this] {
        Connection connection(info_);
        connection.open();
        // pg_sleep(3.5) runs longer than the 2-second response timeout. The next statement on the
        // same connection must still succeed, which shows the connection was kept open.
        connection.exec(QStringLiteral("SELECT pg_sleep(3.5)"));
        return testing_support::scalar(connection, QStringLiteral("SELECT 'hotovo'")).toString();
    });
    EXPECT_EQ(outcome, QStringLiteral("hotovo"));
}

// In stock SQLite, a double-quoted name that matches no column can be read as a text literal. Here
// every such statement must instead fail with "no such column".
TEST(SqliteSafety, DoubleQuotedNamesAreNeverText)
{
    testing_support::TestDatabase db(Engine::SQLite);
    const auto connection = db.connect();
    connection->exec(QStringLiteral("CREATE TABLE t (\"Foo\" INTEGER)"));
    connection->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(testing_support::scalar(*connection, QStringLiteral("SELECT \"Foo\" FROM t")).toInt(), 1);

    // The unknown names sit in the select list, in WHERE clauses of a query and of an update, and
    // in an index definition. Each statement would run without error if the name were taken as
    // text.
    const char *misspelt[] = {
        "SELECT \"NoSuchColumn\" FROM t",
        "SELECT COUNT(*) FROM t WHERE \"Fooo\" <> 1",
        "UPDATE t SET \"Foo\" = 2 WHERE \"Fooo\" = 1",
        "CREATE INDEX t_bar ON t (\"Bar\")",
    };
    for (const char *sql : misspelt) {
        SCOPED_TRACE(sql);
        const QString message = errorOf([&] { connection->exec(QString::fromLatin1(sql)); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Databáze (SQLite) odmítla příkaz: no such column:")))
            << message.toStdString();
    }
    // The row still holds 1, so the UPDATE with the misspelt condition changed nothing.
    EXPECT_EQ(testing_support::scalar(*connection, QStringLiteral("SELECT \"Foo\" FROM t")).toInt(), 1);
}

TEST(SqliteSafety, OnlyAnExplicitChoiceCreatesTheDatabase)
{
    QTemporaryDir dir;
    // Characters that mean something in a URI belong to the file name.
    const QString missing = dir.filePath(QStringLiteral("tpyo ?#%20 ž.sqlite"));
    // The data source is only the bare file name, so it is resolved against the data link's
    // folder, and the assertion below checks that it comes out as `missing`.
    const QString udl = writeDataLink(dir, QStringLiteral("Provider=SQLite;Data Source=%1").arg(QFileInfo(missing).fileName()));
    ConnectionInfo info = dataset::DataLink::readFile(udl);
    ASSERT_EQ(info.dataSource, missing);

    Connection refused(info);
    // The message names both the database and the data link that points to it.
    EXPECT_EQ(errorOf([&] { refused.open(); }),
              QStringLiteral("Databáze „%1“ neexistuje (uvádí ji soubor datového propojení „%2“). Novou databázi "
                             "vytvoří příkaz denik-admin init.")
                  .arg(missing, udl));
    EXPECT_FALSE(refused.isOpen());
    // Only the data link is in the folder afterwards, so the refused open created no file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ledan2008.UDL")});

    info.createIfMissing = true;
    {
        Connection creating(info);
        creating.open();
        creating.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    }
    EXPECT_TRUE(QFileInfo(missing).isFile());

    // Once it exists, the ordinary connection opens that very file.
    info.createIfMissing = false;
    Connection reopened(info);
    reopened.open();
    // A count of 0, rather than an error, shows that the table created above exists in this very
    // file.
    EXPECT_EQ(testing_support::scalar(reopened, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
}

// Expected per-engine option strings. A "Connect Timeout" in the file replaces the default of 10
// in PostgreSQL's connect_timeout and in SQL Server's login timeout; every other value stays the
// same.
TEST(ConnectOptions, KeepalivesAndTimeoutsPerEngine)
{
    const struct {
        const char *title;
        const char *initString;
        const char *expected;
    } cases[] = {
        {"SQLite", "Provider=SQLite;Data Source=a.db", "QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI"},
        {"PostgreSQL", "Provider=PostgreSQL;Data Source=db;Initial Catalog=d",
         "connect_timeout=10;keepalives=1;keepalives_idle=10;keepalives_interval=5;keepalives_count=3;"
         "tcp_user_timeout=30000"},
        {"PostgreSQL, connect timeout from the file",
         "Provider=PostgreSQL;Data Source=db;Initial Catalog=d;Connect Timeout=4",
         "connect_timeout=4;keepalives=1;keepalives_idle=10;keepalives_interval=5;keepalives_count=3;"
         "tcp_user_timeout=30000"},
        {"SQL Server", "Provider=SQLNCLI.1;Data Source=db;Initial Catalog=L",
         "SQL_ATTR_LOGIN_TIMEOUT=10;SQL_ATTR_CONNECTION_TIMEOUT=30"},
        {"SQL Server, connect timeout from the file", "Provider=SQLNCLI.1;Data Source=db;Initial Catalog=L;Connect Timeout=20",
         "SQL_ATTR_LOGIN_TIMEOUT=20;SQL_ATTR_CONNECTION_TIMEOUT=30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The temporary folder is only the base for relative data sources; it is not otherwise
        // checked here.
        const ConnectionInfo info = dataset::DataLink::parseInitString(QString::fromUtf8(c.initString),
                                                                       QStringLiteral("x.udl"), QDir::tempPath());
        EXPECT_EQ(Connection::connectOptions(info), QString::fromUtf8(c.expected));
    }
}
