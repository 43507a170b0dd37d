/*
 * Writes report files for the tests through a ReportWriter built on the gks layer. The functions
 * that open a writer return false at once when that fails, and otherwise return what close()
 * reports once the records are written. moduleHeader builds the record that goes right after
 * start_module(). writeModuleReport writes that opening and hands the writer to a callback for the
 * rest, which writeTextLinesReport uses for its plain lines.
 */
#include "sample_report.h"

#include "qvx/q/gks.h"
#include "qvx/report/writer.h"

namespace pgrview_test {

using namespace qvx::report;

Record moduleHeader(int version, int date, std::string title) {
    return {kind::module_header, 0, {version, date, 0, 0, 0, 2026, 1, 2, 3}, {}, {}, std::move(title)};
}

bool writeSampleReport(const std::string& path) {
    ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path)) {
        return false;
    }
    writer.write(control_record(19, 0, ""));
    writer.start_module();
    writer.write(moduleHeader(-20304, 991231, "PROGA   - x"));
    writer.write(control_record(1, 0, "Head line"));
    writer.write(control_record(2, 5, ""));
    writer.write(control_record(16, 0, ""));
    writer.write(text_line_record(kind::text_line, 1, 0, 0, 0, "\tTabbed"));
    writer.write(text_line_record(kind::text_line, 47, 0, 0, 0, "Warnung"));
    writer.write(text_line_record(kind::text_line, 3, 1, 8, 3, "Zeile ä"));
    writer.write(text_line_record(kind::text_line + 5, 2, 0, 0, 12, "Zelle"));
    writer.write({114, 0, {1, 20, 2, 1, 1, 2, 1}, {}, {}, {}});
    writer.write({114, 0, {7}, {}, {}, {}});
    writer.write({115, 0, {0, 1, 2, 3}, {}, {}, {}});
    writer.attach();
    writer.set_workstation_window({0, 0.1f, 0, 0.05f});
    const QVX_Point3d line[] = {{0, 0, 0}, {1.5f, 2, 0}};
    // The window and the line go to the layer the writer was built on, not to the writer, so they
    // stand between attach() and detach(). The line from (0, 0) to (1.5, 2) lies within the window
    // of 0 to 2 both ways.
    qvx::q::gks::layer().set_window({0, 2, 0, 2});
    qvx::q::gks::layer().polyline(line);
    writer.caption("AB", false);
    writer.clear();
    writer.detach();
    return writer.close();
}

bool writeModuleReport(const std::string& path, const std::string& title,
                       const std::function<void(ReportWriter&)>& fill) {
    ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path))
        return false;
    writer.start_module();
    writer.write(moduleHeader(203, 991231, title));
    // The callback returns nothing, so the result of this function comes from close() alone.
    fill(writer);
    return writer.close();
}

bool writeTextLinesReport(const std::string& path, const std::vector<std::string>& lines) {
    // `lines` can be captured by reference because the callback runs before writeModuleReport
    // returns.
    return writeModuleReport(path, "BEAM - results", [&lines](ReportWriter& writer) {
        for (const std::string& line : lines)
            writer.write(text_line_record(kind::text_line, 1, 0, 0, 0, line));
    });
}

// Starts no module and adds no header: `records` must bring any header record itself, in the order
// wanted in the file.
bool writeRecords(const std::string& path, const std::vector<Record>& records) {
    ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path)) {
        return false;
    }
    for (const Record& record : records) {
        writer.write(record);
    }
    return writer.close();
}

}  // namespace pgrview_test
