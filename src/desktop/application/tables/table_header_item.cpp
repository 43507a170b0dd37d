/*
 * Gives a header cell an id of its own beside its text, which can be changed later to any value
 * but -1.
 */
#include <qvx/qt/table_header_item.h>

namespace {

constexpr int refused_id = -1;

}  // namespace

QVX_QT_TableHeaderItem::QVX_QT_TableHeaderItem(int id) : QVX_QT_TableWidgetItem(0), id_(id) {}

QVX_QT_TableHeaderItem::QVX_QT_TableHeaderItem(int id, const QString& text, const QString& toolTip,
                                               Qt::Alignment alignment)
    : QVX_QT_TableWidgetItem(text, 0), id_(id) {
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    setTextAlignment(static_cast<int>(alignment));
}

// Returns false and keeps the old id for -1; the constructors make no such check.
bool QVX_QT_TableHeaderItem::setId(int id) {
    if (id == refused_id)
        return false;
    id_ = id;
    return true;
}

int QVX_QT_TableHeaderItem::getId() const {
    return id_;
}
