#include "qvx/h/constants.h"
#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"

#include <qvx/qt/blockers.h>
#include <qvx/qt/xml_string.h>

#include <QDebug>

#include <algorithm>
#include <iterator>

using namespace qvx::h::table_text;

namespace {

constexpr int no_id = -1;
constexpr int format_version_number = 1;
// Written only when a cell's text would otherwise be misread, so that every other table keeps the first form.
constexpr int escaped_format_version = 2;

struct Escape {
    QChar plain;
    QLatin1String escaped;
};

// With these four escaped a text holds no separator, no marker and no bracket.
const Escape escapes[] = {
    {QChar('%'), QLatin1String("%25")},
    {QChar('('), QLatin1String("%28")},
    {QChar(')'), QLatin1String("%29")},
    {QChar('='), QLatin1String("%3D")},
};

QString escaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const auto* escape = std::find_if(std::begin(escapes), std::end(escapes),
                                          [c](const Escape& entry) { return entry.plain == c; });
        if (escape == std::end(escapes))
            out += c;
        else
            out += escape->escaped;
    }
    return out;
}

QString unescaped(const QString& text) {
    QString out;
    for (int at = 0; at < text.size(); ++at) {
        const QStringRef rest = text.midRef(at, 3);
        const auto* escape = std::find_if(std::begin(escapes), std::end(escapes),
                                          [&rest](const Escape& entry) { return rest == entry.escaped; });
        if (escape == std::end(escapes)) {
            out += text[at];
        } else {
            out += escape->plain;
            at += 2;
        }
    }
    return out;
}

bool brackets_balance(const QString& text) {
    int depth = 0;
    for (const QChar c : text) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

/// Whether the first form would read `text` back as something else, or hand a part of it to another control
/// whose state is saved beside the table's.
bool misread(const QString& text) {
    return text.contains(item_separator) || text.endsWith('=') || !brackets_balance(text) ||
           qvx_qt_holdsXMLpartOpening(text) ||
           text.contains(cell_end.trimmed()) || text.contains(line_end.trimmed()) || text.contains(info_end);
}

/// Where a payload's text (or number) ends: before the fields its item type writes after it, which never hold
/// "=", so they are counted from the end.
int text_end(const QString& payload) {
    const QString tag = payload.mid(payload.lastIndexOf(item_separator) + item_separator.size());
    const int fields = tag == simple_check ? 4 : tag == editable_combo ? 2 : 1;
    const int separator = static_cast<int>(item_separator.size());
    int at = static_cast<int>(payload.size());
    for (int field = 0; field < fields && at >= separator; ++field)
        at = static_cast<int>(payload.lastIndexOf(item_separator, at - separator));
    return std::max(at, 0);
}

/// The cell's payload: a typed cell writes its own, any other item its text.
QString payload_of(QTableWidgetItem& cell) {
    if (auto* typed = dynamic_cast<QVX_H_TwItem*>(&cell)) return typed->writeXmlString();
    return cell.text() + item_separator + unknown_item;
}

}  // namespace

QString QVX_H_TableWidget::writeXMLstring() const {
    QString text = "\n " + objectName() + "(\n" + info_begin;
    const bool escape = textsNeedEscapes();
    text += qvx_qt_writeXMLpart(qvx::xml::write(escape ? escaped_format_version : format_version_number),
                                format_version);
    text += qvx_qt_writeXMLpart(qvx::xml::write(rowCount()), row_count);
    text += qvx_qt_writeXMLpart(qvx::xml::write(columnCount()), column_count);
    text += info_end + "\n";
    for (int row = 0; row < rowCount(); ++row) text += writeRow(row, escape) + line_end;
    return text + ")";
}

bool QVX_H_TableWidget::textsNeedEscapes() const {
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QTableWidgetItem* cell = item(row, column); cell && getColumnId(column) != no_id) {
                const QString payload = payload_of(*cell);
                if (misread(payload.left(text_end(payload)))) return true;
            }
    return false;
}

QString QVX_H_TableWidget::writeRow(int row, bool escape) const {
    QString line;
    for (int column = 0; column < columnCount(); ++column) {
        const int id = getColumnId(column);
        if (id == no_id) {
            qDebug().noquote() << QString("Error: Spalte %1 hat keine ID.").arg(column);
            continue;
        }
        QTableWidgetItem* cell = item(row, column);
        if (!cell) continue;
        QString payload = payload_of(*cell);
        if (escape) {
            const int end = text_end(payload);
            payload = escaped(payload.left(end)) + payload.mid(end);
        }
        line += qvx::xml::write(id) + item_separator + payload + cell_end;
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
    // A line is read cell by cell; a sorted table would move its row after the first cell of the sorted column.
    const QVX_QT_SortingBlocker unsorted(this);
    const bool escaped = qvx_qt_readXMLpart(parts[0], 0, format_version).toInt() == escaped_format_version;
    const QStringList lines = parts[1].split(line_end);
    setRowCount(static_cast<int>(lines.size()) - 1);
    for (int row = 0; row < rowCount(); ++row) readRow(row, lines[row], escaped);
}

// Empty pieces count, so that an entry of an empty text reads as that text.
void QVX_H_TableWidget::readRow(int row, const QString& line, bool escaped) {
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
        // An escaped text holds no "=", so its item took it whole; it is then shown as it was written.
        const QString text = payload.left(text_end(payload));
        QTableWidgetItem* cell = item(row, column);
        if (escaped && cell && cell->text() == text) cell->setText(unescaped(text));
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
