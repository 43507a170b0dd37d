/*
 * Turns the primitives of a picture node into numbered lines of plain text, and recognizes the
 * date and job stamps among page head lines. Each primitive gives one line with its kind, integers
 * and coordinates, and a text primitive a second one with its characters in quotes. Numbers count
 * from 1 in stored order, and text lines take none.
 */
#include "pgrview/text_export.h"

#include <QCoreApplication>

#include "pgrview/rpq_node.h"
#include "qvx/q/gks_items.h"
#include "qvx/t/char_buffers.h"

namespace {

constexpr int kindWithValue = 6;
constexpr int kindText = 13;
constexpr int kindHeadLine = 36;

QString coordinate(float value) {
    char buffer[64];
    return QString::fromLatin1(doublestr(buffer, static_cast<double>(value)));
}

// The second primitive, of kind 6 with value 302 and no integers or points, gives "2: 6(302)".
QString primitiveLine(int number, const RpqPrimitive& item) {
    QString line = QString::number(number) + QStringLiteral(": ") + QString::number(item.kind);
    if (item.kind == kindWithValue) line += QLatin1Char('(') + QString::number(item.value) + QLatin1Char(')');
    for (int integer : item.integers) line += QLatin1Char(' ') + QString::number(integer);
    if (!item.points.empty()) {
        line += QStringLiteral(" xyz ");
        for (float value : item.points) line += QLatin1Char(' ') + coordinate(value);
    }
    return line;
}

QString textLine(const RpqPrimitive& item) {
    const std::u32string text = qvx::q::gks::text_of(item.integers);
    return QStringLiteral("        \"") + QString::fromUcs4(text.data(), static_cast<int>(text.size())) +
           QLatin1Char('"');
}

}  // namespace

QString pictureExportLine(const RpqNode& picture) {
    return QCoreApplication::translate("RpqView", "Picture") + QStringLiteral(": ") + picture.displayText();
}

QStringList primitiveExportLines(const RpqNode& picture) {
    QStringList lines;
    int number = 0;
    for (const RpqPrimitive& item : picture.primitives) {
        lines << primitiveLine(++number, item);
        if (item.kind == kindText) lines << textLine(item);
    }
    return lines;
}

// The first five characters are skipped whatever they are: "  1 +$ Dat : " of kind 36 is a stamp,
// "$ Dat : " alone is not.
bool isPageHeadStamp(int kind, const QString& text) {
    if (kind != kindHeadLine || text.size() <= 5) return false;
    const QStringView rest = QStringView(text).mid(5);
    return rest.startsWith(QLatin1String("$ Dat : ")) || rest.startsWith(QLatin1String("$ Job : "));
}
