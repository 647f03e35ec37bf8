#pragma once

#include "historyrequest.h"

#include <QWidget>

class QLabel;
class QTabWidget;
class QTreeWidget;

namespace datastore {
class SQLDM1;
}
namespace widgets {
class DataGrid;
}

namespace history {

// The window "Historie záznamu": the history copies of one row, oldest
// first, each with who wrote it, when, on which workstation and what it
// did, and under it the fields it changed, old → new, with the captions of
// the grid that opened it; opened from a diary grid, also the deleted
// entries of the shift with their last values.
class HistoryForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Historie záznamu");
    static inline const QString VersionsTab = QStringLiteral("Verze záznamu");
    static inline const QString DeletedTab = QStringLiteral("Smazané záznamy směny");
    static inline const QString EmptyValue = QStringLiteral("(prázdné)");
    // Before the first copy of a row stored without one.
    static inline const QString UnknownValue = QStringLiteral("(neznámo)");
    static inline const QString FirstCopyText =
        QStringLiteral("První uložená kopie: celý záznam, předchozí stav není znám");
    static inline const QString Arrow = QStringLiteral(" → ");
    static inline const QString NoRowText = QStringLiteral("V seznamu není žádný záznam, jehož historii by šlo ukázat.");

    HistoryForm(const datastore::SQLDM1 &dm, HistoryRequest request, QWidget *parent = nullptr);

    // Opens the window for the current row of a code-list grid, over the
    // opener's window.
    static HistoryForm *open(const datastore::SQLDM1 &dm, const widgets::DataGrid &grid);
    // The same for a grid of the diary window: with the deleted entries of
    // the diary's shift, written with the captions of the diary's grids.
    static HistoryForm *openFromDiary(const datastore::SQLDM1 &dm, const widgets::DataGrid &grid,
                                      const QList<widgets::DataGrid *> &diaryGrids);

    const HistoryRequest &request() const { return request_; }
    QTabWidget &tabs() const { return *tabs_; }
    QTreeWidget &versions() const { return *versions_; }
    QLabel &versionsNotice() const { return *versionsNotice_; }
    // Null when the window was not opened from the diary.
    QTreeWidget *deletedRows() const { return deleted_; }
    QLabel *deletedNotice() const { return deletedNotice_; }

    // Lists the deleted entries of the shift (done when their tab is first shown).
    void showDeleted();
    // A value as the window writes it: as the grid's column would, else by its type.
    static QString valueText(const QVariant &value, const FieldLook *look = nullptr);
    // The name of an entry table as the diary calls it.
    static QString tableCaption(const QString &table);

private:
    void buildUi();
    QTreeWidget *makeTree(const QStringList &headers, QWidget *parent);
    QWidget *makeTab(QLabel *&notice, QTreeWidget *tree);
    void showVersions();
    QString caption(const QString &field, const FieldLooks &looks) const;
    QString valueText(const QString &field, const QVariant &value, const FieldLooks &looks) const;

    const datastore::SQLDM1 &dm_;
    HistoryRequest request_;
    QTabWidget *tabs_ = nullptr;
    QTreeWidget *versions_ = nullptr;
    QLabel *versionsNotice_ = nullptr;
    QTreeWidget *deleted_ = nullptr;
    QLabel *deletedNotice_ = nullptr;
    bool deletedShown_ = false;
};

} // namespace history
