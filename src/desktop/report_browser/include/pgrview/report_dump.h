#pragma once
// The report dump: a listing of every record of a report, one line each, for diagnosing report files.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

class RpqDump {
    Q_DECLARE_TR_FUNCTIONS(PgrDoc)

  public:
    /// The dump file of a report: its name with the extension ".rp$".
    static QString dumpPath(const QString& reportPath);

    /// The listing of the report at `reportPath`, to be written to `dumpFile`: the header lines (with the date
    /// and time of now), a line for each record read from the start, an interruption line when an over-long or
    /// damaged record stops it, and the end line. A report that cannot be opened is reported and gives the
    /// header lines and the end line.
    static QStringList listing(const QString& reportPath, const QString& dumpFile);

    /// Writes the listing of `reportPath` into the dump file of `documentPath` (UTF-8 without byte-order mark)
    /// and offers to edit it in the text editor, to delete it or to leave it. A document's first report file may
    /// have another name than the document, when it was opened with pseudo extensions. A dump that cannot be
    /// written is reported by the write and offers nothing. `refused` is asked again just before the file is
    /// written, since the reading may take long and its messages wait for an answer: when it answers true for
    /// the dump file, nothing is written or offered.
    static void run(const QString& reportPath, const QString& documentPath,
                    const std::function<bool(const QString&)>& refused);
};
