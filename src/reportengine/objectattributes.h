#pragma once

#include "reporttemplate.h"

#include <QStringList>
#include <QXmlStreamAttributes>

namespace reportengine {

// The attributes of one template object (TfrxMemoView and its kin) read
// into an ObjectDef: geometry, text, font, alignment, frame, colours,
// display format and stretching.
class ObjectAttributes {
public:
    explicit ObjectAttributes(const QXmlStreamAttributes &attributes) : a_(attributes) {}

    ObjectDef object(ObjectKind kind);
    // Values that could not be read, as warnings naming the template.
    QStringList problems(const QString &templateName) const;

    // A colour written as the template does (a BGR integer or a cl name);
    // invalid for "no colour".
    static QColor color(const QString &text);

private:
    QString text(const char *name) const { return a_.value(QLatin1String(name)).toString(); }
    double number(const char *name, double fallback = 0) const;
    QFont font() const;
    Qt::Alignment alignment() const;
    int frameSides() const;
    DisplayFormatDef displayFormat() const;

    QXmlStreamAttributes a_;
    QStringList problems_;
    QString objectName_;
};

} // namespace reportengine
