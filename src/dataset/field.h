#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace dataset {

class Dataset;

enum class FieldKind {
    Data,       // a column the program writes
    Computed,   // a column the server computes; read-only
    Lookup,     // a value of another dataset's row found by key fields
    Calculated, // filled by the dataset's calc-fields rule
};

enum class FieldType {
    Text,       // text(n): variable width, cut to n on assignment
    FixedText,  // char(n)
    SmallInt,
    Integer,
    BigInt,
    Decimal,    // decimal(p, s)
    Float,
    DateTime,
    Time,       // a time of day, held as a date-time on day 0
    Boolean,
    Memo,
    AutoInc,    // integer assigned by the database
};

// The declaration of a field of a dataset.
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Data;
    FieldType type = FieldType::Text;
    int size = 0;           // width of text fields; 0: unlimited
    int precision = 0;      // decimal(p, s)
    int scale = 0;
    bool readOnly = false;
    bool required = false;  // a post without a value is refused
    QString displayLabel;

    // Lookup fields: the value of resultField in the row of lookupDataset
    // whose lookupKeyFields equal this row's keyFields (";"-separated lists
    // paired by position). Cached lookups keep the pairs of the lookup
    // dataset as they were when this dataset was opened.
    Dataset *lookupDataset = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
    bool lookupCache = false;

    // Builders for readable declarations.
    static FieldDef text(const QString &name, int size, const QString &label = {});
    static FieldDef integer(const QString &name, const QString &label = {});
    static FieldDef autoInc(const QString &name);
    static FieldDef decimal(const QString &name, int precision, int scale, const QString &label = {});
    static FieldDef floating(const QString &name, const QString &label = {});
    static FieldDef dateTime(const QString &name, const QString &label = {});
    static FieldDef time(const QString &name, const QString &label = {});
    static FieldDef boolean(const QString &name, const QString &label = {});
    static FieldDef memo(const QString &name, const QString &label = {});
    static FieldDef computed(FieldDef def);
    static FieldDef calculated(const QString &name, FieldType type, int size = 0, const QString &label = {});
    static FieldDef lookup(const QString &name, FieldType type, int size, Dataset *source,
                           const QString &keyFields, const QString &lookupKeyFields,
                           const QString &resultField, bool cached, const QString &label = {});
    FieldDef &withLabel(const QString &label) { displayLabel = label; return *this; }
    FieldDef &makeRequired() { required = true; return *this; }
    FieldDef &makeReadOnly() { readOnly = true; return *this; }
};

bool isTextType(FieldType type);
bool isNumericType(FieldType type);
bool isDateTimeType(FieldType type);

// A field of an open dataset: reads and writes the value of the dataset's
// current row (the edit buffer while editing). A Field is a light handle:
// it stays valid while the dataset keeps its field list.
class Field {
public:
    Field(Dataset *dataset, int index) : dataset_(dataset), index_(index) {}

    const FieldDef &def() const;
    const QString &name() const { return def().name; }
    FieldKind kind() const { return def().kind; }
    FieldType type() const { return def().type; }
    int size() const { return def().size; }
    int index() const { return index_; }
    QString displayLabel() const;
    bool isCalculated() const { return kind() == FieldKind::Calculated; }
    bool isLookup() const { return kind() == FieldKind::Lookup; }
    bool isReadOnly() const;

    QVariant value() const;
    QVariant oldValue() const; // the value as read from the database
    bool isNull() const;
    QString asString() const;  // numbers plainly, dates d.M.yyyy [H:mm:ss], Booleans True/False
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;

    // Throws dataset::Error when the dataset is not in edit or insert, or
    // the field is computed, lookup or read-only. Text is cut to the width.
    void setValue(const QVariant &value) const;
    void clear() const { setValue(QVariant()); }

    Dataset &dataset() const { return *dataset_; }

private:
    Dataset *dataset_;
    int index_;
};

} // namespace dataset
