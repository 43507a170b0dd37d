/*
 * Cuts a text into lines in one forward pass; an empty text gives no lines, and a closing line end
 * adds no empty line behind it.
 */
#include "lists/ended_lines.h"

#include <algorithm>

std::vector<EndedLine> ended_lines(const QString& text) {
    std::vector<EndedLine> lines;
    int start = 0;
    while (start < text.size()) {
        int end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r')) ++end;
        // Held within the text, so a last line without an end gets an empty one.
        int next = std::min(end + 1, static_cast<int>(text.size()));
        if (text.mid(end, 2) == QLatin1String("\r\n")) ++next;
        lines.push_back({text.mid(start, end - start), text.mid(end, next - end)});
        start = next;
    }
    return lines;
}
