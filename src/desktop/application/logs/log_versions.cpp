#include <qvx/qt/file_names.h>
#include <qvx/qt/log_versions.h>
#include <qvx/qt/wide_string.h>

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "platform/private_file.h"

namespace {

QString not_available() {
    return QObject::tr("not available");
}

// The value of a meta line's `content="..."` part: the text behind its first "=" up to a further one,
// without double quotes.
QString meta_value(const QString& part) {
    return part.section('=', 1, 1).remove('"');
}

// The descriptions whose release may stand in their version cell, and how it is read from there.
enum class ReleaseRule { none, after_break, before_dot_and_dash, before_dash };

ReleaseRule release_rule(const QString& fileName) {
    const QString name = fileName.toLower();
    if (name.endsWith("zentrak-x.htm") || name.endsWith("qvxbase.htm")) {
        return ReleaseRule::before_dot_and_dash;
    }
    if (name.endsWith("quorvex.htm")) {
        return ReleaseRule::after_break;
    }
    if (name.endsWith("dovabase.htm")) {
        return ReleaseRule::before_dash;
    }
    return ReleaseRule::none;
}

// Sets `release` from the version cell's text by the rule of its description.
void release_from_cell(ReleaseRule rule, const QString& cell, QString& release) {
    switch (rule) {
        case ReleaseRule::after_break: {
            const int line_break = cell.indexOf("<br>", 0, Qt::CaseInsensitive);
            const int comma = line_break < 0 ? -1 : cell.indexOf(',', line_break);
            release = comma < 0 ? QString("23") : cell.mid(qMax(0, comma - 2), comma - qMax(0, comma - 2));
            break;
        }
        case ReleaseRule::before_dot_and_dash: {
            const int dot = cell.indexOf('.');
            const int dash = dot < 0 ? -1 : cell.indexOf('-', dot + 1);
            if (dash >= 0) {
                release = cell.left(dot) + cell.mid(dot + 1, dash - dot - 1);
            }
            break;
        }
        case ReleaseRule::before_dash:
            release = cell.section('-', 0, 0);
            break;
        case ReleaseRule::none:
            break;
    }
}

// The state of the table scan, kept across lines.
struct TableScan {
    ReleaseRule rule = ReleaseRule::none;
    bool wantsRelease = false;
    int row = 0;
    int cell = 0;
    bool inVersionCell = false;
    bool versionCellComplete = false;
    bool inComment = false;
    bool waitingForTagEnd = false;
    bool releaseSeen = false;
    QString accumulated;
    QString release;
};

// Whether `marker` stands at `position` of `line`, in any case. Each character is compared on its own: upper-casing
// the line would turn "ß" into "SS" and move every later marker.
bool at(const QString& line, int position, QStringView marker) {
    return QStringView(line).mid(position).startsWith(marker, Qt::CaseInsensitive);
}

// Reads a release attribute on the line: the text between the quotes of its first `content=`.
void read_release_attribute(const QString& line, TableScan& scan) {
    const int content = line.indexOf("content=", 0, Qt::CaseInsensitive);
    const int opening = content < 0 ? -1 : line.indexOf('"', content);
    const int closing = opening < 0 ? -1 : line.indexOf('"', opening + 1);
    if (closing < 0) {
        return;
    }
    scan.releaseSeen = true;
    if (scan.rule != ReleaseRule::none) {
        scan.release = line.mid(opening + 1, closing - opening - 1);
    }
}

// Scans one line; true with `version` set when the version cell yielded one.
bool scan_line(const QString& line, TableScan& scan, QString& version) {
    for (int position = 0; position < line.size(); ++position) {
        if (scan.waitingForTagEnd) {
            const int end = line.indexOf('>', position);
            if (end < 0) {
                return false;
            }
            scan.waitingForTagEnd = false;
            position = end;
            continue;
        }
        if (scan.versionCellComplete) {
            QString text = scan.accumulated.trimmed();
            if (scan.wantsRelease && !scan.releaseSeen) {
                release_from_cell(scan.rule, text, scan.release);
            }
            if (qvx_qt_getCellVersion(text, scan.accumulated, scan.versionCellComplete, nullptr)) {
                version = text;
                return true;
            }
        }
        if (scan.inComment) {
            if (at(line, position, u"-->")) {
                scan.inComment = false;
            } else if (scan.inVersionCell) {
                scan.accumulated += line[position];
            }
            continue;
        }
        if (at(line, position, u"<TR")) {
            ++scan.row;
            scan.cell = 0;
        } else if (at(line, position, u"<TD")) {
            if (++scan.cell == 1 && scan.row == 4) {
                scan.inVersionCell = true;
                scan.accumulated.clear();
                scan.waitingForTagEnd = true;
                --position;
            }
        } else if (scan.inVersionCell && at(line, position, u"</TD")) {
            scan.inVersionCell = false;
            scan.versionCellComplete = true;
        } else {
            if (at(line, position, u"<!--")) {
                scan.inComment = true;
            } else if (at(line, position, u"</TABLE")) {
                scan.row = 0;
                scan.cell = 0;
            } else if (scan.wantsRelease && at(line, position, u"NAME=\"RELEASE\"")) {
                read_release_attribute(line, scan);
            }
            if (scan.inVersionCell) {
                scan.accumulated += line[position];
            }
        }
    }
    return false;
}

// The version of a meta line `name="version"` once a `name="release"` one was read.
bool read_meta_line(const QString& line, QString& metaRelease, bool& releaseRead, QString& version) {
    const QStringList parts = line.simplified().split(' ');
    if (parts.size() != 4 || !parts[2].startsWith("content=")) {
        return false;
    }
    if (parts[1] == "name=\"release\"") {
        metaRelease = meta_value(parts[2]);
        releaseRead = true;
    } else if (parts[1] == "name=\"version\"" && releaseRead) {
        version = meta_value(parts[2]);
        return true;
    }
    return false;
}

// The version code of an error file's "VERSION" line as a dotted number, or empty.
QString dotted_code(QString code) {
    if (code.size() < 6) {
        return QString();
    }
    if (code.size() > 6) {
        code.insert(code.size() - 3, '.');
    }
    code.chop(2);
    return code.insert(2, '.');
}

// The file named by `file`, opened for reading where it is a plain file: opening a named pipe would wait for a
// writer that may never come. `file` itself stays closed.
std::unique_ptr<QFile> open_log(const QFile& file) {
    auto opened = std::make_unique<QFile>();
    if (!qvx::qt::platform::open_plain_for_reading(*opened, file.fileName(), QIODevice::Text)) {
        return nullptr;
    }
    return opened;
}

bool has_version_suffix(const QString& name) {
    const QString suffix = name.mid(name.lastIndexOf('.') + 1);
    return suffix.size() >= 2 && suffix[0].isDigit() && suffix[1].isDigit();
}

}  // namespace

