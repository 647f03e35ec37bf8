/*
 * A QFileSystemModel that sets the shared NameOnlyIconProvider in its constructor, before anything
 * is listed. It shows sizes and modification times as Czech text and gives the column headers
 * Czech captions; every other role and column is left to the base class.
 */
#include "foldermodel.h"

#include "nameonlyiconprovider.h"

#include <QDateTime>
#include <QLocale>

namespace reportpreview {

namespace {

// A single static provider serves every model and lives until the program ends.
QAbstractFileIconProvider *nameOnlyProvider()
{
    // Shared by every model and alive as long as the program: a model's
    // worker thread may still ask it while the model goes away.
    static NameOnlyIconProvider provider;
    return &provider;
}

// The order matches the columns of QFileSystemModel.
enum Column { Name, Size, Type, Modified };

} // namespace

FolderModel::FolderModel(QObject *parent) : QFileSystemModel(parent)
{
    setIconProvider(nameOnlyProvider());
    // Folder icons come only from the provider, and the listing is not refreshed when files change
    // on disk.
    setOptions(QFileSystemModel::DontUseCustomDirectoryIcons | QFileSystemModel::DontWatchForChanges);
}

QVariant FolderModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || (index.column() != Size && index.column() != Modified))
        return QFileSystemModel::data(index, role);
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // Only the display text of these two columns changes; folders show no size.
    if (index.column() == Modified)
        return czech.toString(lastModified(index), QStringLiteral("d.M.yyyy H:mm"));
    return isDir(index) ? QVariant() : QVariant(czech.formattedDataSize(size(index)));
}

QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QFileSystemModel::headerData(section, orientation, role);
    switch (section) {
    case Name: return QStringLiteral("Název");
    case Size: return QStringLiteral("Velikost");
    case Type: return QStringLiteral("Typ");
    case Modified: return QStringLiteral("Změněno");
    }
    return {};
}

} // namespace reportpreview
