#include <qvx/qt/file_names.h>
#include <qvx/qt/unit_tests.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/private_file.h"
#include "self_test/unit_test.h"

namespace {

const QString log_name = QStringLiteral("QVX_QT_Util_UnitTest.log");
const QString folder_switch = QStringLiteral("logpath:");

// The folder of the last "logpath:" argument, else the temporary folder, ending in "/".
QString log_folder(const QStringList& arguments) {
    QString folder;
    for (const QString& argument : arguments) {
        if (argument.contains(folder_switch, Qt::CaseInsensitive))
            folder = QString(argument).remove(folder_switch, Qt::CaseInsensitive);
    }
    if (folder.isEmpty())
        folder = qvx_qt_temporaryFolder();
    return qvx_qt_backSlash(QDir::toNativeSeparators(folder), true);
}

// The report goes where the caller asked only through a file that this process created or emptied
// without following a link; the test framework itself would follow one.
bool copy_report(const QString& report, const QString& target) {
    QFile source(report);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = source.readAll();
    QFile log;
    if (!qvx_qt_isWholeTestReport(text) || !qvx::qt::platform::open_emptied_without_links(log, target))
        return false;
    return log.write(text) == text.size() && log.flush();
}

// A private folder for the test framework's own report. The framework reads a "," in its output argument as
// the start of a format name and ends the process on one it does not know, so the folder holds none.
QString scratch_folder_template() {
    const QString temporary = qvx_qt_temporaryFolder();
    return (temporary.contains(QLatin1Char(',')) ? QStringLiteral("/tmp") : temporary) + "/qvx_self_test-XXXXXX";
}

}  // namespace

bool qvx_qt_isWholeTestReport(const QByteArray& report) {
    // The closing line is checked to its end: a cut within it leaves its start as in a whole report.
    const QByteArray closing_end = " *********\n";
    if (!report.endsWith(closing_end))
        return false;
    const int closing = report.lastIndexOf('\n', report.size() - 2) + 1;
    return report.mid(closing).startsWith("********* Finished testing of ");
}

int qvx_unittests(const QStringList& arguments) {
    const QString target = log_folder(arguments) + log_name;
    const QTemporaryDir scratch(scratch_folder_template());  // owner-only
    const QString report = scratch.isValid() ? scratch.filePath(log_name) : QString();
    QVX_QT_Util_UnitTest checks;
    const QStringList test_arguments{"UNITTEST", "-o", report.isEmpty() ? QStringLiteral("-") : report};
    const int failures = QTest::qExec(&checks, test_arguments);
    // A run whose report is lost fails: whoever started it cannot see what passed.
    if (report.isEmpty() || !copy_report(report, target)) {
        qWarning("The self test's report could not be written to %s", qPrintable(target));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
