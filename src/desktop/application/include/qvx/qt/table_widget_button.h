#pragma once
// A small tool button in a table cell that reports its cell when clicked.

#include <qvx/qt/tool_button.h>

class QTableWidgetItem;

class QVX_QT_TableWidgetButton : public QVX_QT_ToolButton {
    Q_OBJECT

  public:
    /// "...", the library's picture 2, or its picture 2124.
    enum ButtonModus { TextModus = 0, IconModus = 1, AlternateIconModus = 2 };

    /// Named "edit..."; `item` is the cell's item, which the button does not own (null for none).
    QVX_QT_TableWidgetButton(QWidget* parent, QTableWidgetItem* item, ButtonModus mode);
    QVX_QT_TableWidgetButton(QWidget* parent, ButtonModus mode);

    /// Shows the mode's text or picture, as narrow as it can be, taking no focus.
    void init();
    /// Takes effect at the next init.
    void setButtonMode(ButtonModus mode);
    ButtonModus getButtonMode() const;

    /// The row and column of the item's cell; -99999 without item, and once the item has gone from the table the
    /// button lies in.
    int getRow() const;
    int getCol() const;

  signals:
    void buttonClicked(int row, int col);

  protected slots:
    /// Emits buttonClicked with the item's cell; without item, or once it has gone from the table, nothing.
    void slotClicked();

  private:
    QTableWidgetItem* item_;
    // What tells the item apart from another one made later at its address.
    quint64 item_mark_;
    ButtonModus mode_;
};
