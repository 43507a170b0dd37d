/*
 * Puts a small button in a table cell and reports clicks by the cell's row and column. The button
 * stores no position: it keeps its item and a mark taken at construction, and looks the cell up
 * from both whenever a position is asked for or a click comes in.
 */
#include <qvx/qt/formatting.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/table_widget_button.h>

#include "cell_widget_item.h"

namespace {

// Stands for both row and column when the lookup finds no cell, so callers of getRow() and
// getCol() must test for it before indexing.
constexpr int no_cell = -99999;
constexpr int picture_size = 16;
constexpr int edit_picture = 2;
constexpr int alternate_edit_picture = 2124;

}  // namespace

QVX_QT_TableWidgetButton::QVX_QT_TableWidgetButton(QWidget* parent, QTableWidgetItem* item, ButtonModus mode)
    : QVX_QT_ToolButton(parent, "edit..."), item_(item), item_mark_(qvx::qt::mark_item(item)), mode_(mode) {
    init();
}

QVX_QT_TableWidgetButton::QVX_QT_TableWidgetButton(QWidget* parent, ButtonModus mode)
    : QVX_QT_TableWidgetButton(parent, nullptr, mode) {}

void QVX_QT_TableWidgetButton::init() {
    switch (mode_) {
        case TextModus:
            setText(QStringLiteral("..."));
            break;
        case IconModus:
            setIcon(QIcon(qvx_qt_pixmap(edit_picture, picture_size)));
            break;
        case AlternateIconModus:
            setIcon(QIcon(qvx_qt_pixmap(alternate_edit_picture, picture_size)));
            break;
    }
    // Must follow the switch, because the size hint depends on the text or icon just set.
    setMaximumWidth(minimumSizeHint().width());
    setFocusPolicy(Qt::NoFocus);
    qvx_connect(this, SIGNAL(clicked()), this, SLOT(slotClicked()), Qt::UniqueConnection);
}

void QVX_QT_TableWidgetButton::setButtonMode(ButtonModus mode) {
    mode_ = mode;
}

QVX_QT_TableWidgetButton::ButtonModus QVX_QT_TableWidgetButton::getButtonMode() const {
    return mode_;
}

int QVX_QT_TableWidgetButton::getRow() const {
    const std::optional<qvx::qt::TableCell> cell = qvx::qt::cell_of_item(*this, item_, item_mark_);
    return cell ? cell->row : no_cell;
}

int QVX_QT_TableWidgetButton::getCol() const {
    const std::optional<qvx::qt::TableCell> cell = qvx::qt::cell_of_item(*this, item_, item_mark_);
    return cell ? cell->column : no_cell;
}

// A click whose cell is not found emits nothing, so receivers never get no_cell.
void QVX_QT_TableWidgetButton::slotClicked() {
    if (const std::optional<qvx::qt::TableCell> cell = qvx::qt::cell_of_item(*this, item_, item_mark_))
        emit buttonClicked(cell->row, cell->column);
}
