#include "dataset/dataset.h"
#include "dataset/handlerlist.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <type_traits>

using dataset::HandlerList;

namespace {

using Log = QStringList;
using List = HandlerList<Log &>;

// A rule set can only add to an event: the list cannot be assigned a handler
// or another list, so nothing drops the rules installed before it.
static_assert(!std::is_assignable_v<List &, List::Handler>);
static_assert(!std::is_assignable_v<List &, const List &>);
static_assert(!std::is_assignable_v<dataset::DatasetEvents::Event &, dataset::DatasetEvents::Handler>);

List::Handler say(const char *text)
{
    return [text](Log &log) { log << QString::fromLatin1(text); };
}

TEST(HandlerList, AddingKeepsTheEarlierHandlersAndTheirOrder)
{
    List list;
    list.add(say("shared rule"));
    list.add(say("trip rule"));
    Log log;
    list(log);
    EXPECT_EQ(log, (Log{"shared rule", "trip rule"}));

    // A window adding its own handler later runs after both rules.
    list.add(say("window"));
    log.clear();
    list(log);
    EXPECT_EQ(log, (Log{"shared rule", "trip rule", "window"}));
}

TEST(HandlerList, RemovingTakesOutOnlyThatHandler)
{
    List list;
    list.add(say("a"));
    const List::Id b = list.add(say("b"));
    list.add(say("c"));
    list.remove(b);
    Log log;
    list(log);
    EXPECT_EQ(log, (Log{"a", "c"}));
    list.remove(b); // twice is harmless
    list.remove(12345);
    log.clear();
    list(log);
    EXPECT_EQ(log, (Log{"a", "c"}));
    EXPECT_FALSE(list.empty());
}

TEST(HandlerList, AThrowingHandlerStopsTheRestAndReachesTheCaller)
{
    List list;
    list.add(say("check"));
    list.add([](Log &) { throw dataset::Abort{}; });
    list.add(say("never"));
    Log log;
    EXPECT_THROW(list(log), dataset::Abort);
    EXPECT_EQ(log, (Log{"check"}));
    // The list is usable again after the exception.
    log.clear();
    EXPECT_THROW(list(log), dataset::Abort);
    EXPECT_EQ(log, (Log{"check"}));
}

TEST(HandlerList, ChangesWhileFiringAreSafe)
{
    List list;
    List::Id second = 0;
    list.add([&](Log &log) {
        log << QStringLiteral("first");
        list.remove(second);
        list.add(say("added while firing"));
    });
    second = list.add(say("second"));
    Log log;
    list(log);
    EXPECT_EQ(log, (Log{"first", "added while firing"}));
}

TEST(HandlerList, EmptyUntilAHandlerIsAdded)
{
    List list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.add(nullptr), 0);
    EXPECT_TRUE(list.empty());
    const List::Id id = list.add(say("x"));
    EXPECT_FALSE(list.empty());
    list.remove(id);
    EXPECT_TRUE(list.empty());
    Log log;
    list(log);
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
