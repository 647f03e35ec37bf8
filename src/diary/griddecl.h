#pragma once

#include "widgets/columnspec.h"

#include <QList>
#include <QString>

class QWidget;

namespace dataset {
class Dataset;
}
namespace widgets {
class DataGrid;
}

namespace diary {

// The declaration of one grid of the diary window: its columns, the info
// text of its new-item row (none: no new-item row), its sort order, whether
// deleting asks first and whether it allows any editing.
struct GridDecl {
    QList<widgets::ColumnSpec> columns;
    QString newItemText;
    QList<widgets::SortKey> sort;
    bool askBeforeDelete = true;
    bool readOnly = false;

    // A DataGrid over the dataset, configured as declared.
    widgets::DataGrid *create(dataset::Dataset &data, QWidget *parent) const;
};

} // namespace diary
