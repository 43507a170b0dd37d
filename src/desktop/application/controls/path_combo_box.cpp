#include <qvx/qt/file_names.h>
#include <qvx/qt/path_combo_box.h>

#include <QStylePainter>

namespace {

// Room left beside the text besides the arrow button.
constexpr int text_margin = 15;

}  // namespace

QVX_QT_PathComboBox::QVX_QT_PathComboBox(QWidget* parent, const char* name) : QVX_QT4_ComboBox(parent, name) {
    setMinimumSize(minimumSizeHint());
}

void QVX_QT_PathComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The font the box has now: one given after it was made, by its window or a style, fits other counts.
    const int characters = (width() - arrowWidth() - text_margin) / std::max(fontMetrics().averageCharWidth(), 1);
    // A "\\" is a character of the name of an existing file, as the system names it, and else a separator.
    option.currentText = qvx_qt_abbreviateName(currentText(), characters, qvx_qt_backslashOf(currentText()));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
