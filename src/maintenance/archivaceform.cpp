/*
 * Builds the archive window: two panels, each with a path field, an ellipsis button and a command
 * button, above the progress area of MaintenanceWindow. The ellipses fill the fields from file
 * dialogs. The command buttons run DatabaseBackup or DatabaseRestore on the field's text through
 * runOperation. The restore panel is disabled on SQL Server and for any login code other than "1".
 */
#include "archivaceform.h"

#include "backupname.h"
#include "databasebackup.h"
#include "databaserestore.h"

#include "reportpreview/filedialog.h"
#include "widgets/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Creates the field and ellipsis here and hands them back by reference; the action button is
// created by the caller and only placed, so the layout reparents it into the box.
QGroupBox *filePanel(QWidget *parent, const QString &title, QLineEdit *&edit, QToolButton *&ellipsis,
                     QPushButton *action)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    edit = new QLineEdit(box);
    ellipsis = new QToolButton(box);
    ellipsis->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(ellipsis);
    row->addWidget(action);
    return box;
}

} // namespace

ArchivaceForm::ArchivaceForm(datastore::SQLDM1 &dm, QWidget *parent)
    : MaintenanceWindow(dm, QStringLiteral("Archivace a obnova dat"), parent)
{
    QToolButton *archiveEllipsis = nullptr;
    QToolButton *restoreEllipsis = nullptr;
    // Created before the panels so that filePanel can place them.
    QPushButton *archive = commandButton(QStringLiteral("Archivace"), QStringLiteral("Archivace"));
    QPushButton *restore = commandButton(QStringLiteral("Obnova"), QStringLiteral("Obnova"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filePanel(this, QStringLiteral("Archivace dat:"), archiveEdit_, archiveEllipsis, archive));
    QGroupBox *restorePanel = filePanel(this, QStringLiteral("Obnova dat:"), restoreEdit_, restoreEllipsis, restore);
    layout->addWidget(restorePanel);
    layout->addWidget(progressArea());
    // Tab walks each panel from its field to its buttons, then to the next panel.
    const QList<QWidget *> tabOrder{archiveEdit_, archiveEllipsis, archive, restoreEdit_, restoreEllipsis, restore};
    // Links each widget to the next one, including the archive button to the restore field.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The object names let the fields be found with findChild.
    archiveEdit_->setObjectName(QStringLiteral("archiveEdit"));
    restoreEdit_->setObjectName(QStringLiteral("restoreEdit"));
    // The administrator restores, on the engines whose backups this program restores itself.
    restorePanel->setEnabled(dm.connection().engine() != dataset::Engine::SqlServer
                             && dm.session().LoginKod == QLatin1String("1"));
    connect(archiveEllipsis, &QToolButton::clicked, this, [this] { chooseArchiveFile(); });
    connect(restoreEllipsis, &QToolButton::clicked, this, [this] { chooseRestoreFile(); });
    connect(archive, &QPushButton::clicked, this, [this] { ArchivaceClick(); });
    connect(restore, &QPushButton::clicked, this, [this] { ObnovaClick(); });
    resize(560, sizeHint().height());
}

void ArchivaceForm::chooseArchiveFile()
{
    // The proposed name is taken from the data module's clock, and the dialog is given the backup
    // extension.
    const QString path = widgets::Messages::current().saveFileName(
        QStringLiteral("Archivovat do souboru ?"), BackupName::proposed(dm_.clock().now()),
        QLatin1String(BackupName::Extension));
    // A cancelled dialog returns an empty path, which leaves the field unchanged.
    if (!path.isEmpty())
        archiveEdit_->setText(path);
}

void ArchivaceForm::ArchivaceClick()
{
    const QString path = archiveEdit_->text();
    // The lower label names the file only when the operation succeeds; an empty path is refused
    // inside run.
    if (runOperation([&] { DatabaseBackup(dm_.connection(), dm_.op(), progress()).run(path); }))
        lowerLabel()->setText(QStringLiteral("Záloha uložena do souboru %1").arg(path));
}

void ArchivaceForm::chooseRestoreFile()
{
    const QString path = reportpreview::FileDialog::openFileName(this, QStringLiteral("Obnovit ze souboru ?"),
                                                                 {QLatin1String(BackupName::Extension)});
    if (!path.isEmpty())
        restoreEdit_->setText(path);
}

void ArchivaceForm::ObnovaClick()
{
    const QString path = restoreEdit_->text();
    runOperation([&] {
        // The safety copy goes next to the chosen file and is named from the same moment;
        // DatabaseRestore::run reports the result and asks the operator itself.
        DatabaseRestore(dm_.connection(), dm_.op(), progress())
            .run(path, DatabaseRestore::safetyFileFor(path, dm_.clock().now()));
    });
}

} // namespace maintenance
