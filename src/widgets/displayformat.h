#pragma once

#include "columnspec.h"

#include "dataset/field.h"

#include <QString>
#include <QVariant>

namespace widgets {

// Display formats of numbers as the grids write them: "###0.##",
// "### ### ##0.###", "Počet: ###0". '0' is a digit always written, '#' one
// written when needed, a space or ',' between digit places groups thousands
// by spaces, '.' is the decimal comma; text around the digits is kept.
class DisplayFormat {
public:
    explicit DisplayFormat(const QString &pattern);

    QString format(double value) const;
    // The most decimals the pattern writes.
    int decimals() const { return maxDecimals_; }
    // The same pattern writing always the given decimals (default: its
    // most), so that the numbers of one column line up.
    DisplayFormat aligned(int decimals = -1) const;
    // The same format in a spreadsheet's number-format syntax.
    QString spreadsheetFormat() const;
    bool isEmpty() const { return pattern_.isEmpty(); }

    // The editor a column gets when it names none.
    static EditorKind resolve(EditorKind kind, dataset::FieldType type);
    // A value as a cell shows it (pick lists aside): dates d.M.yyyy, times
    // H:mm, numbers in the pattern with all its decimals, check boxes as
    // "Ano"/"Ne".
    static QString cellText(const QVariant &value, EditorKind kind, const QString &pattern = {});

private:
    QString pattern_;
    QString prefix_;
    QString suffix_;
    int minIntegerDigits_ = 1;
    int minDecimals_ = 0;
    int maxDecimals_ = 0;
    bool grouping_ = false;
};

} // namespace widgets
