#pragma once
// A right-aligned line edit for decimal numbers with "." as the decimal point whatever the user's locale;
// a typed "," becomes ".". With a number of decimals set, the text is brought to that many when editing
// ends.

#include <qvx/qt/line_edit.h>

#include <QDoubleValidator>
#include <memory>

/// Accepts an empty text and the decimal numbers within its bounds, judged in the "C" locale after every ","
/// was turned into ".".
class DoubleEditValidator : public QDoubleValidator {
    Q_OBJECT

  public:
    explicit DoubleEditValidator(QObject* parent);

    State validate(QString& input, int& position) const override;
};

class QVX_QT_DoubleEdit : public QVX_QT_LineEdit {
    Q_OBJECT

  public:
    QVX_QT_DoubleEdit(QWidget* parent, const char* name);
    ~QVX_QT_DoubleEdit() override;

    /// As for the integer edit.
    void setBottom(double bottom);
    void setTop(double top);
    const QDoubleValidator* validator() const;

    /// The text as a number with "."; 0 when it is none.
    double value() const;
    /// 6 significant digits, fixed or exponent form, then brought to the decimals.
    void setValue(double value);
    /// -1 (the default) leaves the text as typed.
    void setDecimals(int decimals);
    int decimals() const;

  public slots:
    void slotShowDouble();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
