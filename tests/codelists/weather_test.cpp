// The weather window: six tabs, the report of the active tab by the first
// letter of its caption, the read-only levels.
#include "codelistfixture.h"

#include "codelists/tcispocasiform.h"

#include <QTabWidget>
#include <QToolButton>

namespace codelist_testing {
namespace {

using codelists::TCisPocasiForm;

// Each test opens the weather window through openWeather; TearDown closes and deletes whichever
// window is still alive.
class WeatherTest : public CodeListTest {
protected:
    // weather_ is a QPointer, so a window the test already deleted reads as null here: close is
    // skipped and delete does nothing. The base TearDown runs only after the window is gone.
    void TearDown() override
    {
        if (weather_)
            weather_->close();
        delete weather_;
        CodeListTest::TearDown();
    }

    // module() runs first. A new main widget then replaces any earlier one, and the events queued
    // by show() are processed before the window is handed to the test.
    TCisPocasiForm &openWeather()
    {
        module();
        main_ = std::make_unique<QWidget>();
        main_->setGeometry(20, 30, 1000, 700);
        weather_ = codelists::CodeListOpening::openWeather(*dm, *main_);
        weather_->show();
        QApplication::processEvents();
        return *weather_;
    }

    QPointer<TCisPocasiForm> weather_;
};

TEST_P(WeatherTest, EachTabPrintsItsOwnReport)
{
    TCisPocasiForm &w = openWeather();
    EXPECT_EQ(w.windowTitle(), u"Dispečerská střediska"_s);
    QList<int> printed;
    // Each report number the window runs is appended to printed through this callback.
    w.setReportRun([&printed](int report) { printed << report; });
    const struct {
        const char *tab;
        int report;
    } cases[] = {{"Oblačnost", 43},        {"Druh srážek", 44}, {"Charakter srážek", 45},
                 {"Intenzita srážek", 46}, {"Směr větru", 48},  {"Rychlost větru", 47}};
    ASSERT_EQ(w.tabs().count(), 6);
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(cases[tab].tab);
        EXPECT_EQ(w.tabs().tabText(tab), QString::fromUtf8(cases[tab].tab));
        w.tabs().setCurrentIndex(tab);
        // Cleared per tab, so each click must yield exactly its own number, e.g. {48} for "Směr
        // větru" and not 47.
        printed.clear();
        w.printButton()->click();
        EXPECT_EQ(printed, QList<int>{cases[tab].report});
    }
}

TEST_P(WeatherTest, LevelsThreeAndFourSeeEveryTabReadOnly)
{
    // Level "1" is the control case: only there is readOnly false, so its caption has no R/O
    // suffix and no grid is read-only.
    for (const char *level : {"1", "3", "4"}) {
        SCOPED_TRACE(level);
        login(u"Novák"_s, QString::fromLatin1(level), u"05"_s);
        TCisPocasiForm &w = openWeather();
        const bool readOnly = QByteArray(level) != "1";
        EXPECT_EQ(w.windowTitle(), readOnly ? u"Dispečerská střediska - / oprávnění R/O /"_s
                                            : u"Dispečerská střediska"_s);
        for (int tab = 0; tab < TCisPocasiForm::TabCount; ++tab)
            EXPECT_EQ(w.grid(tab).isReadOnly(), readOnly) << tab;
        // Deleting here nulls weather_, so the next iteration opens a new window and TearDown
        // finds none left.
        weather_->close();
        delete weather_;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WeatherTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
} // namespace codelist_testing
