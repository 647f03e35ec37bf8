/*
 * Small helpers shared by the shell windows: hints, the filter of a user's own row, and the text
 * comparison of access levels.
 */
#include "shellutil.h"

#include "dataset/condition.h"

#include <QAction>
#include <QWidget>

namespace shell {

void setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

void setHint(QAction *action, const QString &hint)
{
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

QString ownUserFilter(const QString &userName)
{
    return QStringLiteral("Userr=") + dataset::Condition::quotedText(userName);
}

bool levelAtMost(const QString &level, const QString &limit)
{
    // The comparison is by text, so "10" sorts before "2"; levels compare as numbers only while
    // each is a single digit.
    return QString::compare(level, limit, Qt::CaseSensitive) <= 0;
}

} // namespace shell
