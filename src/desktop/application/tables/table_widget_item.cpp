/*
 * A table item that carries display settings beside Qt's own text, icon and flags. The settings
 * sit together in format_; their setters store what they are given, with no check, signal or
 * repaint, and the getters hand it back. Enabling goes through Qt's item flags instead.
 */
#include <qvx/qt/table_widget_item.h>

QVX_QT_TableWidgetItem::QVX_QT_TableWidgetItem(int type) : QTableWidgetItem(type) {}

QVX_QT_TableWidgetItem::QVX_QT_TableWidgetItem(const QString& text, int type) : QTableWidgetItem(text, type) {}

QVX_QT_TableWidgetItem::QVX_QT_TableWidgetItem(const QIcon& icon, const QString& text, int type)
    : QTableWidgetItem(icon, text, type) {}

QVX_QT_TableWidgetItem::QVX_QT_TableWidgetItem(const QVX_QT_TableWidgetItem& other) : QTableWidgetItem(other) {}

// Qt's assignment covers the base item's data and flags but knows nothing of format_, which
// therefore has to be assigned here.
QVX_QT_TableWidgetItem& QVX_QT_TableWidgetItem::operator=(const QVX_QT_TableWidgetItem& other) {
    QTableWidgetItem::operator=(other);
    format_ = other.format_;
    return *this;
}

QVX_QT_TableWidgetItem::~QVX_QT_TableWidgetItem() = default;

QTableWidgetItem* QVX_QT_TableWidgetItem::clone() const {
    return new QVX_QT_TableWidgetItem(*this);
}

// Stores the bounds in the order given; evening out a negative minimum is left to the caller, as
// QVX_QT_TableWidget::setMinMaxInCol() does.
void QVX_QT_TableWidgetItem::setMinMax(double min, double max) {
    format_.min = min;
    format_.max = max;
}

double QVX_QT_TableWidgetItem::getMin() const {
    return format_.min;
}

double QVX_QT_TableWidgetItem::getMax() const {
    return format_.max;
}

// Leaves range_active as it was, so a range takes a separate setRangeActive() call to be switched
// on.
void QVX_QT_TableWidgetItem::setRange(double rangeMin, double rangeMax, bool showWithinRange) {
    format_.range_min = rangeMin;
    format_.range_max = rangeMax;
    format_.show_within_range = showWithinRange;
}

double QVX_QT_TableWidgetItem::getRangeMin() const {
    return format_.range_min;
}

double QVX_QT_TableWidgetItem::getRangeMax() const {
    return format_.range_max;
}

bool QVX_QT_TableWidgetItem::getShowWithInRange() const {
    return format_.show_within_range;
}

void QVX_QT_TableWidgetItem::setRangeActive(bool active) {
    format_.range_active = active;
}

bool QVX_QT_TableWidgetItem::isRangeActive() const {
    return format_.range_active;
}

// Switches the flag alone; the stored minimum is kept and is there again when the flag is set
// back.
void QVX_QT_TableWidgetItem::setUseMin(bool use) {
    format_.use_min = use;
}

bool QVX_QT_TableWidgetItem::getUseMin() const {
    return format_.use_min;
}

void QVX_QT_TableWidgetItem::setUseMax(bool use) {
    format_.use_max = use;
}

bool QVX_QT_TableWidgetItem::getUseMax() const {
    return format_.use_max;
}

void QVX_QT_TableWidgetItem::setFormat(QVX_QT_TableWidget::Formats format) {
    format_.format = format;
}

QVX_QT_TableWidget::Formats QVX_QT_TableWidgetItem::getFormat() const {
    return format_.format;
}

void QVX_QT_TableWidgetItem::setColor(const QColor& positive, const QColor& negative) {
    format_.positive = positive;
    format_.negative = negative;
}

QColor QVX_QT_TableWidgetItem::getColorPos() const {
    return format_.positive;
}

QColor QVX_QT_TableWidgetItem::getColorNeg() const {
    return format_.negative;
}

void QVX_QT_TableWidgetItem::setEnabled(bool enabled) {
    constexpr Qt::ItemFlags usable = Qt::ItemIsEnabled | Qt::ItemIsEditable;
    // Both flags change together, so enabling also makes an item editable that was read-only
    // before. Other flags, such as selectable, are kept.
    setFlags(enabled ? flags() | usable : flags() & ~usable);
}

QVX_QT_TableWidget* QVX_QT_TableWidgetItem::tableWidget() const {
    // Null when the item is in no table or in one of another class.
    return dynamic_cast<QVX_QT_TableWidget*>(QTableWidgetItem::tableWidget());
}
