// A window's focused control shows its frame from the moment the window
// opens, not only after the first Tab.
#include "widgets/focusframes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Two twins side by side; the first one gets the focus the way a window
// gives it when it opens.
template <typename Control>
bool focusedTwinLooksDifferent(bool installed)
{
    if (installed)
        widgets::FocusFrames::install(*qApp);
    QDialog window;
    auto *layout = new QHBoxLayout(&window);
    auto *focused = new Control(&window);
    auto *other = new Control(&window);
    for (Control *c : {focused, other}) {
        c->setText(QStringLiteral("Vstup"));
        c->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(c);
    }
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    focused->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(focused->hasFocus());
    return focused->grab().toImage() != other->grab().toImage();
}

} // namespace

TEST(FocusFrames, FocusedToolButtonAndCheckBoxShowTheirFrameAtOnce)
{
    // Without the filter the style hides the frame until a key moves the
    // focus: what this class is for.
    ASSERT_FALSE(focusedTwinLooksDifferent<QToolButton>(false));
    EXPECT_TRUE(focusedTwinLooksDifferent<QToolButton>(true));
    EXPECT_TRUE(focusedTwinLooksDifferent<QCheckBox>(true));
}
