#pragma once
// A group box that saves, with its own check state (part "<name>_radio"), the state of the radio buttons,
// check boxes, line edits, combo boxes and tables among its direct children, in the order of its children.
// Nested group boxes, spin boxes and other controls save their state themselves.

#include <qvx/qt/stateful_control.h>

#include <QGroupBox>

class QVX_QT_GroupBox : public QGroupBox, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    QVX_QT_GroupBox(const QString& title, QWidget* parent, const char* name);
    explicit QVX_QT_GroupBox(QWidget* parent = nullptr, const char* name = nullptr);

    QString writeXMLstring() const override;
    /// A checkable box reads its "_box" part, else its "_radio" part; then every collected child reads the
    /// whole text.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;
};
