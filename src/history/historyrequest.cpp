/*
 * Builds a history request from a grid: the table and current row ID come from its dataset, and
 * the field looks from its model's columns and then from the dataset's remaining field
 * definitions.
 */
#include "historyrequest.h"

#include "widgets/datagrid.h"
#include "widgets/datasetmodel.h"
#include "widgets/displayformat.h"

#include "dataset/dataset.h"

namespace history {

HistoryRequest HistoryRequest::forGrid(const widgets::DataGrid &grid, const QString &subject)
{
    HistoryRequest request;
    dataset::Dataset &data = grid.dataset();
    request.table = data.tableName();
    request.subject = subject;
    request.looks = looksOf(grid);
    request.hasRow = data.isActive() && !data.isEmpty();
    // A row being inserted has no stored history, so its ID stays null, which HistoryForm treats
    // as a new row.
    const bool stored = request.hasRow && data.state() != dataset::DatasetState::Insert;
    // A dataset without an "ID" field also leaves the ID null.
    if (const auto id = data.findField(QStringLiteral("ID")); stored && id)
        request.id = id->value();
    return request;
}

FieldLooks HistoryRequest::looksOf(const widgets::DataGrid &grid)
{
    const widgets::DatasetModel &model = grid.datasetModel();
    FieldLooks looks;
    for (int column = 0; column < model.columns().size(); ++column) {
        const widgets::ColumnSpec &shown = model.column(column);
        // Keys are lower case; a later column over the same field replaces the earlier column's
        // look.
        looks.insert(shown.field.toLower(), FieldLook{model.caption(column), shown.field, model.editorKind(column), shown.displayFormat});
    }
    // The fields the grid does not show keep their declared name and type.
    for (const dataset::FieldDef &def : grid.dataset().fieldDefs()) {
        // A shown column's look wins over the field's declaration.
        if (looks.contains(def.name.toLower()))
            continue;
        const QString caption = def.displayLabel.isEmpty() ? def.name : def.displayLabel;
        looks.insert(def.name.toLower(),
                     FieldLook{caption, def.name, widgets::DisplayFormat::resolve(widgets::EditorKind::Auto, def.type), {}});
    }
    return looks;
}

} // namespace history
