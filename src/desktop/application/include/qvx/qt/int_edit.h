#pragma once
// A right-aligned line edit for whole numbers, written in base 10 without group separators whatever the
// user's locale.

#include <qvx/qt/line_edit.h>

#include <QIntValidator>

/// Accepts an empty text and the base-10 numbers within its bounds, judged in the "C" locale.
class IntEditValidator : public QIntValidator {
    Q_OBJECT

  public:
    explicit IntEditValidator(QObject* parent);

    State validate(QString& input, int& position) const override;
};

class QVX_QT_IntEdit : public QVX_QT_LineEdit {
    Q_OBJECT

  public:
    QVX_QT_IntEdit(QWidget* parent, const char* name);

    /// The validator's bounds; nothing when the validator was replaced by one that is no QIntValidator.
    void setBottom(int bottom);
    void setTop(int top);
    /// Null when the validator is no QIntValidator.
    const QIntValidator* validator() const;

    /// The text as a base-10 number; 0 when it is none.
    int value() const;
    void setValue(int value);
};
