// Formatting a program's echoed input (name = value lines) into a table of one or two columns.

#include <QHash>
#include <cmath>
#include <map>
#include <optional>

#include "module_reader.h"
#include "qvx/t/markup.h"

namespace {

/// The width of an input table without cell definitions to go by.
constexpr int default_width = 100;
/// The view flag that widens input tables, and by how much.
constexpr int wide_tables_flag = 0x1000;
constexpr double wide_tables_factor = 1.4;
/// Rows are not broken before this column.
constexpr int first_break_column = 20;

struct Pair {
    QString key;
    QString value;
};

/// Where the line's value is parted from its name: its first "=", else the list's default column when the line
/// reaches it; -1 for neither.
int equalsPosition(const RpqLine& line, int defaultPosition) {
    const int found = line.text.indexOf(QLatin1Char('='));
    const int position = found >= 0 ? found : defaultPosition;
    return position >= 0 && position < line.text.size() ? position : -1;
}

QString firstWord(const QString& text) {
    return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

/// The name and value pairs of the pending input lines; lines with the same value share one pair. A line joins the
/// first earlier pair whose value it repeats from the column that pair's value starts at.
std::vector<Pair> pairsOf(const std::vector<RpqLine>& lines, int defaultPosition) {
    std::vector<Pair> pairs;
    std::vector<int> valueColumns;  ///< of each pair, where its value starts; -1 for a line without a name
    // The pairs with a name, by the column their value starts at and their value from there on, so that a long input
    // is joined in time in proportion to its length.
    std::map<int, QHash<QString, std::size_t>> named;
    for (const RpqLine& line : lines) {
        std::optional<std::size_t> joined;
        for (const auto& [column, values] : named) {
            const auto found = values.constFind(line.text.mid(column));
            if (found != values.constEnd() && (!joined || *found < *joined)) joined = *found;
        }
        if (joined) {
            const int column = valueColumns[*joined];
            pairs[*joined].key += QStringLiteral(", ") + firstWord(line.text.left(column));
            continue;
        }
        const int position = equalsPosition(line, defaultPosition);
        valueColumns.push_back(position);
        if (position < 0) {
            pairs.push_back({QString(), line.text});
            continue;
        }
        named[position].insert(line.text.mid(position), pairs.size());
        pairs.push_back({firstWord(line.text.left(position)), line.text.mid(position + 1).trimmed()});
    }
    return pairs;
}

int longest(const std::vector<Pair>& pairs, std::size_t from, std::size_t to, QString Pair::*part) {
    int length = 0;
    for (std::size_t at = from; at < to; ++at) length = std::max(length, static_cast<int>((pairs[at].*part).size()));
    return length;
}

/// Puts pairs side by side in two columns where the width allows it.
std::vector<Pair> arrangeColumns(const std::vector<Pair>& pairs, int width) {
    constexpr std::size_t fewest_for_columns = 4;
    if (pairs.size() < fewest_for_columns) return pairs;
    std::size_t fitting = 0;
    while (fitting < pairs.size() && pairs[fitting].key.size() + pairs[fitting].value.size() + 5 <= width / 2.0)
        ++fitting;
    const std::size_t taking = fitting >= fewest_for_columns ? fitting : pairs.size();
    const std::size_t left = (taking + 1) / 2;
    const int leftKey = longest(pairs, 0, left, &Pair::key);
    const int leftValue = longest(pairs, 0, left, &Pair::value);
    const int rightKey = longest(pairs, left, taking, &Pair::key);
    const int rightValue = longest(pairs, left, taking, &Pair::value);
    if (leftKey + leftValue + rightKey + rightValue + 7 >= width - 2) return pairs;
    std::vector<Pair> rows;
    for (std::size_t at = 0; at < left; ++at) {
        Pair row = pairs[at];
        const std::size_t right = left + at;
        if (right < taking)
            row.value = row.value.leftJustified(leftValue + 7) + pairs[right].key.leftJustified(rightKey + 1) +
                        pairs[right].value;
        rows.push_back(std::move(row));
    }
    rows.insert(rows.end(), pairs.begin() + static_cast<std::ptrdiff_t>(taking), pairs.end());
    return rows;
}

/// Where `text` is broken hard at `width`: before the character the width would part, a letter with its accents,
/// a flag or joined emoji kept whole; after the first character past `start` where that one alone is wider, so
/// that each line takes some of the value.
int hardBreak(const QString& text, int start, int width) {
    const int cut = qvx_t_wholeCharacterCut(text, width);
    if (cut > start) return cut;
    int end = start + 1;
    while (end < text.size() && qvx_t_wholeCharacterCut(text, end) != end) ++end;
    return end;
}

/// The pieces of a row of `width` columns: broken at the last blank of the value up to the width, or hard at
/// the width, each continuation indented by `indent`.
QStringList wrapRow(const QString& row, int valueStart, int indent, int width) {
    QStringList pieces;
    QString rest = row;
    int start = valueStart;
    while (rest.size() > width) {
        int cut = -1;
        for (int at = std::min(width, static_cast<int>(rest.size()) - 1); at > start && at >= first_break_column; --at) {
            if (rest[at] == QLatin1Char(' ')) {
                cut = at;
                break;
            }
        }
        const QString piece = rest.left(cut >= 0 ? cut : hardBreak(rest, start, width));
        rest = QString(indent, QLatin1Char(' ')) + rest.mid(cut >= 0 ? cut + 1 : piece.size());
        pieces << piece;
        start = indent;
    }
    pieces << rest;
    return pieces;
}

}  // namespace

void RpqModuleReader::flushInputTable() {
    if (!pendingInput || pendingInput->empty()) return;
    const std::unique_ptr<RpqLineList> pending = std::move(pendingInput);
    if (!list) newPage(model.reading.names.inputData, RpqFlag::inputData, RpqPageCode::text, 0);

    std::vector<RpqLine> nameLines;
    for (RpqLine& line : pending->lines) {
        if (line.kind == RpqKind::pendingText) {
            RpqLine text;
            text.code = RpqCode::inputText;
            text.text = line.text;
            list->appendText(std::move(text));
        } else {
            nameLines.push_back(std::move(line));
        }
    }

    int width = default_width;
    for (auto at = list->lines.rbegin(); at != list->lines.rend(); ++at) {
        if (at->cells) {
            width = at->cells->rowWidth(1);
            break;
        }
    }
    if (model.reading.viewFlags & wide_tables_flag) width = static_cast<int>(std::lround(width * wide_tables_factor));

    const std::vector<Pair> rows = arrangeColumns(pairsOf(nameLines, pending->defaultEqualsPos), width);
    const int keyWidth = longest(rows, 0, rows.size(), &Pair::key) + 1;
    auto after = list->lines.end();
    for (auto at = list->lines.begin(); at != list->lines.end(); ++at)
        if (at->kind == RpqKind::text) after = at;
    for (const Pair& row : rows) {
        const QString text = row.key.leftJustified(keyWidth) + row.value;
        const QStringList pieces =
            keyWidth + 1 < width - 4 ? wrapRow(text, keyWidth, keyWidth + 1, width) : QStringList{text};
        for (const QString& piece : pieces) {
            RpqLine line;
            line.code = RpqCode::inputTable;
            line.text = piece;
            after = after == list->lines.end() ? list->appendText(std::move(line))
                                               : list->insertAfter(after, std::move(line));
        }
    }
    closeBlock(1);
}
