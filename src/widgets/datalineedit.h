#pragma once

#include "columnspec.h"

#include <QLineEdit>

namespace dataset {
class Dataset;
}

namespace widgets {

class FieldBinding;

// A one-line editor of a field: text (cut to the field's width), number,
// date d.M.yyyy or time H:mm. The value is written when editing finishes.
class DataLineEdit : public QLineEdit {
    Q_OBJECT
public:
    DataLineEdit(dataset::Dataset &dataset, const QString &field, EditorKind kind = EditorKind::Auto,
                 QWidget *parent = nullptr);

    void setDisplayFormat(const QString &format) { format_ = format; }
    EditorKind kind() const { return kind_; }
    // Writes the typed text; false when it is not a value of the kind (the
    // Czech message is shown at the editor and kept as
    // TypedInput::RefusalProperty, the text stays as typed).
    bool commit();

private:
    void show(const QVariant &value);

    FieldBinding *binding_;
    EditorKind kind_;
    QString format_;
};

} // namespace widgets
