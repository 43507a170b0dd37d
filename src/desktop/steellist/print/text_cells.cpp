// Texts in the cells of the printed lists.

#include "print/text_cells.h"

#include <algorithm>
#include <vector>

#include "qvx/report/line_columns.h"
#include "qvx/t/markup.h"
#include "reader/numbers.h"

namespace kolt {

int shownWidth(const QString& text) {
    return qvx_t_cleanedLen(text);
}

QString withinColumns(const QString& text, int columns) {
    return QString::fromStdString(qvx::report::within_columns(text.toStdString(), std::size_t(std::max(columns, 0))));
}

int lineCutAt(const QString& text, int shown) {
    return qvx_t_wholeNativePos(text, shown);
}

namespace {

struct OpenTag {
    int id;
    QString text;
};

/// The bold, italic, underline, colour and edit-field tags of `text` open at its raw index `at`, in the order they
/// were opened.
std::vector<OpenTag> openTagsAt(const QString& text, int at) {
    std::vector<OpenTag> open;
    for (int position = 0; position < std::min(at, int(text.size()));) {
        // "<<" is a bracket of the text, never the start of a tag.
        if (text.mid(position, 2) == QLatin1String("<<")) {
            position += 2;
            continue;
        }
        const int length = qvx_t_tagLen(text, position);
        const int id = length > 0 ? qvx_t_tagId(text, position, length) : 0;
        if (id > 0) {
            open.push_back({id, text.mid(position, length)});
        } else if (id < 0) {
            const auto last = std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& tag) { return tag.id == -id; });
            if (last != open.rend())
                open.erase(std::next(last).base());
        }
        position += length > 0 ? length : 1;
    }
    return open;
}

}  // namespace

QString tagsOpenAt(const QString& text, int at) {
    QString tags;
    // An edit field holds one value: the rest of a field cut in two is no field of its own.
    for (const OpenTag& tag : openTagsAt(text, at))
        if (tag.id != MarkupTag::editField)
            tags += tag.text;
    return tags;
}

QString tagsClosingAt(const QString& text, int at) {
    const std::vector<OpenTag> open = openTagsAt(text, at);
    QString tags;
    for (auto tag = open.rbegin(); tag != open.rend(); ++tag)
        tags += tag->id == MarkupTag::editField ? QStringLiteral("</edit>") : QStringLiteral("</") + tag->text.mid(1);
    return tags;
}

QString paddedCell(const QString& text, int width, bool left) {
    const QString blanks(std::max(width - shownWidth(text), 0), QLatin1Char(' '));
    return left ? text + blanks : blanks + text;
}

QString formattedText(const QString& text, const QString& format) {
    const int percent = int(format.indexOf(QLatin1Char('%')));
    const int conversion = percent < 0 ? -1 : int(format.indexOf(QLatin1Char('s'), percent));
    if (conversion < 0)
        return format;
    QString widthText = format.mid(percent + 1, conversion - percent - 1);
    // Flags come before the width; only "-" changes a text's cell.
    bool left = false;
    while (!widthText.isEmpty() && QStringLiteral("-+ #0").contains(widthText[0])) {
        left = left || widthText[0] == QLatin1Char('-');
        widthText.remove(0, 1);
    }
    const int width = widthText.section(QLatin1Char('.'), 0, 0).toInt();
    return format.left(percent) + paddedCell(text, width, left) + format.mid(conversion + 1);
}

QString formattedNumber(double value, const QString& format) {
    return printedText(value, format.toStdString());
}

}  // namespace kolt
