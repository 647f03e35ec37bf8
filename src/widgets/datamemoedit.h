#pragma once

#include <QPlainTextEdit>

namespace dataset {
class Dataset;
}

namespace widgets {

class FieldBinding;

// A multi-line editor of a memo field; the text is written when the editor
// loses the focus.
class DataMemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    DataMemoEdit(dataset::Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    bool commit();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    FieldBinding *binding_;
};

} // namespace widgets