QString qvx_qt_getLogVersion(QFile* file, bool processEvents, QString* release) {
    if (qvx_qt_splitFileExt(file->fileName(), false).toLower() == "err") {
        return qvx_qt_getErrVersion(file);
    }
    const auto opened = open_log(*file);
    if (!opened) {
        return not_available();
    }
    TableScan scan;
    scan.rule = release_rule(file->fileName());
    scan.wantsRelease = release != nullptr;
    QString metaRelease;
    bool releaseRead = false;
    QString version;
    QTextStream stream(opened.get());
    while (!stream.atEnd()) {
        if (processEvents) {
            QCoreApplication::processEvents();
        }
        const QString line = stream.readLine();
        if (read_meta_line(line, metaRelease, releaseRead, version)) {
            scan.release = metaRelease;
            break;
        }
        if (scan_line(line, scan, version)) {
            break;
        }
    }
    if (version.isEmpty()) {
        return not_available();
    }
    if (release && !scan.release.isEmpty()) {
        *release = scan.release;
    }
    return version;
}

QString qvx_qt_getErrVersion(QFile* file) {
    const auto opened = open_log(*file);
    if (!opened) {
        return not_available();
    }
    QString version;
    QTextStream stream(opened.get());
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.size() < 4) {
            break;
        }
        const QString rest = line.mid(4);
        if (qvx_qt_getWord(rest, 1, ' ', false).toUpper() == "VERSION") {
            version = dotted_code(qvx_qt_getWord(rest, 2, ' ', false));
            break;
        }
    }
    return version.isEmpty() ? not_available() : version;
}

bool qvx_qt_getCellVersion(QString& cellText, QString& accumulator, bool& cellComplete, QFile* file) {
    // Whether a separator lies inside a tag is judged on the whole text, so that a tag with several dots (a
    // link to "www.host.de") is passed over whole.
    const auto separator_after = [&](int from) {
        const int dot = cellText.indexOf('.', from);
        return dot >= 0 ? dot : cellText.indexOf(',', from);
    };
    int separator = separator_after(0);
    while (separator >= 0 && cellText.lastIndexOf('<', separator) > cellText.lastIndexOf('>', separator)) {
        separator = separator_after(separator + 1);
    }
    if (separator < 0) {
        accumulator.clear();
        cellComplete = false;
        return false;
    }
    const int start = cellText.lastIndexOf('>', separator) + 1;
    const int markup = cellText.indexOf('<', separator);
    cellText = cellText.mid(start, (markup < 0 ? cellText.size() : markup) - start).section('\t', 0, 0);
    if (file) {
        file->close();
    }
    return true;
}

QStringList qvx_qt_getVersionFileNames(const QString& folder) {
    static const QStringList families{"pelmark.", "zentrak.", "brenvik.", "dovant.", "zentrak-x."};
    if (folder.isEmpty() || !QDir(folder).exists()) {
        return {};
    }
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Unsorted)) {
        const bool of_family = std::any_of(families.begin(), families.end(),
                                           [&](const QString& family) { return name.startsWith(family); });
        if (of_family && has_version_suffix(name)) {
            names << name;
        }
    }
    return names;
}
