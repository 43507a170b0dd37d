#pragma once
// The library's radio button, which saves whether it is checked (part "<name>_radio").

#include <qvx/qt/stateful_control.h>

#include <QRadioButton>

class QVX_QT_RadioButton : public QRadioButton, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    QVX_QT_RadioButton(const QString& text, QWidget* parent, const char* name);
    explicit QVX_QT_RadioButton(QWidget* parent = nullptr, const char* name = nullptr);

    /// "1" or "0".
    QString writeXMLstring() const override;
    /// Checked unless the number is 0.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;
};
