/*
 * Installs Qt's Czech translation into the running application and checks it through Qt's own
 * widgets: the standard dialog buttons and a line edit's built-in context menu. Every installed
 * translator is removed at the end.
 */
#include "widgets/czechtranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Qt's own buttons and menus speak Czech once the translation is installed.
TEST(CzechTranslationTest, QtsOwnDialogButtonsAndTheTextFieldMenuAreCzech)
{
    // A false return stops the test, and the message names the folder searched.
    ASSERT_TRUE(widgets::CzechTranslation::install(*qApp))
        << "Qt's Czech translation is missing in " << widgets::CzechTranslation::folder().toStdString();
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Uložit"));

    QLineEdit edit(QStringLiteral("text"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("&Kopírovat"))) << items.join(QLatin1Char('|')).toStdString();
    // Removing the translators keeps the translation from reaching later tests.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
}

} // namespace
