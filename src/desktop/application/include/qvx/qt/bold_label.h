#pragma once
// A label in the bold weight of its own font.

#include <QLabel>

class QVX_QT_BoldLabel : public QLabel {
  public:
    QVX_QT_BoldLabel(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags = {});
};
