// Audit stamping and history copies, shared by every audited table.
#include "datamodule.h"

#include "dataset/error.h"

#include <QSet>
#include <QSysInfo>

namespace datastore {

using dataset::Dataset;
using dataset::FieldKind;

namespace {

// Columns the database computes in the source tables; the history tables
// compute or omit them themselves. Compared exactly, letter case included.
const QSet<QString> notCopied{
    QStringLiteral("sUPD"),   QStringLiteral("Sul"),   QStringLiteral("Solanka"), QStringLiteral("Drt"),
    QStringLiteral("Skvara"), QStringLiteral("Struska"), QStringLiteral("Pisek"), QStringLiteral("CaCl2"),
    QStringLiteral("TridaC"), QStringLiteral("Den"),   QStringLiteral("Tyden"),   QStringLiteral("Mesic"),
    QStringLiteral("Rok"),    QStringLiteral("Ujeto"), QStringLiteral("Trida"),   QStringLiteral("Oblast"),
    QStringLiteral("OblastDSP")};

// The width of the workstation column of the history tables.
constexpr int WorkstationWidth = 40;

} // namespace

QString SQLDM1::shadowTableName(const QString &datasetName)
{
    QString name = datasetName.left(datasetName.size() - 5) + QStringLiteral("_Shadow");
    if (name == QLatin1String("Lidi_Shadow"))
        name = QStringLiteral("MzdyKmen_Shadow");
    else if (name == QLatin1String("SPZ_Shadow"))
        name = QStringLiteral("Ciselnik_Shadow");
    else if (name == QLatin1String("CD_Shadow"))
        name = QStringLiteral("CV_Shadow");
    return name;
}

QString SQLDM1::workstationName() const
{
    return workstationName_.isEmpty() ? QSysInfo::machineHostName() : workstationName_;
}

bool SQLDM1::historyOn() const
{
    if (!NastavTable || !NastavTable->isActive() || NastavTable->isEmpty())
        return true;
    const dataset::Field setting = NastavTable->fieldByName(QStringLiteral("xShadow"));
    return setting.isNull() || setting.asBoolean();
}

void SQLDM1::StampRecord(const QString &marker, Dataset &ds)
{
    UpdMarker = marker;
    if (!ds.isEditing())
        ds.edit();
    const QDateTime now = clock().now();
    if (ds.state() == dataset::DatasetState::Insert) {
        ds.fieldByName(QStringLiteral("sDatumP")).setValue(now);
        UpdMarker = QStringLiteral("+");
    }
    ds.fieldByName(QStringLiteral("sKod")).setValue(session_.LoginKod);
    ds.fieldByName(QStringLiteral("sUser")).setValue(session_.LoginUser);
    ds.fieldByName(QStringLiteral("sDatumE")).setValue(now);
}

namespace {

// The history copy of the row: the fields it takes from the row, then the
// marker and the workstation.
dataset::FoldedWrite::Copy historyCopy(const Dataset &ds, const QString &marker, const QString &workstation)
{
    dataset::FoldedWrite::Copy copy{SQLDM1::shadowTableName(ds.name()),
                                    {},
                                    {QStringLiteral("sUPD"), QStringLiteral("sPC")},
                                    {marker, workstation.left(WorkstationWidth)}};
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const dataset::FieldDef &def = ds.fieldDef(i);
        if (def.kind != FieldKind::Calculated && def.kind != FieldKind::Lookup && !notCopied.contains(def.name))
            copy.columns << def.name;
    }
    return copy;
}

} // namespace

void SQLDM1::FoldHistoryCopy(Dataset &ds, dataset::FoldedWrite &write)
{
    if (historyOn())
        write.copyRow(historyCopy(ds, UpdMarker, workstationName()));
    write.carriesStep(); // CopyToShadow stores nothing more
}

void SQLDM1::CopyToShadow(Dataset &ds)
{
    if (!historyOn())
        return;
    BusyScope busy(op());
    const QString table = shadowTableName(ds.name());
    const QVariant id = ds.fieldByName(QStringLiteral("ID")).value();

    // The history dataset carries the table and the row of the last copy.
    Shadow2Table->close();
    Shadow2Table->setTableName(table);
    Shadow2Table->setFilter(id.isNull() ? QString() : QStringLiteral("ID=") + id.toString());
    Shadow2Table->setFiltered(!id.isNull());
    if (ds.writeFolded())
        return; // the write's own statement made the copy
    const dataset::FoldedWrite::Copy copy = historyCopy(ds, UpdMarker, workstationName());

    // The copy goes in by one INSERT: its cost does not grow with the
    // history table. Every stored field is copied, the last one included.
    const dataset::SqlDialect &dialect = connection_->dialect();
    QStringList columns;
    dataset::SqlText values;
    const auto add = [&](const QString &column, const QVariant &value) {
        columns << dialect.quoteIdentifier(column);
        values.append(values.params.isEmpty() ? QString() : QStringLiteral(", "));
        values.bind(dialect.toParam(value));
    };
    for (const QString &field : copy.columns)
        add(field, ds.fieldByName(field).value());
    for (int e = 0; e < copy.extraColumns.size(); ++e)
        add(copy.extraColumns[e], copy.extraValues[e]);

    dataset::SqlText insert;
    insert.append(QStringLiteral("INSERT INTO ") + dialect.quoteIdentifier(copy.table) + QStringLiteral(" (")
                  + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ("))
        .append(values)
        .append(QStringLiteral(")"));
    connection_->exec(insert);
}

void SQLDM1::KeepHistory(Dataset &ds)
{
    ds.events.foldIntoWrite.add([this](Dataset &d, dataset::FoldedWrite &write) { FoldHistoryCopy(d, write); });
    ds.events.inWriteTransaction.add([this](Dataset &d) { CopyToShadow(d); });
}

void SQLDM1::LevelCheckBeforeInsert(Dataset &)
{
    if (levelIs("4"))
        throw dataset::Abort{};
}

void SQLDM1::StampedDelete(Dataset &ds)
{
    if (levelIs("4"))
        throw dataset::Abort{};
    StampRecord(QStringLiteral("-"), ds);
}

void SQLDM1::ChangeNotice()
{
    session_.CiselnikZmena = true;
}

} // namespace datastore
