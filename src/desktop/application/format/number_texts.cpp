#include <qvx/qt/formatting.h>
#include <qvx/units/decimal_text.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int general_digits = 6;

bool is_plain_decimal(const QString& text) {
    bool dot = false;
    for (int at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character.isDigit()) {
            continue;
        }
        if (character == '.' && !dot) {
            dot = true;
            continue;
        }
        if ((character == '+' || character == '-') && at == 0) {
            continue;
        }
        return false;
    }
    return true;
}

// Leading blanks and zeros go, signs stay, up to the first digit 1 to 9 or the ".".
QString without_leading_zeros(const QString& whole) {
    QString result;
    bool significant = false;
    for (const QChar character : whole) {
        if (!significant && (character == ' ' || character == '0')) {
            continue;
        }
        if (character.isDigit()) {
            significant = true;
        }
        result += character;
    }
    return result;
}

struct Run {
    int first;
    int last;
};

QList<Run> runs_of(const QList<int>& list) {
    QList<Run> runs;
    for (const int number : list) {
        // In 64 bits: the largest int has no successor, where int arithmetic would make the smallest one.
        if (!runs.isEmpty() && qint64{number} == qint64{runs.last().last} + 1) {
            runs.last().last = number;
        } else {
            runs << Run{number, number};
        }
    }
    return runs;
}

QStringList range_items(const QList<int>& list) {
    QStringList items;
    for (const Run& run : runs_of(list)) {
        items << (run.first == run.last ? QString::number(run.first)
                                        : QString::number(run.first) + "-" + QString::number(run.last));
    }
    return items;
}

/// The decimals asked for, at most the most numbers are written with: more hold nothing, and a count near the
/// int's limit would never end.
int written_decimals(int decimals) {
    return std::min(decimals, qvx::units::most_decimals);
}

}  // namespace

QString qvx_qt_formatDecimalValue(float value, int asked) {
    const int decimals = written_decimals(asked);
    QString text = QString::number(static_cast<double>(value), 'g', general_digits);
    // "nan" and "inf" take no decimals: "nan.00" would read as a number.
    if (!std::isfinite(value)) {
        return text;
    }
    // A cut exponent text would show a wrong number: such values are written in fixed form.
    if (text.contains('e')) {
        text = QString::number(static_cast<double>(value), 'f', std::max(decimals, 0));
    }
    if (decimals <= 0) {
        return text;
    }
    if (!text.contains('.')) {
        text += '.';
    }
    const int dot = text.indexOf('.');
    while (text.size() - dot - 1 < decimals) {
        text += '0';
    }
    return text.left(dot + 1 + decimals);
}

QString qvx_qt_formatToDouble(const QString& text, int asked) {
    const int decimals = written_decimals(asked);
    if (decimals < 0 || text.isEmpty() || text == "-" || !is_plain_decimal(text)) {
        return text;
    }
    QString result = text;
    if (!result.contains('.')) {
        result += '.';
    }
    const int dot = result.indexOf('.');
    // Only trailing zeros past the decimals go; a zero among other digits stays.
    while (result.size() > dot + decimals + 1 && result.endsWith('0')) {
        result.chop(1);
    }
    while (result.size() - dot - 1 < decimals) {
        result += '0';
    }
    QString whole = without_leading_zeros(result.left(dot));
    if (whole.isEmpty()) {
        whole = "0";
    } else if (whole == "+" || whole == "-") {
        whole += '0';
    }
    return whole + result.mid(dot);
}

QString qvx_qt_getFormattedString(const QList<int>& list) {
    return range_items(list).join(',');
}

QStringList qvx_qt_getFormattedStringList(const QString& prefix, const QList<int>& list, int width) {
    QStringList lines;
    const QStringList items = range_items(list);
    if (items.isEmpty()) {
        return lines;
    }
    QString line = prefix;
    bool line_has_item = false;
    for (int index = 0; index < items.size(); ++index) {
        const QString piece = items[index] + (index + 1 < items.size() ? "," : "");
        if (line_has_item && line.size() + piece.size() > width) {
            lines << line;
            line = prefix;
        }
        line += piece;
        line_has_item = true;
        // Only an item longer than a whole line is cut. A width that the prefix fills leaves no room to cut
        // into, and each item then stands whole on a line of its own.
        while (line.size() > width && width > prefix.size()) {
            lines << line.left(width);
            line = prefix + line.mid(width);
        }
    }
    lines << line;
    return lines;
}

QStringList qvx_qt_getDralixGenerationList(const QList<int>& list) {
    QStringList items;
    for (const Run& run : runs_of(list)) {
        items << (run.first == run.last ? QString::number(run.first)
                                        : "(" + QString::number(run.first) + " " + QString::number(run.last) + " 1)");
    }
    return items;
}
