#include "qvx/qt/clipboard_cells.h"

#include <limits>
#include <utility>

namespace qvx::qt {
namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kTab = QLatin1Char('\t');
const QChar kLineFeed = QLatin1Char('\n');
const QChar kReturn = QLatin1Char('\r');

/// The length of the line end at `at`: 1 for a line feed, 2 for a carriage return and line feed, else 0.
int line_end_at(const QString& text, int at) {
    if (at < text.size() && text.at(at) == kLineFeed) {
        return 1;
    }
    return at + 1 < text.size() && text.at(at) == kReturn && text.at(at + 1) == kLineFeed ? 2 : 0;
}

bool ends_cell_at(const QString& text, int at) {
    return at == text.size() || text.at(at) == kTab || line_end_at(text, at) > 0;
}

/// Reads the quoted cell that starts at `at` into `cell` and moves `at` past its closing quote; false, with
/// both left as they were, where the quote does not close right before a tab, a line end or the end of the text.
bool read_quoted(const QString& text, int& at, QString& cell) {
    QString read;
    for (int i = at + 1; i < text.size(); ++i) {
        if (text.at(i) != kQuote) {
            read += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == kQuote) {
            read += kQuote;
            ++i;
        } else if (ends_cell_at(text, i + 1)) {
            at = i + 1;
            cell = read;
            return true;
        } else {
            return false;
        }
    }
    return false;
}

QString read_plain(const QString& text, int& at) {
    const int start = at;
    while (!ends_cell_at(text, at)) {
        ++at;
    }
    return text.mid(start, at - start);
}

/// Reads the row that starts at `at`, keeping its first `most` cells and counting all in `cells`, and moves `at`
/// to the start of the next row, or past the end after the last.
std::vector<QString> read_row(const QString& text, int& at, std::size_t most, std::size_t& cells) {
    std::vector<QString> row;
    for (cells = 1;; ++cells) {
        QString cell;
        if (at >= text.size() || text.at(at) != kQuote || !read_quoted(text, at, cell)) {
            cell = read_plain(text, at);
        }
        if (row.size() < most) {
            row.push_back(std::move(cell));
        }
        if (at < text.size() && text.at(at) == kTab) {
            ++at;
            continue;
        }
        at += line_end_at(text, at);
        if (at == text.size()) {
            ++at;
        }
        return row;
    }
}

/// The text without the line end that may close it.
QStringView without_final_line_end(const QString& text) {
    QStringView single(text);
    if (single.endsWith(kLineFeed)) {
        single.chop(1);
        if (single.endsWith(kReturn)) {
            single.chop(1);
        }
    }
    return single;
}

/// One cell copied alone in quotes, as a cell starting with a quote or holding a lone carriage return is;
/// else the text as it stands.
QString single_cell(const QString& single) {
    int at = 0;
    QString cell;
    if (single.startsWith(kQuote) && read_quoted(single, at, cell) && at == single.size()) {
        return cell;
    }
    return single;
}

}  // namespace

QString clipboard_cell_text(const QString& cell) {
    const bool quoted =
        cell.startsWith(kQuote) || cell.contains(kTab) || cell.contains(kLineFeed) || cell.contains(kReturn);
    if (!quoted) {
        return cell;
    }
    QString doubled = cell;
    doubled.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + doubled + kQuote;
}

QString clipboard_text(const ClipboardCells& rows) {
    QString text;
    for (const std::vector<QString>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += kTab;
            }
            text += clipboard_cell_text(row[i]);
        }
        text += kLineFeed;
    }
    return text;
}

ClipboardCells clipboard_cells(const QString& text) {
    ClipboardCells rows;
    int at = 0;
    std::size_t cells = 0;
    while (at <= text.size()) {
        rows.push_back(read_row(text, at, std::numeric_limits<std::size_t>::max(), cells));
    }
    return rows;
}

ClipboardCells pasted_cells(const QString& text) {
    PastedRows reader(text);
    ClipboardCells rows;
    while (std::optional<std::vector<QString>> row = reader.next()) {
        rows.push_back(std::move(*row));
    }
    return rows;
}

PastedRows::PastedRows(QString text) : text_(std::move(text)) {
    const QStringView single = without_final_line_end(text_);
    single_ = !single.contains(kTab) && !single.contains(kLineFeed);
    if (single_) {
        text_ = single_cell(single.toString());
    }
}

std::optional<std::vector<QString>> PastedRows::next(std::size_t most) {
    if (atEnd()) {
        return std::nullopt;
    }
    if (single_) {
        at_ = text_.size() + 1;
        cells_of_last_row_ = 1;
        return most == 0 ? std::vector<QString>{} : std::vector<QString>{text_};
    }
    return read_row(text_, at_, most, cells_of_last_row_);
}

}  // namespace qvx::qt
