#pragma once

#include <QDialog>
#include <QStringList>

class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QTreeView;

namespace reportpreview {

class FolderModel;

// The one file dialog of the program (every save and open goes through it).
// SQLite's locks belong to the process, and closing any descriptor of the
// database file (or its -wal/-shm) drops them all, so nothing but SQLite may
// open those files. Qt's icon provider reads every file whose suffix it does
// not know to guess its type, and QFileDialog starts listing its first folder
// (the current or the last visited one) with that provider while it is being
// built, so a provider installed afterwards wins only by timing; the
// desktop's dialogs may sniff as well. This dialog lists folders through
// its own FolderModel, whose provider never opens a file and is in place
// before the model lists anything. It starts in the folder used last, at first in the user's
// documents folder.
class FileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Save, Open };
    enum class Overwrite { Ask, Replace };

    // `extensions` without dots; the first is added to a saved name without one.
    FileDialog(Mode mode, const QString &title, const QStringList &extensions, QWidget *parent = nullptr);
    ~FileDialog() override;

    void setOverwrite(Overwrite overwrite) { overwrite_ = overwrite; }
    void setFolder(const QString &folder);
    QString folder() const;
    void setFileName(const QString &name);
    // The chosen file, once the dialog was accepted.
    QString selectedFile() const { return selected_; }
    // The listing of the folder shown.
    const QFileSystemModel &model() const;

    void accept() override;

    // The file to save (the extension added when the name has none); empty
    // when cancelled.
    static QString saveFileName(QWidget *parent, const QString &title, const QString &defaultName,
                                const QString &extension, Overwrite overwrite = Overwrite::Ask);
    // An existing file with one of the extensions; empty when cancelled.
    static QString openFileName(QWidget *parent, const QString &title, const QStringList &extensions);

    // Where the next dialog starts; an accepted dialog remembers the folder
    // of its file.
    static QString startFolder();
    static void setStartFolder(const QString &folder);

private:
    void activated(const QModelIndex &index);
    void clicked(const QModelIndex &index);
    QString chosenPath() const;
    bool mayReplace(const QString &path);

    Mode mode_;
    Overwrite overwrite_ = Overwrite::Ask;
    QStringList extensions_;
    FolderModel *model_ = nullptr;
    QTreeView *view_ = nullptr;
    QLineEdit *folderEdit_ = nullptr;
    QLineEdit *nameEdit_ = nullptr;
    QString selected_;
};

} // namespace reportpreview
