#pragma once
// A QSizeGrip with an object name.

#include <QSizeGrip>

class QVX_QT_SizeGrip : public QSizeGrip {
    Q_OBJECT

  public:
    QVX_QT_SizeGrip(QWidget* parent, const char* name);
};
