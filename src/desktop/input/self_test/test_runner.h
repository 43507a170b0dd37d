#pragma once
// Runs one test class with the Qt test runner, its report going to a log file.

#include <QString>
#include <vector>

class QObject;

namespace qvx::h::self_test {

/// Runs the slots of `checks` as the program `programName` and writes the report to `logFile` (a file that is
/// there already is replaced). In a folder that other users may write to, no link at `logFile` is followed and
/// another user's file there is left as it is: the report then goes to a new file of its own beside it, which a
/// warning names. The runner's answer: 0 when every check passed and the log was written. A log
/// that cannot be written is warned about and answered as a failure (1 when every check passed).
int runChecks(QObject& checks, const QString& programName, const QString& logFile);

/// A test class and the name of its log file.
struct TestClass {
    QObject* checks;
    QString logName;
};

/// Runs every class in turn, each into its log in `folder` (which ends in a separator), whatever the ones
/// before answered: 0 when all passed, else 1.
int runClasses(const std::vector<TestClass>& classes, const QString& programName, const QString& folder);

/// `folder` in native separators ending in a separator; the temporary folder when `folder` is empty.
QString logFolder(const QString& folder);

}  // namespace qvx::h::self_test
