// The module's calls of the line printer.

#include "print/print_calls.h"

#include <algorithm>

#include "print/core_settings.h"
#include "qvx/q/c_api.h"
#include "qvx/report/c_api.h"

namespace kolt {

namespace {

constexpr int lineFeed = 10;

}  // namespace

void prtText(int column, const QString& text, int symbol, int attributes) {
    qvx_prt_text(column, text.toUtf8().constData(), symbol, 0, attributes);
}

void prtField(const QString& text, int width) {
    prtText(0, width > 1 && !text.isEmpty() && !text.startsWith(u' ') ? u' ' + text : text);
}

int fieldWidth(const QString& format) {
    const int percent = int(format.indexOf(u'%'));
    int width = 0;
    for (int at = percent + 1; percent >= 0 && at < format.size() && format.at(at).isDigit(); ++at)
        width = std::min(width * 10 + format.at(at).digitValue(), 1000);
    return width;
}

void prtUeberText(int column, const QString& text, int symbol, int attributes) {
    qvx_prt_ueber_text(column, text.toUtf8().constData(), symbol, 0, attributes);
}

void prtTempClear() {
    qvx_prt_temp_clear();
}

void prtTempText(int column, const QString& text, int symbol, int attributes) {
    qvx_prt_temp_text(column, text.toUtf8().constData(), symbol, 0, attributes);
}

QString prtTempGetLine(int size) {
    QByteArray buffer(4 * size + 1, '\0');
    qvx_prt_temp_getline(buffer.data(), int(buffer.size()));
    return QString::fromUtf8(buffer.constData()).left(size);
}

void printBlanks(int count) {
    printRun(QLatin1Char(' '), count);
}

void printRun(QChar character, int count) {
    if (count > 0)
        qvx_prt_char(character.unicode(), count);
}

void headingBlanks(int count) {
    if (count > 0)
        qvx_prt_ueber_char(' ', count);
}

void endLine() {
    qvx_prt_posi(lineFeed);
}

void printDashes(int count) {
    printRun(QLatin1Char('-'), count);
    endLine();
}

void endHeading() {
    qvx_prt_ueber_nl(0);
}

void clearHeadings() {
    qvx_prt_ueber_init();
}

int freeLines() {
    return qvx_q_get_param(freeLinesSetting);
}

}  // namespace kolt
