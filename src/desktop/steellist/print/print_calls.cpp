// The module's calls of the line printer.

#include "print/print_calls.h"

#include <algorithm>

#include <QVector>

#include "print/core_settings.h"
#include "qvx/project/record_fields.h"
#include "qvx/q/c_api.h"
#include "qvx/q/program.h"
#include "qvx/report/c_api.h"
#include "qvx/t/markup.h"
#include "reader/tokens.h"

namespace kolt {

namespace {

constexpr int lineFeed = 10;

/// Where a line being built stands: the next character's place, and the end of its last character that is no blank.
struct LineReach {
    int position = 0;
    int inked = 0;

    void put(int column, const QString& text) {
        // The page lays a line out as the text it shows, one column for each UTF-16 unit: its markup takes none,
        // and a character outside the basic plane takes two.
        const QString shown = qvx_t_removeTags(text);
        const int size = int(shown.size());
        // A column counts from 1; column 0 goes on where the line stands.
        position = std::max(position, column - 1) + size;
        int end = size;
        while (end > 0 && shown.at(end - 1) == u' ') --end;
        if (end > 0)
            inked = position - (size - end);
    }
};

/// The body and heading lines being built, and the farthest a line ended since the count began reached.
struct LineWidths {
    LineReach body;
    LineReach heading;
    int widest = 0;
};

LineWidths& lineWidths() {
    static LineWidths widths;
    return widths;
}

/// Ends `line` in the count.
void endInCount(LineReach& line) {
    LineWidths& widths = lineWidths();
    widths.widest = std::max(widths.widest, line.inked);
    line = LineReach{};
}

}  // namespace

void prtText(int column, const QString& text, int symbol, int attributes) {
    const QString shown = controlsAsBlanks(text);
    lineWidths().body.put(column, shown);
    qvx_prt_text(column, shown.toUtf8().constData(), symbol, 0, attributes);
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

void prtSetHeadText(int key, const QString& text) {
    qvx::q::set_program_text(key, controlsAsBlanks(text).toStdString());
}

void prtUeberText(int column, const QString& text, int symbol, int attributes) {
    const QString shown = controlsAsBlanks(text);
    lineWidths().heading.put(column, shown);
    qvx_prt_ueber_text(column, shown.toUtf8().constData(), symbol, 0, attributes);
}

void prtTempClear() {
    qvx_prt_temp_clear();
}

void prtTempText(int column, const QString& text, int symbol, int attributes) {
    qvx_prt_temp_text(column, controlsAsBlanks(text).toUtf8().constData(), symbol, 0, attributes);
}

QString prtTempGetLine(int size) {
    QByteArray buffer(4 * size + 1, '\0');
    qvx_prt_temp_getline(buffer.data(), int(buffer.size()));
    return qvx::project::cut(QString::fromUtf8(buffer.constData()), size);
}

void printBlanks(int count) {
    printRun(QLatin1Char(' '), count);
}

void printRun(QChar character, int count) {
    if (count <= 0)
        return;
    lineWidths().body.put(0, QString(count, character));
    qvx_prt_char(character.unicode(), count);
}

void headingBlanks(int count) {
    if (count <= 0)
        return;
    lineWidths().heading.put(0, QString(count, QLatin1Char(' ')));
    qvx_prt_ueber_char(' ', count);
}

void endLine() {
    endInCount(lineWidths().body);
    qvx_prt_posi(lineFeed);
}

void printDashes(int count) {
    printRun(QLatin1Char('-'), count);
    endLine();
}

void endHeading() {
    endInCount(lineWidths().heading);
    qvx_prt_ueber_nl(0);
}

void clearHeadings() {
    lineWidths().heading = LineReach{};
    qvx_prt_ueber_init();
}

void startLineCount() {
    lineWidths() = LineWidths{};
}

void countWholeLine(const QString& text) {
    LineReach line;
    line.put(0, text);
    endInCount(line);
}

int widestLine() {
    return lineWidths().widest;
}

int freeLines() {
    return qvx_q_get_param(freeLinesSetting);
}

}  // namespace kolt
