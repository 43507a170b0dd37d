#include "project/summary_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "document/text_files.h"
#include "plugin/file_lookup.h"
#include "qvx/qt/plain_file.h"
#include "qvx/qt/save_file.h"
#include "reader/line_reader.h"
#include "reader/record_fields.h"
#include "reader/record_lines.h"
#include "reader/tokens.h"
#include "reader/value_limits.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
constexpr int listOrDatabaseText = 164;
constexpr int bothQuotesText = 165;
constexpr int noDatabaseNamedText = 196;
constexpr int notInItsMarksEncodingText = 200;

/// Whether `path`, its links followed, is a steel list or a project database, which a summary file written
/// under its name would replace for good.
bool isListOrDatabase(const QString& path) {
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    const QString suffix = target.suffix().toLower();
    return suffix == QLatin1String("klt") || suffix == QLatin1String("mdb");
}

// The names are read with the blanks they end in: the writer quotes each name whole, and a drawing or steel list
// may be named so ("Plan A .klt" is the drawing "Plan A "), which the project total must find again.
SummaryPlan readPlan(QString& fields) {
    SummaryPlan plan;
    plan.countText = getNextToken(fields);
    plan.count = requirePlanCopies(plan.countText);
    plan.drawingName = getNextQuotedName(fields);
    plan.steelListName = getNextQuotedName(fields);
    plan.planNumber = getNextQuotedName(fields);
    return plan;
}

std::optional<SummaryRecord::Kind> headKind(const QString& key) {
    if (key == QLatin1String("PROJ"))
        return SummaryRecord::Kind::projectTitle;
    if (key == QLatin1String("PDAT"))
        return SummaryRecord::Kind::projectNumber;
    if (key == QLatin1String("BAUH"))
        return SummaryRecord::Kind::clientName;
    return std::nullopt;
}

/// `text` with a blank for every character that ends a line, so that it stays within its record: a title
/// pasted with its line breaks would otherwise write records of its own.
QString oneLine(QString text) {
    for (QChar& character : text)
        if (character == u'\n' || character == u'\r' || character == u'\v' || character == u'\f' ||
            character == u'\u0085' || character == u'\u2028' || character == u'\u2029')
            character = u' ';
    return text;
}

/// `text` on one line, in the quotes that the token reader gives back unchanged.
QString quoted(const QString& text) {
    const QChar quote = text.contains(u'"') && !text.contains(u'\'') ? u'\'' : u'"';
    return quote + oneLine(text) + quote;
}

/// Whether `text` holds both kinds of quote, which no token of the file can give back.
bool holdsBothQuotes(const QString& text) { return text.contains(u'"') && text.contains(u'\''); }

/// The first name of `content` that cannot be written in quotes, if any.
std::optional<QString> unquotableName(const SummaryContent& content) {
    for (const SummaryDatabase& database : content.databases) {
        if (holdsBothQuotes(database.path))
            return database.path;
        for (const SummaryPlan& plan : database.plans)
            for (const QString* name : {&plan.drawingName, &plan.steelListName, &plan.planNumber})
                if (holdsBothQuotes(*name))
                    return *name;
    }
    return std::nullopt;
}

/// The record `line` as the file holds it, ended by CR LF. Read back, a "$$" continues a line on the next one,
/// so a line holding one is broken right before it: the reader joins the two halves into `line` again.
QString recordLine(const QString& line) {
    const int mark = line.indexOf(QLatin1String("$$"));
    if (mark <= 0)
        return line + QStringLiteral("\r\n");
    return line.left(mark) + QStringLiteral("$$\r\n") + line.mid(mark) + QStringLiteral("\r\n");
}

/// The database `named` by an "MDB" record of the summary file `summary`: a relative name is one of the summary's
/// neighbours, wherever the program was started, as the summary moves with its project; it is given from the root, as
/// the list of a relative name is. A name written with backslashes as its separators is told whole or relative by the
/// slashes they stand for.
QString databaseBeside(const QString& summary, const QString& named) {
    const QString path = QString(named).replace(u'\\', u'/');
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return named;
    return wholePath(summary.left(summary.lastIndexOf(u'/') + 1) + path);
}

/// A line of a summary file as its reader gave it.
struct SummaryLine {
    QString text;
    int number = 0;
    QString afterCarriageReturn;  ///< what a carriage return inside the line cut off
};

std::vector<SummaryLine> summaryLines(LineReader& reader) {
    std::vector<SummaryLine> lines;
    while (std::optional<QString> line = reader.line())
        lines.push_back({*line, reader.lineNumber(), reader.textAfterCarriageReturn()});
    return lines;
}

/// Whether the first word of `line` is the key of a record.
bool startsWithARecordKey(const SummaryLine& line) {
    QString fields = line.text;
    const QString key = getNextToken(fields).toUpper();
    return key == QLatin1String("MDB") || key == QLatin1String("PLNR") || headKind(key).has_value();
}

