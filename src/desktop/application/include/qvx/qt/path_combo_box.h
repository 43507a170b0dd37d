#pragma once
// A combo box of file paths that shows its current path shortened to the width it has.

#include <qvx/qt/combo_box.h>

class QVX_QT_PathComboBox : public QVX_QT4_ComboBox {
  public:
    QVX_QT_PathComboBox(QWidget* parent, const char* name);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
