#include "self_test/test_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace qvx::h::self_test {

namespace {

// The runner reads a "," in its output argument as the start of a format name and ends the whole process on
// one it does not know, so its report goes to a private folder without one and is copied from there.
QString scratchTemplate() {
    const QString temporary = QDir::tempPath();
    return (temporary.contains(QLatin1Char(',')) ? QStringLiteral("/tmp") : temporary) +
           QStringLiteral("/qvx_h_self_test-XXXXXX");
}

// The runner does not tell a report it could not write whole (on a full disc, say); its last line is always the
// one that closes the run.
bool reportIsWhole(const QString& report) {
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray last = file.readAll().trimmed().split('\n').last();
    return last.startsWith("********* Finished testing of ");
}

bool copyReport(const QString& report, const QString& target) {
    QFile::remove(target);
    return QFile::copy(report, target);
}

}  // namespace

int runChecks(QObject& checks, const QString& programName, const QString& logFile) {
    const QTemporaryDir scratch(scratchTemplate());
    const QString report = scratch.isValid() ? scratch.filePath(QStringLiteral("report.log")) : QStringLiteral("-");
    const int answer = QTest::qExec(&checks, QStringList{programName, QStringLiteral("-o"), report});
    if (!scratch.isValid() || !reportIsWhole(report) || !copyReport(report, logFile)) {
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
    QString native = QDir::toNativeSeparators(folder.isEmpty() ? QDir::tempPath() : folder);
    if (!native.endsWith(QDir::separator())) {
        native += QDir::separator();
    }
    return native;
}

}  // namespace qvx::h::self_test
