/*
 * Thin inline builders over the FieldDef factories, so a dataset's field list reads as a table of
 * names, sizes and types. Most pass straight through; wideText, smallInt and bigInt build a text
 * or integer definition first and then overwrite its type. audit returns the four audit fields as
 * one list to splice into a declaration.
 */
#pragma once

#include "dataset/field.h"

#include <QList>
#include <QString>

namespace datastore::decl {

// Short builders for the field declarations of the catalogue, so that each
// dataset's list reads like its table of fields.
using dataset::FieldDef;
using dataset::FieldType;

inline FieldDef text(const QString &name, int size, const QString &label = {})
{
    return FieldDef::text(name, size, label);
}

inline FieldDef wideText(const QString &name, int size, const QString &label = {})
{
    // The size and label come from the text factory; only the type changes afterwards, to
    // FixedText.
    FieldDef def = FieldDef::text(name, size, label);
    def.type = FieldType::FixedText;
    return def;
}

inline FieldDef smallInt(const QString &name, const QString &label = {})
{
    // Built as an ordinary integer, then retyped to SmallInt; bigInt below does the same with
    // BigInt.
    FieldDef def = FieldDef::integer(name, label);
    def.type = FieldType::SmallInt;
    return def;
}

inline FieldDef integer(const QString &name, const QString &label = {})
{
    return FieldDef::integer(name, label);
}

inline FieldDef bigInt(const QString &name, const QString &label = {})
{
    FieldDef def = FieldDef::integer(name, label);
    def.type = FieldType::BigInt;
    return def;
}

// A decimal; scale 0 means "no fixed scale" (18-digit quantities).
inline FieldDef decimal(const QString &name, int precision, int scale, const QString &label = {})
{
    return FieldDef::decimal(name, precision, scale, label);
}

inline FieldDef floating(const QString &name, const QString &label = {})
{
    return FieldDef::floating(name, label);
}

inline FieldDef dateTime(const QString &name, const QString &label = {})
{
    return FieldDef::dateTime(name, label);
}

inline FieldDef time(const QString &name, const QString &label = {})
{
    return FieldDef::time(name, label);
}

inline FieldDef boolean(const QString &name, const QString &label = {})
{
    return FieldDef::boolean(name, label);
}

inline FieldDef memo(const QString &name, const QString &label = {})
{
    return FieldDef::memo(name, label);
}

inline FieldDef identity(const QString &name)
{
    return FieldDef::autoInc(name);
}

// A key the database assigns that the dataset declares as a plain integer.
inline FieldDef assignedInteger(const QString &name)
{
    // Read-only, so the dataset never writes the key that the database fills in.
    return FieldDef::integer(name).makeReadOnly();
}

inline FieldDef computed(FieldDef def)
{
    // The definition is moved into the wrapper, so the caller's copy is not used afterwards.
    return FieldDef::computed(std::move(def));
}

inline FieldDef calculated(const QString &name, FieldType type, int size = 0, const QString &label = {})
{
    return FieldDef::calculated(name, type, size, label);
}

inline FieldDef lookup(const QString &name, FieldType type, int size, dataset::Dataset *source,
                       const QString &keyFields, const QString &lookupKeyFields, const QString &resultField,
                       const QString &label = {}, bool cached = true)
{
    // The label and the cached flag change places here: FieldDef::lookup takes cached before
    // label, while this builder keeps label first so that cached can default to true.
    return FieldDef::lookup(name, type, size, source, keyFields, lookupKeyFields, resultField, cached, label);
}

// The audit group: sDatumP, sDatumE, sUser, sKod.
inline QList<FieldDef> audit(int userWidth = 20, const QString &userName = QStringLiteral("sUser"), int kodWidth = 1)
{
    // The order is fixed as sDatumP, sDatumE, user, sKod; only the user field's name and width and
    // the width of sKod vary, defaulting to 20 and 1.
    return {dateTime(QStringLiteral("sDatumP")), dateTime(QStringLiteral("sDatumE")), text(userName, userWidth),
            text(QStringLiteral("sKod"), kodWidth)};
}

} // namespace datastore::decl
