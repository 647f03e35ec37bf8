/*
 * A modal file dialog made of a folder row, a QTreeView over FolderModel, a name field and
 * buttons, opened in startFolder(). Clicking a file copies its name into the name field.
 * Activating a folder enters it, and activating a file accepts the dialog. accept() resolves the
 * typed name against the folder shown, enters folders, checks that the file exists for Open, asks
 * before replacing for Save, and stores the file's folder in a process-wide static so the next
 * dialog starts there. saveFileName() and openFileName() each run one such dialog.
 */
#include "filedialog.h"

#include "foldermodel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace reportpreview {

namespace {

QString &lastFolder()
{
    // A function-local static shared by every dialog for the life of the program; it stays empty
    // until a dialog is accepted.
    static QString folder;
    return folder;
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is missing or is not a directory.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

FileDialog::FileDialog(Mode mode, const QString &title, const QStringList &extensions, QWidget *parent)
    : QDialog(parent), mode_(mode), extensions_(extensions)
{
    setWindowTitle(title);
    model_ = new FolderModel(this);
    // Drives lists the roots and NoDotAndDotDot hides "." and "..". With AllDirs, the name filters
    // set below apply to files only.
    model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
    QStringList patterns;
    for (const QString &extension : extensions_)
        patterns << QStringLiteral("*.") + extension;
    model_->setNameFilters(patterns);
    // Files that do not match the filters are hidden rather than shown disabled.
    model_->setNameFilterDisables(false);

    // Enter in it goes to the folder typed (see accept()).
    folderEdit_ = new QLineEdit(this);
    auto *up = new QToolButton(this);
    up->setText(QStringLiteral("Nahoru"));
    // cdUp() fails at a root, so there the folder stays as it is.
    connect(up, &QToolButton::clicked, this, [this] {
        QDir dir(folder());
        if (dir.cdUp())
            setFolder(dir.absolutePath());
    });
    auto *documents = new QToolButton(this);
    documents->setText(QStringLiteral("Dokumenty"));
    connect(documents, &QToolButton::clicked, this, [this] { setFolder(documentsFolder()); });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Složka:"), this));
    folderRow->addWidget(folderEdit_, 1);
    folderRow->addWidget(up);
    folderRow->addWidget(documents);

    view_ = new QTreeView(this);
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setSortingEnabled(true);
    view_->sortByColumn(0, Qt::AscendingOrder);
    view_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // activated enters folders and accepts files; clicked only copies a file's name.
    connect(view_, &QTreeView::activated, this, &FileDialog::activated);
    connect(view_, &QTreeView::clicked, this, &FileDialog::clicked);

    nameEdit_ = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Název souboru:"), nameEdit_);
    form->addRow(QStringLiteral("Typ souboru:"), new QLabel(patterns.join(QLatin1Char(' ')), this));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(mode_ == Mode::Save ? QStringLiteral("&Uložit") : QStringLiteral("&Otevřít"),
                       QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &FileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FileDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(view_, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(720, 480);
    setFolder(startFolder());
    nameEdit_->setFocus();
}

FileDialog::~FileDialog() = default;

void FileDialog::setFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return;
    const QString path = info.absoluteFilePath();
    // setRootPath() starts the listing and returns the index that becomes the view's root. A path
    // that is not a directory was rejected above, so the folder shown does not change.
    view_->setRootIndex(model_->setRootPath(path));
    folderEdit_->setText(QDir::toNativeSeparators(path));
}

const QFileSystemModel &FileDialog::model() const
{
    return *model_;
}

QString FileDialog::folder() const
{
    // The folder is the model's root path, so it is always the last path setFolder() accepted.
    return model_->rootPath();
}

void FileDialog::setFileName(const QString &name)
{
    nameEdit_->setText(name);
}

void FileDialog::activated(const QModelIndex &index)
{
    if (model_->isDir(index)) {
        setFolder(model_->filePath(index));
        return;
    }
    // Activating a file first copies its name, so accept() then chooses that file.
    clicked(index);
    accept();
}

void FileDialog::clicked(const QModelIndex &index)
{
    if (!model_->isDir(index))
        nameEdit_->setText(model_->fileName(index));
}

QString FileDialog::chosenPath() const
{
    const QString name = nameEdit_->text().trimmed();
    if (name.isEmpty())
        return {};
    // A relative name is resolved in the folder shown; an absolute name stays as it is. When
    // saving, the first extension is added only to a name with no suffix that is not a folder, so
    // with extensions {"csv"} the name "sestava" becomes ".../sestava.csv".
    const QString path = QDir(folder()).absoluteFilePath(name);
    if (mode_ == Mode::Save && QFileInfo(name).suffix().isEmpty() && !extensions_.isEmpty()
        && !QFileInfo(path).isDir())
        return path + QLatin1Char('.') + extensions_.constFirst();
    return path;
}

bool FileDialog::mayReplace(const QString &path)
{
    // Replace mode and new files need no question. No is the default button, and closing the box
    // without choosing Yes also counts as no.
    if (overwrite_ == Overwrite::Replace || !QFileInfo::exists(path))
        return true;
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Soubor „%1“ již existuje. Chcete jej nahradit?").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
}

void FileDialog::accept()
{
    // Enter in the folder field reaches accept() through the default button; while that field has
    // focus it means "go to this folder", not "choose a file".
    if (folderEdit_->hasFocus()) {
        setFolder(QDir::fromNativeSeparators(folderEdit_->text()));
        return;
    }
    const QString path = chosenPath();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A name that resolves to a folder enters that folder and clears the name field instead of
    // choosing it.
    if (info.isDir()) {
        setFolder(path);
        nameEdit_->clear();
        return;
    }
    if (mode_ == Mode::Open && !info.isFile()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Soubor „%1“ neexistuje.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (mode_ == Mode::Save && !mayReplace(path))
        return;
    selected_ = path;
    // The next dialog will start in the chosen file's folder.
    setStartFolder(info.absolutePath());
    QDialog::accept();
}

QString FileDialog::saveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                                 const QString &extension, Overwrite overwrite)
{
    FileDialog dialog(Mode::Save, title, {extension}, parent);
    dialog.setOverwrite(overwrite);
    // The caller passes the name without its extension, and the extension is added here.
    dialog.setFileName(defaultName + QLatin1Char('.') + extension);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFile() : QString();
}

QString FileDialog::openFileName(QWidget *parent, const QString &title, const QStringList &extensions)
{
    FileDialog dialog(Mode::Open, title, extensions, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFile() : QString();
}

QString FileDialog::startFolder()
{
    return QFileInfo(lastFolder()).isDir() ? lastFolder() : documentsFolder();
}

void FileDialog::setStartFolder(const QString &folder)
{
    lastFolder() = folder;
}

} // namespace reportpreview
