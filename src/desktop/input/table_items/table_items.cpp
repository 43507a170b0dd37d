#include "qvx/h/table_items.h"

QVX_H_TwItem::QVX_H_TwItem() : QVX_QT_TableWidgetItem(0) {}

QVX_H_TwItem::QVX_H_TwItem(const QString& text) : QVX_QT_TableWidgetItem(text, 0) {}

QVX_H_TwItem::QVX_H_TwItem(const QVX_H_TwItem& other) = default;

QVX_H_TwItem::~QVX_H_TwItem() = default;

QVX_H_TwItem& QVX_H_TwItem::operator=(const QVX_H_TwItem& other) = default;

QVX_H_TwHeaderItem::QVX_H_TwHeaderItem(int id, const QString& text, const QString& toolTip, Qt::Alignment alignment)
    : QVX_QT_TableHeaderItem(id, text, toolTip, alignment) {}

QVX_H_TwHeaderItem::QVX_H_TwHeaderItem(const QVX_H_TwHeaderItem& other) = default;

QVX_H_TwHeaderItem::~QVX_H_TwHeaderItem() = default;

QVX_H_TwHeaderItem& QVX_H_TwHeaderItem::operator=(const QVX_H_TwHeaderItem& other) = default;
