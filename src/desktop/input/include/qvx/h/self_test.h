#pragma once
// The library's own checks, which a host program can run on an installed system to collect their results as
// log files, and the number comparison they use.

#include <QStringList>

/// Whether `a` and `b` agree to `digits` decimals: with 0 their integer parts (truncated towards zero) are
/// equal; below 0 they differ by less than the type's machine epsilon; above 0 by less than 10^-digits.
bool isAlmostEqual(double a, double b, int digits = -1);
bool isAlmostEqual(float a, float b, int digits = -1);

namespace qvx::h {

/// Runs the table widget, number comparison and dimension text checks, each into its own log file
/// ("TableWidgetUnitTest.log", "QvxUtilUnitTest.log", "Qvx_H_UtilUnitTest.log") in the folder of the last
/// argument holding "logpath:" (in any letter case; the word is taken out and the rest is the folder), else in
/// the temporary folder. All three always run; 0 when every check passed, else 1. The unit settings are the same
/// afterwards as before.
int qvx_unittests(const QStringList& arguments);

}  // namespace qvx::h
