#pragma once
// The library's built-in self test of its formatting helpers, which a program can run from a switch.

#include <QByteArray>
#include <QStringList>

/// Runs the self test and writes its report to "QVX_QT_Util_UnitTest.log" in the folder of the last
/// argument that holds "logpath:" (in any letter case; the word is taken out and the rest is the folder),
/// else in the temporary folder. The report file is created owner-only, and a symbolic link or a pipe in its
/// place is never written through: the report is then not written. A report that cannot be written whole
/// (a link in its place, a full disk) is told of as a warning and fails the run. 0 when every check passed and
/// the report was written, else 1.
int qvx_unittests(const QStringList& arguments);

/// Whether a report of the test framework is whole. The framework does not tell a report that it could not write
/// whole (on a full disk, say); a whole one ends with the whole line that closes the run.
bool qvx_qt_isWholeTestReport(const QByteArray& report);
