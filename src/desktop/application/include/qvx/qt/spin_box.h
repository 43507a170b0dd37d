#pragma once
// The library's spin box: right-aligned, and it saves its value (part "<name>_spinbox"). Its owner stores
// that part, since a group box does not collect it.

#include <qvx/qt/stateful_control.h>

#include <QSpinBox>

class QVX_QT_SpinBox : public QSpinBox, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    QVX_QT_SpinBox(QWidget* parent, const char* name);

    QString writeXMLstring() const override;
    /// A value outside the box's range is ignored.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;
};