/// Names the words of the summary-file line `line` of key `key` and number `lineNumber` that a NUL cuts, as a steel
/// list's are: "PL" NUL "NR" is no key, so its plan was lost, and a count "1" NUL "x" read as one copy, without a
/// word. A head line's text is taken whole, so only its key is named.
void nameWordsCutAtNul(const QString& line, const QString& key, int lineNumber) {
    if (key == QLatin1String("MDB") || key == QLatin1String("PLNR"))
        kolt::nameWordsCutAtNul(line, lineNumber);
    else
        fields::nameWordCutAtNul(line, 0, lineNumber);
}

/// Names the line of `lines` that holds the `undecoded` line of the file, which its byte-order mark's encoding cannot
/// read whole.
void nameLineNotInItsMarksEncoding(const std::vector<SummaryLine>& lines, int undecoded) {
    // A line that a "$$" continues holds the next line of the file too.
    const auto holding =
        std::find_if(lines.rbegin(), lines.rend(), [&](const SummaryLine& line) { return line.number <= undecoded; });
    showUnusableValue(UnusableValue(koltString(notInItsMarksEncodingText).toStdString()), RefusedList::summaryFile,
                      undecoded, holding == lines.rend() ? QString() : holding->text);
}

}  // namespace

std::optional<std::vector<SummaryRecord>> readSummaryRecords(const QString& path) {
    std::optional<LineReader> reader = LineReader::open(path);
    if (!reader)
        return std::nullopt;
    const std::vector<SummaryLine> lines = summaryLines(*reader);
    // A file that holds text but not one record is no empty summary to be written over: a file of another kind, with
    // a mark or without, or one whose encoding was guessed wrong (Latin-1 written by hand reads as UTF-16). Nothing
    // is named in it, as its lines are none of a summary file.
    if (std::none_of(lines.begin(), lines.end(), startsWithARecordKey))
        return reader->blank() ? std::optional(std::vector<SummaryRecord>()) : std::nullopt;
    // Its texts would hold U+FFFD for those bytes: printed so, and written so over what the file held.
    if (const std::optional<int> undecoded = reader->lineNotInItsEncoding()) {
        nameLineNotInItsMarksEncoding(lines, *undecoded);
        return std::nullopt;
    }
    std::vector<SummaryRecord> records;
    for (const SummaryLine& line : lines) {
        fields::nameLineCutAtCarriageReturn(line.afterCarriageReturn, line.number);
        QString fields = line.text;
        const QString key = getNextToken(fields).toUpper();
        nameWordsCutAtNul(line.text, key, line.number);
        SummaryRecord record;
        if (key == QLatin1String("MDB")) {
            record.kind = SummaryRecord::Kind::database;
            record.text = databaseBeside(path, getNextQuotedName(fields));
            // Kept without a name, so that the plans after it go into no database rather than the one before it.
            if (record.text.isEmpty())
                showUnusableValue(UnusableValue(koltString(noDatabaseNamedText).toStdString()),
                                  RefusedList::summaryFile, line.number, line.text);
        } else if (key == QLatin1String("PLNR")) {
            record.kind = SummaryRecord::Kind::plan;
            try {
                record.plan = readPlan(fields);
            } catch (const UnusableValue& unusable) {
                showUnusableValue(unusable, RefusedList::summaryFile, line.number, line.text);
                continue;
            }
        } else if (const std::optional<SummaryRecord::Kind> kind = headKind(key)) {
            record.kind = *kind;
            record.text = fields::withoutLeadingBlanks(fields);
        } else {
            fields::nameKeyWithControl(key, line.text, line.number);
            continue;
        }
        records.push_back(std::move(record));
    }
    if (records.empty())
        return std::nullopt;
    return records;
}

QByteArray summaryFileBytes(const SummaryContent& content) {
    QString text = recordLine(QStringLiteral("PROJ ") + oneLine(content.projectTitle));
    text += recordLine(QStringLiteral("PDAT ") + oneLine(content.projectNumber));
    text += recordLine(QStringLiteral("BAUH ") + oneLine(content.clientName));
    for (const SummaryDatabase& database : content.databases) {
        text += recordLine(QStringLiteral("MDB ") + quoted(database.path));
        for (const SummaryPlan& plan : database.plans)
            text += recordLine(QStringLiteral("PLNR %1 %2 %3 %4")
                                   .arg(QString::number(plan.count), quoted(plan.drawingName),
                                        quoted(plan.steelListName), quoted(plan.planNumber)));
    }
    return utf8Mark + text.toUtf8();
}

QString writeSummaryFile(const QString& path, const SummaryContent& content) {
    if (isListOrDatabase(path))
        return koltString(listOrDatabaseText);
    // Written through, the link would have the summary made wherever it points, as a project database too.
    if (qvx_qt_isLinkToNothing(path))
        return linkToNothingReason();
    if (const std::optional<QString> name = unquotableName(content))
        return koltMessage(bothQuotesText, *name);
    return qvx_qt_saveWhole(path, summaryFileBytes(content)).value_or(QString());
}

std::optional<QByteArray> summaryFileDigest(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // A pipe or device is not opened: it would hold the dialog, or never end.
    QFile file;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!qvx_qt_openPlainFile(file, path) || !digest.addData(&file))
        return QByteArray();
    return digest.result();
}

}  // namespace kolt
