#include "self_test/test_runner.h"

#include <qvx/qt/file_names.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/unit_tests.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace qvx::h::self_test {

namespace {

// The runner reads a "," in its output argument as the start of a format name and ends the whole process on
// one it does not know, so its report goes to a private folder without one and is copied from there.
QString scratchTemplate() {
    const QString temporary = qvx_qt_temporaryFolder();
    return (temporary.contains(QLatin1Char(',')) ? QStringLiteral("/tmp") : temporary) +
           QStringLiteral("/qvx_h_self_test-XXXXXX");
}

// Empty where the report is not whole.
QByteArray wholeReport(const QString& report) {
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray content = file.readAll();
    return qvx_qt_isWholeTestReport(content) ? content : QByteArray();
}

// In a folder that other users may write to (the shared temporary folder), a link or a file of theirs under the
// log's name would take the report, or lead it over any file this user may write: there no link is followed and
// another user's entry is left alone, the report then going to a file of its own beside it, which the run names.
bool writeSharedLog(const QByteArray& content, const QString& target) {
    const QString written = qvx_qt_writeOwnFileOrBeside(target, content);
    if (!written.isEmpty() && written != target) {
        qWarning("The self test's report went to %s, as another user has %s", qPrintable(written), qPrintable(target));
    }
    return !written.isEmpty();
}

// A log that is a named pipe is written into for the program reading it, never replaced; any other log is replaced
// whole at once, so that two runs into one folder each leave a whole log and neither finds the other's in its way.
bool writeLog(const QByteArray& content, const QString& target) {
    if (qvx_qt_othersMayWriteIn(QFileInfo(target).path()))
        return writeSharedLog(content, target);
    if (!qvx_qt_isNamedPipe(target))
        return !qvx_qt_saveWhole(target, content);
    QFile pipe;
    return qvx_qt_openReadPipe(pipe, target) && qvx_qt_writeIntoPipe(pipe, content) == QVX_QT_PipeWrite::written;
}

}  // namespace

int runChecks(QObject& checks, const QString& programName, const QString& logFile) {
    const QTemporaryDir scratch(scratchTemplate());
    const QString report = scratch.isValid() ? scratch.filePath(QStringLiteral("report.log")) : QStringLiteral("-");
    const int answer = QTest::qExec(&checks, QStringList{programName, QStringLiteral("-o"), report});
    const QByteArray content = scratch.isValid() ? wholeReport(report) : QByteArray();
    if (content.isEmpty() || !writeLog(content, logFile)) {
        qWarning("The self test's report could not be written to %s", qPrintable(logFile));
        // A host that collects the logs would take a run whose log is lost for one that passed.
        return answer != 0 ? answer : 1;
    }
    return answer;
}

int runClasses(const std::vector<TestClass>& classes, const QString& programName, const QString& folder) {
    int answer = 0;
    for (const TestClass& each : classes) {
        if (runChecks(*each.checks, programName, folder + each.logName) != 0) {
            answer = 1;
        }
    }
    return answer;
}

QString logFolder(const QString& folder) {
    QString native = QDir::toNativeSeparators(folder.isEmpty() ? qvx_qt_temporaryFolder() : folder);
    if (!native.endsWith(QDir::separator())) {
        native += QDir::separator();
    }
    return native;
}

}  // namespace qvx::h::self_test
