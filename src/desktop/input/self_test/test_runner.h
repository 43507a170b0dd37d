#pragma once
// Runs one test class with the Qt test runner, its report going to a log file.

#include <QString>

class QObject;

namespace qvx::h::self_test {

/// Runs the slots of `checks` as the program `programName` and writes the report to `logFile` (a file that is
/// there already is replaced). The runner's answer: 0 when every check passed. A log that cannot be written is
/// warned about; the checks still count.
int runChecks(QObject& checks, const QString& programName, const QString& logFile);

/// `folder` in native separators ending in a separator; the temporary folder when `folder` is empty.
QString logFolder(const QString& folder);

}  // namespace qvx::h::self_test
