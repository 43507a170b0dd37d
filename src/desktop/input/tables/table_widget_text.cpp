#include "qvx/h/constants.h"
#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"

#include <qvx/qt/blockers.h>
#include <qvx/qt/xml_string.h>

#include <QDebug>

using namespace qvx::h::table_text;

namespace {

constexpr int no_id = -1;
constexpr int format_version_number = 1;

/// The cell's payload: a typed cell writes its own, any other item its text.
QString payload_of(QTableWidgetItem& cell) {
    if (auto* typed = dynamic_cast<QVX_H_TwItem*>(&cell)) return typed->writeXmlString();
    return cell.text() + item_separator + unknown_item;
}

}  // namespace

QString QVX_H_TableWidget::writeXMLstring() const {
    QString text = "\n " + objectName() + "(\n" + info_begin;
    text += qvx_qt_writeXMLpart(qvx::xml::write(format_version_number), format_version);
    text += qvx_qt_writeXMLpart(qvx::xml::write(rowCount()), row_count);
    text += qvx_qt_writeXMLpart(qvx::xml::write(columnCount()), column_count);
    text += info_end + "\n";
    for (int row = 0; row < rowCount(); ++row) text += writeRow(row) + line_end;
    return text + ")";
}

QString QVX_H_TableWidget::writeRow(int row) const {
    QString line;
    for (int column = 0; column < columnCount(); ++column) {
        const int id = getColumnId(column);
        if (id == no_id) {
            qDebug().noquote() << QString("Error: Spalte %1 hat keine ID.").arg(column);
            continue;
        }
        if (QTableWidgetItem* cell = item(row, column))
            line += qvx::xml::write(id) + item_separator + payload_of(*cell) + cell_end;
    }
    return line;
}

void QVX_H_TableWidget::readXMLstring(const QString& text) {
    if (text.isEmpty()) return;
    const QString entry = qvx_qt_readXMLpart(text, 0, objectName());
    if (entry.isEmpty()) return;
    const QStringList parts = entry.split(info_end, Qt::SkipEmptyParts);
    if (parts.size() < 2) return;
    const QVX_QT_SignalBlocker quiet(this);
    const QVX_QT_UpdateBlocker still(this);
    const QStringList lines = parts[1].split(line_end);
    setRowCount(static_cast<int>(lines.size()) - 1);
    for (int row = 0; row < rowCount(); ++row) readRow(row, lines[row]);
}

// Empty pieces count, so that an entry of an empty text reads as that text.
void QVX_H_TableWidget::readRow(int row, const QString& line) {
    for (const QString& entry : line.split(cell_end, Qt::SkipEmptyParts)) {
        const QStringList pieces = entry.split(item_separator);
        if (pieces.size() < 3) continue;
        bool isId = false;
        const int id = pieces.front().trimmed().toInt(&isId);
        const int column = isId ? getColumnNumber(id) : -1;
        if (column < 0) continue;
        const QString payload = entry.mid(entry.indexOf(item_separator) + item_separator.size());
        if (auto* typed = dynamic_cast<QVX_H_TwItem*>(item(row, column)))
            typed->readXmlString(payload);
        else
            xmlHelperCreateItem(row, id, payload, pieces.back());
    }
}

void QVX_H_TableWidget::xmlHelperCreateItem(int row, int id, const QString& cell, const QString& tag) {
    if (cell.isEmpty() || tag.isEmpty()) return;
    const int column = getColumnNumber(id);
    if (auto* header = dynamic_cast<QVX_H_TwHeaderItem*>(horizontalHeaderItem(column))) {
        QTableWidgetItem* made = header->createEmptyItem();
        if (auto* typed = dynamic_cast<QVX_H_TwItem*>(made)) {
            if (placeOwn(row, column, typed)) typed->readXmlString(cell);
            return;
        }
        delete made;
    }
    placeOwn(row, column, new QVX_QT_TableWidgetItem(cell.left(cell.lastIndexOf(item_separator))));
}
