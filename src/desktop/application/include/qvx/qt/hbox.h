#pragma once
// A plain widget that carries a horizontal layout without margins.

#include <QWidget>

class QVX_QT_HBox : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_HBox(QWidget* parent, const char* name);
    /// Appends the widget to the box's layout; with its layout deleted, reports "lay" and adds nothing.
    void addWidget(QWidget* widget);
};
