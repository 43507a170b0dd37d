#pragma once
// Summary files (".sum"): the plans of one or more project databases that a project total adds up, each with
// its number of identical copies. The summary-file dialog writes them; the dialog and a project-total
// document read them back.
//
// A file is UTF-8 text with a byte-order mark, lines ended by CR LF:
//
//     PROJ Office block north
//     PDAT 4711
//     BAUH City of Brenvik
//     MDB "/p/proj.mdb"
//     PLNR 2 "a" "a" "4712-D1"
//
// "PLNR" gives the count, the drawing name, the steel-list name and the plan number; its plans belong to the
// "MDB" line before it. Readers accept the records in any order.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace kolt {

/// One plan of a summary file.
struct SummaryPlan {
    int count = 1;          ///< identical copies of the plan
    QString countText;      ///< the count as the file gives it
    QString drawingName;    ///< as stored in the project database
    QString steelListName;  ///< as registered in the project database
    QString planNumber;
};

/// One record of a summary file.
struct SummaryRecord {
    enum class Kind { database, plan, projectTitle, projectNumber, clientName };
    Kind kind = Kind::database;
    QString text;      ///< the database path of "MDB", the value of "PROJ", "PDAT" and "BAUH"
    SummaryPlan plan;  ///< of "PLNR"
};

/// The records of the summary file at `path`, in the file's order; lines of other keys are left out, and so is a
/// plan whose copies no project builds, after a message naming its line. The
/// key is the line's first token in any case; "PROJ", "PDAT" and "BAUH" take the rest of the line without
/// its leading blanks. A relative "MDB" path is taken in the summary file's folder and given from the root. Without a
/// byte-order mark the file reads as UTF-16LE, or as UTF-8 where its bytes are whole
/// UTF-8 without a zero byte. None when the file cannot be read, and when it holds text but no record, as a file
/// of another kind or in another encoding does.
std::optional<std::vector<SummaryRecord>> readSummaryRecords(const QString& path);

/// A database of a summary file, with its plans in order.
struct SummaryDatabase {
    QString path;
    std::vector<SummaryPlan> plans;
};

/// What a summary file holds.
struct SummaryContent {
    QString projectTitle;
    QString projectNumber;
    QString clientName;
    std::vector<SummaryDatabase> databases;
};

/// The bytes of the summary file of `content`: the three head lines, then each database with its plans.
/// Names are written in double quotes, or in single quotes when they hold a double quote and no single one,
/// so that the readers give them back unchanged; percent signs stand as they are. A line break in any text is
/// written as a blank, so that every text stays within its record; a line holding "$$" is continued on the next
/// line right before it, so that the readers join it again as it stands.
QByteArray summaryFileBytes(const SummaryContent& content);

/// Writes the summary file of `content` to `path`, replacing it whole once every byte is written; empty on
/// success, else the system's text of the failure (the old file then stays as it was). A name holding both
/// kinds of quote is refused with a text naming it, as the file has no way to keep it. A steel list or project
/// database under `path`, or one a link there leads to, is refused and kept; so is a link there that leads to no
/// file, which would have the summary made elsewhere.
QString writeSummaryFile(const QString& path, const SummaryContent& content);

/// A digest of what the file at `path` holds now, to tell whether another program wrote it since: none where no file
/// is there, and an empty one where it is no plain file or cannot be read.
std::optional<QByteArray> summaryFileDigest(const QString& path);

}  // namespace kolt
