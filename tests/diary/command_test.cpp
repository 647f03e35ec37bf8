// The diary opened from the main window by its menu item and tool button.
#include "shell/shellfixture.h"

#include "diary/denik2007form.h"
#include "widgets/datalineedit.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

namespace {

using diary::Denik2007Form;
using namespace Qt::Literals::StringLiterals;

// Uses the main-window fixture as it stands, with no setup of its own.
class DiaryCommandTest : public shell_testing::ShellTest {};

TEST_F(DiaryCommandTest, TheMenuItemAndTheToolButtonOpenTheDiaryModallyOverTheMainWindow)
{
    // A user of centre "10" at level 3, whose header fields of the diary are read only.
    addAccount(u"dispečer"_s, hashOf(u"p"_s), 3, u"10"_s);
    shell::HlavniForm &main = mainAs(u"dispečer"_s, u"p"_s);
    // A known geometry so the diary's height can be checked: 768 − 30 = 738.
    main.setGeometry(10, 20, 1024, 768);
    // Pass 0 opens the diary from the menu, pass 1 from the tool button; each pass must give the
    // same window.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        if (way == 0)
            main.menuAction(u"&Deník zimní údržby - vstup"_s)->trigger();
        else
            main.toolButton(u"Deník zimní údržby"_s)->click();
        auto *diary = qobject_cast<Denik2007Form *>(main.openWindow());
        ASSERT_NE(diary, nullptr) << messages.shown.join(u" | "_s).toStdString();
        EXPECT_NE(diary->windowModality(), Qt::NonModal);
        // The diary is 30 pixels lower than the main window it covers.
        EXPECT_EQ(diary->height(), main.height() - 30);
        EXPECT_EQ(diary->tabs().currentIndex(), int(Denik2007Form::Trips));
        EXPECT_TRUE(diary->headerEditor(u"OdHod"_s)->isReadOnly()) << "level 3";
        diary->close();
        // Lets the close be handled, so the main window no longer reports an open window.
        QApplication::processEvents();
        EXPECT_EQ(main.openWindow(), nullptr);
    }
    // Neither way of opening showed the user any message.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u" | "_s).toStdString();
}

} // namespace
