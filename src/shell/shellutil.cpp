#include "shellutil.h"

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

QString quotedLiteral(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString ownUserFilter(const QString &userName)
{
    return QStringLiteral("Userr=") + quotedLiteral(userName);
}

bool levelAtMost(const QString &level, const QString &limit)
{
    return QString::compare(level, limit, Qt::CaseSensitive) <= 0;
}

QString seasonText(const QString &year)
{
    bool ok = false;
    const int first = year.trimmed().toInt(&ok);
    if (!ok || first < 1900 || first > 9998)
        return {};
    return QStringLiteral("%1/%2").arg(first).arg(first + 1);
}

} // namespace shell
