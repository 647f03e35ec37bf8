/*
 * Builds a DataGrid over a dataset from a GridDecl's declared columns, editing, new-item text,
 * delete confirmation and sort, and always hides the grouping box.
 */
#include "griddecl.h"

#include "widgets/datagrid.h"

namespace diary {

widgets::DataGrid *GridDecl::create(dataset::Dataset &data, QWidget *parent) const
{
    auto *grid = new widgets::DataGrid(data, columns, parent);
    grid->setReadOnly(readOnly);
    // A read-only grid never gets a new-item row, whatever text is declared.
    if (!readOnly && !newItemText.isEmpty())
        grid->setNewItemRow(newItemText);
    grid->setDeleteConfirmation(askBeforeDelete);
    grid->setSort(sort);
    grid->setGroupingBoxVisible(false);
    return grid;
}

} // namespace diary
