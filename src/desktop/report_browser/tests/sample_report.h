#pragma once
// Report files for the tests, written by the report files' writer.

#include <string>
#include <vector>

#include "qvx/report/format.h"

namespace pgrview_test {

/// A module header record with the suite version 2026.1.2.3.
qvx::report::Record moduleHeader(int version, int date, std::string title);

/// A report of one module with heading, page, table and cell records, a picture with a name part, and a clear.
bool writeSampleReport(const std::string& path);

/// A report of `records`.
bool writeRecords(const std::string& path, const std::vector<qvx::report::Record>& records);

}  // namespace pgrview_test
