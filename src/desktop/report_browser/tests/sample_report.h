#pragma once
// Report files for the tests, written by the report files' writer.

#include <functional>
#include <string>
#include <vector>

#include "qvx/report/format.h"

namespace qvx::report {
class ReportWriter;
}

namespace pgrview_test {

/// A module header record with the suite version 2026.1.2.3.
qvx::report::Record moduleHeader(int version, int date, std::string title);

/// A report of one module with heading, page, table and cell records, a picture with a name part, and a clear.
bool writeSampleReport(const std::string& path);

/// A report that begins with a module whose header names `title`; `fill` writes what follows the header, further
/// modules too. False when the writer failed.
bool writeModuleReport(const std::string& path, const std::string& title,
                       const std::function<void(qvx::report::ReportWriter&)>& fill);

/// A report of one module, "BEAM - results", of plain text lines.
bool writeTextLinesReport(const std::string& path, const std::vector<std::string>& lines);

/// A report of `records`.
bool writeRecords(const std::string& path, const std::vector<qvx::report::Record>& records);

}  // namespace pgrview_test
