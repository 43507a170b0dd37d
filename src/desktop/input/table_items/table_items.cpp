#include "qvx/h/table_items.h"

QVX_H_TwItem::QVX_H_TwItem() : QVX_QT_TableWidgetItem(0) {}

QVX_H_TwItem::QVX_H_TwItem(const QString& text) : QVX_QT_TableWidgetItem(text, 0) {}

QVX_H_TwItem::QVX_H_TwItem(const QVX_H_TwItem& other) = default;

QVX_H_TwItem::~QVX_H_TwItem() = default;

QVX_H_TwItem& QVX_H_TwItem::operator=(const QVX_H_TwItem& other) = default;
