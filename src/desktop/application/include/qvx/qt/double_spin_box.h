#pragma once
// A right-aligned double spin box that always shows "." as its decimal point. The user may type a "." or
// the decimal sign of the box's locale (the default locale unless the box was given one).

#include <QDoubleSpinBox>

class QVX_QT_DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

  public:
    QVX_QT_DoubleSpinBox(QWidget* parent, const char* name);

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
};
