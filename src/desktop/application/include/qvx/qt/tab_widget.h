#pragma once
// The library's tab widget, which saves its current page (part "<name>_tab"); its owner stores that part,
// since a group box does not collect it.

#include <qvx/qt/stateful_control.h>

#include <QTabWidget>

class QVX_QT_TabWidget : public QTabWidget, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    explicit QVX_QT_TabWidget(QWidget* parent = nullptr, const char* name = nullptr);

    /// The current page's index.
    QString writeXMLstring() const override;
    /// An index without page is ignored.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;
};
