#pragma once
// The dialog that chooses one of the suite's unit sets.

#include <qvx/qt/dialog.h>

class QVX_QT4_ButtonGroup;
class QVX_QT_Ok;

/// Unit sets 0 to 7 as radio buttons ("standard", "structuralEng", ... "userdef"), OK, Cancel and Help.
class QVX_QT_DimensionsDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    explicit QVX_QT_DimensionsDialog(QWidget* parent = nullptr, const char* name = nullptr);

    QVX_QT4_ButtonGroup* buttonGroup() const { return group_; }
    QVX_QT_Ok* buttonRow() const { return buttons_; }

    /// Runs the dialog with `unitSet` preselected (above 15 stands for 6; 8 to 15 preselect nothing) and
    /// answers the set chosen, -1 when cancelled or none is chosen.
    static int lib_einheiten(QWidget* parent, int unitSet);

  private:
    QVX_QT_Ok* buttons_ = nullptr;
    QVX_QT4_ButtonGroup* group_ = nullptr;
};
