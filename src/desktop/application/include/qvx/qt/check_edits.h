#pragma once
// One integer option shown as a column of check boxes, each paired with a value. The group takes the focus
// through its first box and reports `focusOut` only when the focus has left all of its boxes.

#include <QWidget>
#include <memory>
#include <vector>

class QFocusEvent;

/// One box of the group, in display order.
struct StructCheckEdit {
    QString strText;
    bool bChecked = false;
    /// 0: the box has no value of its own (see `IsChecked`).
    int nValue = 0;
};

class QVX_QT_CheckEdits : public QWidget {
    Q_OBJECT

  public:
    /// A row height above 0 fixes each box's maximum height and packs the boxes.
    QVX_QT_CheckEdits(QWidget* parent, const std::vector<StructCheckEdit>& boxes, const char* name, int row_height);
    ~QVX_QT_CheckEdits() override;

    /// The values of the checked boxes or-ed together; when a checked box has the value 0, the positions
    /// of the checked boxes as bits instead (-1 when the group has more than 30 boxes). 0 when nothing is
    /// checked. `states`, when given, receives every box's check state in display order.
    int IsChecked(std::vector<bool>* states) const;

  public slots:
    /// Reports `focusOut` unless one of the group's boxes has the focus.
    void signalFocusOut();

  signals:
    void focusOut();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    /// Follows a box that is hidden, shown, disabled or enabled with the box the group takes the focus through.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
