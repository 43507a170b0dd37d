/*
 * Makes the report files that the tests read, in two ways, and loads them into a model.
 * TemporaryReport hands a ReportWriter to a callback, which writes records or draws through the
 * shared graphics layer. The other writers go through the C functions of the line printer: they
 * open one workstation, start modules, print text and close it again. Those calls work on state
 * outside this code, so their order matters and two such reports cannot be open at once.
 */
#include "report_files.h"

#include <unistd.h>

#include <filesystem>

#include "qvx/q/c_api.h"
#include "qvx/q/gks.h"
#include "qvx/q/gks_c_api.h"
#include "qvx/q/program.h"
#include "qvx/report/c_api.h"
#include "sample_report.h"

namespace pgrview_test {

using namespace qvx::report;

// Only makes the name; the file appears with write(). Two objects of the same name in one process
// share one path.
TemporaryReport::TemporaryReport(const std::string& name)
    : path_((std::filesystem::temp_directory_path() / ("pgrview-" + name + "-" + std::to_string(::getpid()) + ".rpq"))
                .string()) {}

TemporaryReport::~TemporaryReport() {
    // A report that was never written is no error here, as remove only returns false for a missing
    // file.
    std::filesystem::remove(path_);
}

// When the file cannot be opened, `fill` is not called. The writer is detached from the layer
// before it is closed, also if `fill` left it attached. The result of close() counts, so a report
// that fails only at its end is reported as well.
bool TemporaryReport::write(const std::function<void(ReportWriter&)>& fill) {
    ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path_)) return false;
    fill(writer);
    writer.detach();
    return writer.close();
}

// Never returns null: when the file cannot be added, the model comes back without it, so a test
// has to look into the model. treeOnly must be set before readFile, which does the reading.
std::unique_ptr<RpqModel> readReport(const QString& path, bool treeOnly) {
    auto model = std::make_unique<RpqModel>();
    model->reading.treeOnly = treeOnly;
    RpqFile* file = model->addFile(path);
    if (!file) return model;
    int index = -1;
    model->readFile(file, index);
    return model;
}

void drawPicture(ReportWriter& writer, std::initializer_list<const char*> parts, const char* caption) {
    // Attached first, so that what is drawn on the layer goes to this writer, and detached last,
    // so that later drawing does not.
    writer.attach();
    writer.set_workstation_window({0, 0.1f, 0, 0.05f});
    qvx::q::gks::layer().set_window({0, 1, 0, 1});
    const QVX_Point3d line[] = {{0, 0, 0}, {1, 1, 0}};
    qvx::q::gks::layer().polyline(line);
    for (const char* part : parts) writer.caption(part, false);
    // The name parts go out with false and the closing caption with true. The first character
    // decides whether there is a caption, so the pointer must not be null.
    if (*caption) writer.caption(caption, true);
    writer.update();
    writer.detach();
}

Record textLine(int code, std::string text, int sub, int row) {
    return text_line_record(kind::text_line, code, sub, 0, row, std::move(text));
}

Record inputLine(std::string text) {
    return text_line_record('u', 1, 0, 0, 0, std::move(text));
}

namespace {

constexpr int line_printer_unit = 2;

/// Opens `path` as the report the line printer writes into, for the steel-list module, whose program name holds a
/// blank as the module's does; false when it cannot.
bool openLinePrinterReport(const QString& path) {
    constexpr int report_unit_setting = 210;
    constexpr int program_name_text = 1000;
    // Opened, then activated; if opening fails, activation is not tried. The unit is made the
    // report unit only after both have worked. Closing resets neither this setting nor the program
    // name.
    if (gks_open_ws(line_printer_unit, path.toUtf8().constData(), 121) != 0 || gks_activate_ws(line_printer_unit) != 0)
        return false;
    qvx_q_set_param(report_unit_setting, line_printer_unit);
    qvx::q::set_program_text(program_name_text, "KOLT Stahlliste");
    return true;
}

bool closeLinePrinterReport() {
    return gks_deactivate_ws(line_printer_unit) == 0 && gks_close_ws(line_printer_unit) == 0;
}

}  // namespace

bool writeThroughTheLinePrinter(const QString& path, const std::vector<const char*>& headings, int lines) {
    if (!openLinePrinterReport(path)) return false;
    bool written = true;
    for (const char* heading : headings) {
        written = written && qvx_report_start(0) == 0;
        qvx_prt_init();
        qvx_prt_text(0, heading, 0, 0, 0);
        qvx_prt_posi(10);
        for (int line = 1; line <= lines; ++line) {
            qvx_prt_text(0, (std::string(heading) + " line " + std::to_string(line)).c_str(), 0, 0, 0);
            qvx_prt_posi(10);
        }
    }
    // Closing stands first in the condition, so it happens also when a module failed to start.
    return closeLinePrinterReport() && written;
}

bool writeListOfPagesThroughTheLinePrinter(const QString& path, int linesPerPage, int projectLines, int rows) {
    constexpr int lines_per_page_setting = 200;
    if (!openLinePrinterReport(path))
        return false;
    // The page length outlives this report, so it is kept here and put back before the end;
    // otherwise later reports would be paged by it. The return above comes before the change and
    // has nothing to restore.
    const int linesBefore = qvx_q_get_param(lines_per_page_setting);
    qvx_q_set_param(lines_per_page_setting, linesPerPage);
    // Starts the heads anew on each call, so the second set of three lines takes the place of the
    // first two.
    const auto heads = [](std::initializer_list<const char*> lines) {
        qvx_prt_ueber_init();
        for (const char* line : lines) {
            qvx_prt_ueber_text(0, line, 0, 0, 0);
            qvx_prt_ueber_nl(1);
        }
    };
    const bool started = qvx_report_start(0) == 0;
    qvx_prt_init();
    heads({"Long list", "Project data"});
    for (int line = 1; line <= projectLines; ++line) {
        qvx_prt_text(0, ("Project " + std::to_string(line)).c_str(), 0, 0, 0);
        qvx_prt_posi(10);
    }
    // The new heads are set before the page is ejected, so that the page begun by it already
    // carries them.
    heads({"Long list", "Steel list", "Pos. Count"});
    qvx_prt_eject(0);
    for (int row = 1; row <= rows; ++row) {
        qvx_prt_text(0, ("Position " + std::to_string(row)).c_str(), 0, 0, 0);
        qvx_prt_posi(10);
    }
    qvx_q_set_param(lines_per_page_setting, linesBefore);
    return closeLinePrinterReport() && started;
}

bool writeNamedPictures(const QString& path, const std::vector<const char*>& names) {
    constexpr int name_escape = -13;
    if (!openLinePrinterReport(path)) return false;
    const bool started = qvx_report_start(0) == 0;
    qvx_prt_init();
    for (const char* name : names) {
        qvx_prt_text(0, "Title : Plan", 0, 0, 0);
        qvx_prt_posi(10);
        gks_clear_ws(line_printer_unit, 1);
        gks_set_ws_window(line_printer_unit, 0, 0.1f, 0, 0.05f);
        const QVX_Point3d at{0.5f, 0.5f, 0};
        gks_text(&at, "drawn text");
        // The escape takes the picture's name from the temporary line, so the line is cleared
        // before the name is put in and again after the escape, lest one name run into the next.
        // This comes before the update, while the picture is still the current one.
        qvx_prt_temp_clear();
        qvx_prt_temp_text(0, name, 0, 0, 0);
        gks_escape(name_escape, 0, nullptr);
        qvx_prt_temp_clear();
        gks_update_ws(line_printer_unit, 1);
    }
    return closeLinePrinterReport() && started;
}

}  // namespace pgrview_test
