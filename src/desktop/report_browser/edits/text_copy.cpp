#include "pgrview/text_copy.h"

#include <algorithm>
#include <vector>

namespace {

/// The columns a conversion can mark, and so the longest line it converts.
constexpr int marked_columns = 4096;

bool isSeparator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E'); }

/// Reads the words of one line: points of numbers become `decimal`, and the column after each number is
/// marked. `numbers` counts the numbers found so far, over all lines.
void scanLine(QString& line, QChar decimal, std::vector<bool>& marked, int& numbers) {
    int at = 0;
    while (at < line.size()) {
        while (at < line.size() && isSeparator(line[at])) ++at;
        if (at >= line.size()) return;
        bool number = true;
        int points = 0;
        for (; at < line.size() && !isSeparator(line[at]); ++at) {
            const QChar c = line[at];
            const bool followedByBlank = at + 1 < line.size() && isSeparator(line[at + 1]);
            bool fails = false;
            if (c == QLatin1Char('.')) {
                fails = ++points > 1;
                if (!fails || numbers > 0) line[at] = decimal;
            } else if (!c.isDigit()) {
                fails = !isSign(c) || followedByBlank;
            }
            if (fails && numbers == 0) {
                number = false;
                break;
            }
        }
        if (!number) {
            while (at < line.size() && !isSeparator(line[at])) ++at;
            continue;
        }
        if (at >= line.size()) return;
        ++numbers;
        marked[at] = true;
    }
}

/// Turns the blank run before the first blank at or after each marked column into a tab.
void setTabs(QString& line, const std::vector<bool>& marked) {
    for (int column = 0; column < std::min(static_cast<int>(line.size()), marked_columns); ++column) {
        if (!marked[column]) continue;
        int at = column;
        while (at < line.size() && line[at] != QLatin1Char(' ')) ++at;
        while (at > 0 && at < line.size() && line[at - 1] == QLatin1Char(' ')) --at;
        if (at >= line.size() || line[at] != QLatin1Char(' ')) return;
        line[at] = QLatin1Char('\t');
    }
}

}  // namespace

ColumnRange copiedColumns(int start, int end, int width) {
    if ((start < 0 && end < 0) || (start >= width && end >= width)) return {0, width, true};
    ColumnRange range{std::max(start, 0), std::min(end, width), false};
    if (range.end < range.first) range = {std::max(end, 0), std::min(start, width), false};
    return range;
}

QStringList spreadsheetLines(QStringList lines, QChar decimal) {
    std::vector<bool> marked(marked_columns, false);
    int numbers = 0;
    for (QString& line : lines) {
        if (line.size() >= marked_columns) return lines;
        scanLine(line, decimal, marked, numbers);
    }
    for (QString& line : lines) setTabs(line, marked);
    return lines;
}
