/*
 * Builds one command button per SeasonDeletion group, using the group's caption as the object name
 * so button() finds it with findChild, and runs the chosen group's deletion through runOperation.
 * SeasonDeletion calls back into offerBackup, which writes a DatabaseBackup to a file the operator
 * picks.
 */
#include "mazaniform.h"

#include "backupname.h"
#include "databasebackup.h"
#include "seasondeletion.h"

#include "widgets/messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

MazaniForm::MazaniForm(datastore::SQLDM1 &dm, QWidget *parent)
    : MaintenanceWindow(dm, QStringLiteral("Mazání dat - Admin"), parent)
{
    auto *layout = new QVBoxLayout(this);
    const QList<SeasonDeletion::Group> &groups = SeasonDeletion::groups();
    for (const SeasonDeletion::Group &group : groups) {
        QPushButton *button = commandButton(group.caption, group.caption);
        // The caption is copied so the lambda keeps its own string.
        const QString caption = group.caption;
        connect(button, &QPushButton::clicked, this, [this, caption] { deleteGroup(caption); });
        layout->addWidget(button);
        // The first group's button gets red text.
        if (&group == &groups.first()) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, Qt::red);
            button->setPalette(palette);
        }
        // A disabled "Lidi DBF" button follows the "Log uživatelů" group; it is not a command
        // button, so runOperation never enables it.
        if (group.caption == QStringLiteral("Log uživatelů")) {
            auto *people = new QPushButton(QStringLiteral("Lidi DBF"), this);
            people->setObjectName(QStringLiteral("Lidi DBF"));
            people->setEnabled(false);
            layout->addWidget(people);
        }
    }
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    layout->addWidget(progressArea());
    upperLabel()->hide();
}

QPushButton *MazaniForm::button(const QString &caption) const
{
    return findChild<QPushButton *>(caption);
}

bool MazaniForm::offerBackup()
{
    const QString path = widgets::Messages::current().saveFileName(
        QStringLiteral("Archivovat do souboru ?"), BackupName::proposed(dm_.clock().now()),
        QLatin1String(BackupName::Extension));
    // An empty path means the operator made no choice, so no backup is made and false is returned.
    if (path.isEmpty())
        return false;
    DatabaseBackup(dm_.connection(), dm_.op(), progress()).run(path);
    return true;
}

void MazaniForm::deleteGroup(const QString &caption)
{
    runOperation([&] {
        // The lower label changes only when the deletion's run returns true.
        if (SeasonDeletion(dm_, dm_.op(), [this] { return offerBackup(); }).run(caption))
            lowerLabel()->setText(QStringLiteral("Smazáno: %1").arg(caption));
    });
}

} // namespace maintenance
