// The operator of the record rules at a screen: the question window, the
// boxes through the installed messages, the busy cursor.
#include "shellfixture.h"

#include "shell/dotazform.h"
#include "shell/guioperator.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace shell_testing {
namespace {

using datastore::ShiftQuestion;
using shell::DotazForm;

// Builds the question the tests pass in. The caption follows the picture, but the text is the same
// for both pictures, so only the picture and the colour differ between cases.
ShiftQuestion question(ShiftQuestion::Picture picture, bool red)
{
    ShiftQuestion q;
    q.caption = picture == ShiftQuestion::Picture::Creation ? u"Pořízení nového záznamu"_s : u"Zrušit záznam"_s;
    q.text = u"Smazat záznam číslo 5 / 21 ?"_s;
    q.picture = picture;
    q.red = red;
    return q;
}

TEST(DotazFormTest, ColourPictureCaptionAndFocus)
{
    // Two cases cover both pictures and both colours: a red deletion question and a sky-blue
    // creation question.
    const struct {
        ShiftQuestion::Picture picture;
        bool red;
    } cases[] = {{ShiftQuestion::Picture::Deletion, true}, {ShiftQuestion::Picture::Creation, false}};
    for (const auto &c : cases) {
        DotazForm form(question(c.picture, c.red));
        form.show();
        // Waiting until the window is exposed lets the focus check below see where the form put
        // the focus once it was shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const bool deletion = c.picture == ShiftQuestion::Picture::Deletion;
        EXPECT_EQ(form.windowTitle(), deletion ? u"Zrušit záznam"_s : u"Pořízení nového záznamu"_s);
        EXPECT_EQ(form.Label1->text(), u"Smazat záznam číslo 5 / 21 ?"_s);
        EXPECT_TRUE(form.Label1->font().bold());
        EXPECT_EQ(form.background(), c.red ? DotazForm::Red : DotazForm::SkyBlue);
        EXPECT_EQ(!form.Image1->isHidden(), deletion);
        EXPECT_EQ(!form.Image2->isHidden(), !deletion);
        EXPECT_EQ(form.BitBtn1->text(), u"&Ano"_s);
        EXPECT_EQ(form.BitBtn2->text(), u"&Ne"_s);
        // Focus starts on the Ne button, not on Ano.
        EXPECT_EQ(form.focusWidget(), form.BitBtn2);
        form.close();
    }
}

TEST(DotazFormTest, AnswersAnoNeAndClosingByTheFrame)
{
    const struct {
        int button; // 1 Ano, 2 Ne, 0 the frame
        bool expected;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto &c : cases) {
        bool answer = !c.expected;
        // The zero-delay timer fires only once shiftQuestion is running its modal loop, so the
        // lambda finds the form as the active modal widget and answers it. Case 0 closes the form
        // by its frame, and that must count as a no.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<DotazForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (c.button == 1)
                form->BitBtn1->click();
            else if (c.button == 2)
                form->BitBtn2->click();
            else
                form->close();
        });
        answer = shell::GuiOperator().shiftQuestion(question(ShiftQuestion::Picture::Creation, false));
        EXPECT_EQ(answer, c.expected) << c.button;
    }
}

TEST(GuiOperatorTest, MessagesQuestionsAndTheBusyCursor)
{
    ScriptedMessages messages;
    widgets::Messages::install(&messages);
    shell::GuiOperator op;
    op.message(u"Hotovo !"_s);
    // The scripted answers are used in order. A third question would get false, because the list
    // would be empty by then.
    messages.answers = {true, false};
    EXPECT_TRUE(op.question(u"Pokračovat ?"_s));
    EXPECT_FALSE(op.question(u"Znovu ?"_s));
    // Information boxes are recorded bare and questions with a prefix. This shows that message
    // went to information and that each question went to question.
    EXPECT_EQ(messages.shown, (QStringList{u"Hotovo !"_s, u"question: Pokračovat ?"_s, u"question: Znovu ?"_s}));
    widgets::Messages::install(nullptr);

    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        // Two nested scopes show the wait cursor while both are alive. Once both are destroyed no
        // override cursor is left.
        datastore::BusyScope outer(op);
        datastore::BusyScope inner(op);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    op.setBusy(false); // an unmatched end changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace shell_testing
