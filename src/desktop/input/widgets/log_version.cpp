#include "qvx/h/log_version.h"

#include <qvx/qt/log_versions.h>
#include <qvx/qt/plain_file.h>

#include <QTextStream>

QString QVX_H_GetLogVersion::notavailable = QStringLiteral("not available");
bool QVX_H_GetLogVersion::isTranslated = false;

namespace {

constexpr int version_row = 4;

/// What the scan of a log knows between its positions.
struct LogScan {
    int row = 0;
    int cell = 0;
    bool inComment = false;
    bool collecting = false;
    bool skipToTagEnd = false;
    bool cellComplete = false;
    QString cellText;

    /// Scans one line; true once the version cell is complete.
    bool scanLine(const QString& line);

  private:
    /// Handles the position; answers the position to go on from, or -1 for the next line.
    int step(const QString& line, int position);
};

/// Whether `tag` stands at `position` of `line`, in any case. Each character is compared on its own: upper-casing
/// the line would turn "ß" into "SS" and move every later tag.
bool at(const QString& line, int position, const char* tag) {
    return QStringView(line).mid(position).startsWith(QLatin1String(tag), Qt::CaseInsensitive);
}

bool LogScan::scanLine(const QString& line) {
    int position = 0;
    while (position <= line.size()) {
        if (skipToTagEnd) {
            const int end = line.indexOf('>', position);
            if (end < 0) return false;
            skipToTagEnd = false;
            position = end + 1;
        }
        if (position >= line.size()) return false;
        if (cellComplete) return true;
        position = step(line, position);
        if (position < 0) return false;
    }
    return false;
}

int LogScan::step(const QString& line, int position) {
    const bool commented = inComment;
    if (!commented && at(line, position, "<TR")) {
        ++row;
        cell = 0;
    } else if (!commented && at(line, position, "<TD")) {
        if (++cell == 1 && row == version_row) {
            collecting = true;
            const int end = line.indexOf('>', position);
            if (end < 0) {
                skipToTagEnd = true;
                return -1;
            }
            return end + 1;
        }
    } else if (at(line, position, "-->")) {
        inComment = false;
    } else if (!commented && collecting && at(line, position, "</TD")) {
        collecting = false;
        cellComplete = true;
    } else {
        const bool opensComment = at(line, position, "<!--");
        if (opensComment) inComment = true;
        if (!commented && !opensComment && at(line, position, "</TABLE")) {
            row = 0;
            cell = 0;
        }
        if (collecting) cellText += line[position];
    }
    return position + 1;
}

/// The piece of the cell text between the tags around its first point (or comma), up to a tab.
QString version_of(const QString& cellText) {
    QString text = cellText.trimmed();
    QString unused;
    bool complete = false;
    if (qvx_qt_getCellVersion(text, unused, complete, nullptr)) return text;
    // Without a point or comma: the text after the last '>', a final '<' left out.
    const int start = text.lastIndexOf('>') + 1;
    const int end = text.endsWith('<') ? text.size() - 1 : text.size();
    return text.mid(start, std::max(0, end - start)).section('\t', 0, 0);
}

}  // namespace

QString QVX_H_GetLogVersion::getLogVersion(QFile* file) {
    if (!isTranslated) {
        notavailable = tr(notavailable.toUtf8().constData());
        isTranslated = true;
    }
    // Read through a file of its own, opened only where the name leads to a plain file: a named pipe would wait for
    // a writer. The caller's file keeps its name and stays closed.
    QFile opened;
    if (!file || !qvx_qt_openPlainFile(opened, file->fileName()))
        return notavailable;
    QTextStream stream(&opened);
    LogScan scan;
    QString line;
    while (stream.readLineInto(&line)) {
        if (scan.scanLine(line))
            return version_of(scan.cellText);
    }
    return notavailable;
}
