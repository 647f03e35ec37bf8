// The settings and organisation windows: rights, closing, the title line.
#include "shellfixture.h"

#include "shell/nastavform.h"
#include "widgets/datacheckbox.h"
#include "widgets/datalineedit.h"
#include "widgets/typedinput.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace shell_testing {
namespace {

using shell::HlavniForm;
using shell::NastavForm;
using shell::PodnikForm;

// The refusal text expected for every write attempt at a level that has no write rights.
const QString Refused = u"Nemáte oprávnění zápisu !!!"_s;

class SettingsTest : public ShellTest {
protected:
    // Each level gets its own account name, so loops that log in at several levels never add a
    // duplicate name. Every account uses password p and centre 21.
    HlavniForm &mainAtLevel(int level)
    {
        const QString name = u"uživatel%1"_s.arg(level);
        addAccount(name, hashOf(u"p"_s), level, u"21"_s);
        return mainAs(name, u"p"_s);
    }

    // Opens the settings window from the menu and waits for it.
    static NastavForm *openSettings(HlavniForm &main)
    {
        // The menu text includes its leading spaces and the ampersand, and the lookup must match
        // it exactly.
        main.menuAction(u"  Základní nastavení &programu"_s)->trigger();
        auto *form = qobject_cast<NastavForm *>(main.openWindow());
        if (form) {
            // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void
            // function. A null form is returned to the caller for its own check.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }

    // Focuses the editor, selects its text and types over it.
    static void typeInto(QLineEdit *editor, const QString &text)
    {
        editor->setFocus();
        // Selecting all first makes the typed characters replace the old value instead of being
        // added to it.
        editor->selectAll();
        // Each character is sent as a key event with Key_unknown and the character as its text.
        // The input checks see each keystroke as they would during typing, which setText would
        // bypass.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(SettingsTest, SettingsRefuseLevelsThreeAndFourAtTheFirstKeystroke)
{
    // Both read-only levels go through the same steps. The login is reset on each pass, so the
    // next level logs in anew.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        login.reset();
        HlavniForm &main = mainAtLevel(level);
        main.menuAction(u"  Základní nastavení &programu"_s)->trigger();
        auto *form = qobject_cast<NastavForm *>(main.openWindow());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), u"Základní nastavení programu"_s);
        EXPECT_EQ(form->Rok->text(), u"2008"_s); // the values are shown
        messages.shown.clear();
        // A single keystroke is enough to be refused, and the year keeps its shown value.
        typeInto(form->Rok, u"2"_s);
        EXPECT_EQ(messages.shown, QStringList{Refused});
        EXPECT_EQ(form->Rok->text(), u"2008"_s);
        messages.shown.clear();
        // The check box is refused too, and the close below must store neither change.
        form->xInternet->click();
        EXPECT_EQ(messages.shown, QStringList{Refused});
        form->CloseButton->click();
        EXPECT_EQ(scalar(u"SELECT Rok FROM Nastav"_s).toString(), u"2008"_s);
        EXPECT_FALSE(scalar(u"SELECT xInternet FROM Nastav"_s).toBool());
        main.close();
    }
}

TEST_F(SettingsTest, SettingsWrittenByAManagerAreStoredOnClosing)
{
    HlavniForm &main = mainAtLevel(2);
    NastavForm *form = openSettings(main);
    ASSERT_NE(form, nullptr);
    // The company name cannot be edited in this window, even at level 2.
    EXPECT_TRUE(form->CompanyName->isReadOnly());
    typeInto(form->Rok, u"2009"_s);
    typeInto(form->PocDS, u"7:00"_s);
    form->xInternet->setFocus(); // as a click with the mouse does
    form->xInternet->click();
    form->CloseButton->click();
    // An empty list means closing produced no refusal and no error. If it is not empty, the joined
    // text shows what came.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u" | "_s).toStdString();
    EXPECT_EQ(scalar(u"SELECT Rok FROM Nastav"_s).toString(), u"2009"_s);
    EXPECT_EQ(storedTime(scalar(u"SELECT PocDS FROM Nastav"_s)).time(), QTime(7, 0));
    EXPECT_TRUE(scalar(u"SELECT xInternet FROM Nastav"_s).toBool());
    // The readers see the stored values: the duty day ends a minute earlier.
    EXPECT_EQ(main.dataModule()->NastavTable->fieldByName(u"KonDS"_s).asDateTime().time(), QTime(6, 59));
}

TEST_F(SettingsTest, TheYearAndTheIcoTakeDigitsOnlyAndAnImpossibleStartTimeIsRefusedInCzech)
{
    HlavniForm &main = mainAtLevel(1);
    NastavForm *settings = openSettings(main);
    ASSERT_NE(settings, nullptr);
    const QVariant startBefore = scalar(u"SELECT PocDS FROM Nastav"_s);
    const QString year = settings->Rok->text();
    // Letters are dropped as they are typed, so the year keeps its earlier text.
    typeInto(settings->Rok, u"abcd"_s);
    EXPECT_EQ(settings->Rok->text(), year) << "letters never reach the year";
    // In 20x09 the x is dropped and 2009 remains, which the stored year below confirms.
    typeInto(settings->Rok, u"20x09"_s);
    // 25:99 is no time of day, so the close below is refused and the window stays open.
    typeInto(settings->PocDS, u"25:99"_s);
    settings->CloseButton->click();
    EXPECT_TRUE(settings->isVisible()) << "the window stays with the refused time";
    // The refusal text is kept on the field as a property and names the refused value.
    EXPECT_TRUE(settings->PocDS->property(widgets::TypedInput::RefusalProperty).toString().contains(u"25:99"_s));
    EXPECT_EQ(settings->PocDS->text(), u"25:99"_s) << "what was typed is kept";
    // 745 typed without a separator is taken as 7:45, as the stored start confirms.
    typeInto(settings->PocDS, u"745"_s);
    settings->CloseButton->click();
    EXPECT_EQ(scalar(u"SELECT Rok FROM Nastav"_s).toString(), u"2009"_s);
    EXPECT_EQ(storedTime(scalar(u"SELECT PocDS FROM Nastav"_s)).time(), QTime(7, 45));
    // The start time really changed from the value it had before the window opened.
    EXPECT_NE(startBefore, scalar(u"SELECT PocDS FROM Nastav"_s));

    main.menuAction(u"  Podnik - registrace"_s)->trigger();
    auto *organisation = qobject_cast<PodnikForm *>(main.openWindow());
    ASSERT_NE(organisation, nullptr);
    // Only digits are kept: the letter O and the a are dropped, so 0O064a581 becomes 0064581.
    typeInto(organisation->IC, u"0O064a581"_s);
    EXPECT_EQ(organisation->IC->text(), u"0064581"_s);
}

TEST_F(SettingsTest, EnterMovesFromTheYearToTheStartTimeAndThereClosesTheSettings)
{
    HlavniForm &main = mainAtLevel(2);
    NastavForm *form = openSettings(main);
    ASSERT_NE(form, nullptr);
    typeInto(form->Rok, u"2010"_s);
    // Return in the year field moves focus to the start time; it does not close the window.
    QTest::keyClick(form->Rok, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->PocDS);
    // 6.30, with a dot as separator, is stored as 6:30.
    typeInto(form->PocDS, u"6.30"_s);
    QTest::keyClick(form->PocDS, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(main.openWindow(), nullptr) << "Enter in the last field pressed the close button";
    EXPECT_EQ(scalar(u"SELECT Rok FROM Nastav"_s).toString(), u"2010"_s);
    EXPECT_EQ(storedTime(scalar(u"SELECT PocDS FROM Nastav"_s)).time(), QTime(6, 30));
}

TEST_F(SettingsTest, OrganisationWindowRightsAndTheTitleLine)
{
    const struct {
        int level;
        bool writes;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        login.reset();
        // The name is reset on each pass, so every level starts from the same title and a write
        // made at an earlier level does not carry over.
        setup->exec(u"UPDATE Podnik SET Podnik = ?"_s, {u"SÚS Kraje"_s});
        HlavniForm &main = mainAtLevel(c.level);
        // After login the title line joins the organisation with DS-21, which comes from the
        // account's centre 21.
        EXPECT_EQ(main.titleLine(), u"SÚS Kraje - DS-21"_s);
        // Opened by the tool button and by both menu items.
        for (QAction *opener : {main.toolButton(u"Údaje vlastní firmy"_s)->defaultAction(),
                                main.menuAction(u"  Podnik - registrace"_s), main.menuAction(u"Registrační údaje"_s)}) {
            opener->trigger();
            auto *form = qobject_cast<PodnikForm *>(main.openWindow());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), u"Vlastní údaje firmy"_s);
            messages.shown.clear();
            // The typed name contains an apostrophe, and it must be stored unchanged.
            typeInto(form->Podnik, u"Firma O'Neill"_s);
            form->CloseButton->click();
            if (c.writes)
                EXPECT_TRUE(messages.shown.isEmpty());
            else // the first keystroke is refused, and so is every next one
                EXPECT_EQ(messages.shown, QStringList(messages.shown.size(), Refused));
            // Together with the check above, this requires a refused level to see at least one
            // box, and a writing level to see none.
            EXPECT_EQ(messages.shown.isEmpty(), c.writes);
            const QString stored = c.writes ? u"Firma O'Neill"_s : u"SÚS Kraje"_s;
            EXPECT_EQ(scalar(u"SELECT Podnik FROM Podnik"_s).toString(), stored);
            // The title line is the organisation alone after the window closes.
            EXPECT_EQ(main.titleLine(), stored);
        }
        main.close();
    }
}

TEST_F(SettingsTest, EscapeClosesTheOrganisationWindowWithoutSaving)
{
    HlavniForm &main = mainAtLevel(1);
    const QString name = scalar(u"SELECT Podnik FROM Podnik"_s).toString();
    const QString before = scalar(u"SELECT DIC FROM Podnik"_s).toString();
    main.run(shell::Command::Organisation);
    auto *form = qobject_cast<PodnikForm *>(main.openWindow());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    typeInto(form->Podnik, u"Přepsáno omylem"_s);
    QTest::keyClick(form->Podnik, Qt::Key_Enter); // the first field is left: the row is in edit
    typeInto(form->DIC, u"CZ00000000"_s);
    // Escape cancels the pending row edit as well as closing, so neither the name nor the DIC is
    // stored.
    QTest::keyClick(form->DIC, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(main.openWindow(), nullptr) << "Escape closes the window";
    EXPECT_EQ(scalar(u"SELECT Podnik FROM Podnik"_s).toString().toStdString(), name.toStdString());
    EXPECT_EQ(scalar(u"SELECT DIC FROM Podnik"_s).toString().toStdString(), before.toStdString());
    // The table has left edit mode, so no later post can write the cancelled values.
    EXPECT_FALSE(main.dataModule()->PodnikTable->isEditing());

    // Reopened, the window shows what is stored and the close button saves.
    main.run(shell::Command::Organisation);
    form = qobject_cast<PodnikForm *>(main.openWindow());
    ASSERT_NE(form, nullptr);
    // The reopened window shows the unchanged name.
    EXPECT_EQ(form->Podnik->text().toStdString(), name.toStdString());
    main.close();
}

TEST_F(SettingsTest, EnterAndCtrlBMoveThroughTheOrganisationFields)
{
    HlavniForm &main = mainAtLevel(1);
    main.run(shell::Command::Organisation);
    auto *form = qobject_cast<PodnikForm *>(main.openWindow());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->IC->setFocus();
    // Return moves focus forward from IC to DIC, and Ctrl+B moves it back to IC.
    QTest::keyClick(form->IC, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->DIC);
    QTest::keyClick(form->DIC, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->IC);
    form->close();
}

} // namespace
} // namespace shell_testing
