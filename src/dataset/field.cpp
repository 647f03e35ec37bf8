/*
 * Builds field definitions through named factories, and gives Field, a handle made of a dataset
 * and a column index, typed access to that column's value. Every read and write goes back to the
 * dataset by index, so a Field stores no value and always reflects what the dataset returns. The
 * as... conversions bridge storage types through DateTime: date-times can be read as day serials
 * and doubles as date-times. Text output uses the workstation date and time formats.
 */
#include "field.h"

#include "dataset.h"
#include "datetime.h"

namespace dataset {

namespace {

// Shared base for the factories. Every other FieldDef member keeps its default unless the calling
// factory sets it.
FieldDef make(const QString &name, FieldType type, int size, const QString &label)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.displayLabel = label;
    return def;
}

} // namespace

FieldDef FieldDef::text(const QString &name, int size, const QString &label)
{
    return make(name, FieldType::Text, size, label);
}

FieldDef FieldDef::integer(const QString &name, const QString &label)
{
    return make(name, FieldType::Integer, 0, label);
}

FieldDef FieldDef::autoInc(const QString &name)
{
    // Auto-increment values are assigned outside the field, so the definition is marked read-only.
    FieldDef def = make(name, FieldType::AutoInc, 0, {});
    def.readOnly = true;
    return def;
}

FieldDef FieldDef::decimal(const QString &name, int precision, int scale, const QString &label)
{
    FieldDef def = make(name, FieldType::Decimal, 0, label);
    def.precision = precision;
    def.scale = scale;
    return def;
}

FieldDef FieldDef::floating(const QString &name, const QString &label)
{
    return make(name, FieldType::Float, 0, label);
}

FieldDef FieldDef::dateTime(const QString &name, const QString &label)
{
    return make(name, FieldType::DateTime, 0, label);
}

FieldDef FieldDef::time(const QString &name, const QString &label)
{
    return make(name, FieldType::Time, 0, label);
}

FieldDef FieldDef::boolean(const QString &name, const QString &label)
{
    return make(name, FieldType::Boolean, 0, label);
}

FieldDef FieldDef::memo(const QString &name, const QString &label)
{
    return make(name, FieldType::Memo, 0, label);
}

// Takes a finished definition by value and marks it computed and read-only, so any factory above
// can be wrapped.
FieldDef FieldDef::computed(FieldDef def)
{
    def.kind = FieldKind::Computed;
    def.readOnly = true;
    return def;
}

// Unlike computed, a calculated field is not marked read-only here.
FieldDef FieldDef::calculated(const QString &name, FieldType type, int size, const QString &label)
{
    FieldDef def = make(name, type, size, label);
    def.kind = FieldKind::Calculated;
    return def;
}

FieldDef FieldDef::lookup(const QString &name, FieldType type, int size, Dataset *source,
                          const QString &keyFields, const QString &lookupKeyFields,
                          const QString &resultField, bool cached, const QString &label)
{
    FieldDef def = make(name, type, size, label);
    def.kind = FieldKind::Lookup;
    def.lookupDataset = source;
    def.keyFields = keyFields;
    def.lookupKeyFields = lookupKeyFields;
    def.lookupResultField = resultField;
    def.lookupCache = cached;
    return def;
}

bool isTextType(FieldType type)
{
    return type == FieldType::Text || type == FieldType::FixedText || type == FieldType::Memo;
}

bool isNumericType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Decimal:
    case FieldType::Float:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::DateTime || type == FieldType::Time;
}

const FieldDef &Field::def() const
{
    return dataset_->fieldDef(index_);
}

QString Field::displayLabel() const
{
    const FieldDef &d = def();
    // An empty label falls back to the field name.
    return d.displayLabel.isEmpty() ? d.name : d.displayLabel;
}

bool Field::isReadOnly() const
{
    const FieldDef &d = def();
    // A field is read-only if its flag says so, if its kind is computed or lookup, or if its type
    // is auto-increment, even when the flag itself is false.
    return d.readOnly || d.kind == FieldKind::Computed || d.kind == FieldKind::Lookup
        || d.type == FieldType::AutoInc;
}

QVariant Field::value() const
{
    return dataset_->fieldValue(index_);
}

QVariant Field::oldValue() const
{
    return dataset_->fieldOldValue(index_);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // A Time field shows the time alone. Other date-times show the date only at exact midnight,
    // and date plus time otherwise; for example, a Time field holding day 0 06:00 gives "6:00:00".
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (type() == FieldType::Time)
            return DateTime::longTime(dt);
        if (dt.time() == QTime(0, 0))
            return DateTime::shortDate(dt);
        return DateTime::shortDate(dt) + QLatin1Char(' ') + DateTime::longTime(dt);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen significant digits, so 0.1 prints as 0.1 rather than its full binary expansion.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

qint64 Field::asInteger() const
{
    return value().toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    // Date-time values are read as day serials, so the difference between two such floats is a
    // number of days.
    if (v.typeId() == QMetaType::QDateTime)
        return DateTime::toSerial(v.toDateTime());
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    // A double is taken as a day serial and turned back into a date-time, the inverse of asFloat.
    if (v.typeId() == QMetaType::Double)
        return DateTime::fromSerial(v.toDouble());
    return v.toDateTime();
}

void Field::setValue(const QVariant &value) const
{
    dataset_->setFieldValue(index_, value);
}

} // namespace dataset
