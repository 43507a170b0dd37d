// Texts in the cells of the printed lists.

#include "print/text_cells.h"

#include "reader/numbers.h"

namespace kolt {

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
    const QString cell = left ? text.leftJustified(width) : text.rightJustified(width);
    return format.left(percent) + cell + format.mid(conversion + 1);
}

QString formattedNumber(double value, const QString& format) {
    return printedText(value, format.toStdString());
}

}  // namespace kolt
