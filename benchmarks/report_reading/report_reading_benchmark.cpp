// Reading a report of 100 MB into the chapter tree in full, beside a bare loop that reads the same records
// through the reader without building nodes; and a report of 50 MB against it, for growth with the size.
// Then the report window's refresh of its commands on the 100 MB report beside the same on a 1 MB one: it keeps
// counters and does not walk the report, so it must not grow with the size.

#include "qvx/report/writer.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "pgrview/item_reading.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/rpq_model.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/report/c_api.h"

namespace {

constexpr int pages_per_module = 100;
constexpr int lines_per_page = 20;
constexpr int line_length = 80;
constexpr int kind_module_header = 'n';

std::string report_path(int megabytes) {
    return (std::filesystem::temp_directory_path() /
            ("report-reading-" + std::to_string(megabytes) + "-" + std::to_string(::getpid()) + ".rpq"))
        .string();
}

/// A report of about `megabytes` MB: modules of pages of text lines, a table row and a warning on each page.
bool write_report(const std::string& path, int megabytes) {
    using namespace qvx::report;
    ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path)) return false;
    const std::string text(line_length, 'x');
    const std::uint64_t target = static_cast<std::uint64_t>(megabytes) * 1'000'000;
    std::uint64_t written = 0;
    for (int module = 0; written < target; ++module) {
        writer.start_module();
        writer.write({kind::module_header, 0, {203, 991231, 0, 0, 0, 2026, 1, 2, 3}, {}, {}, "PROGA - benchmark"});
        writer.write(control_record(10, 0, "M" + std::to_string(module)));
        for (int page = 0; page < pages_per_module; ++page) {
            writer.write(text_line_record(kind::text_line, 2, 0, 0, 0, "Page " + std::to_string(page)));
            writer.write({'r', 0, {1, 40, 0, 1, 1, 1, 1}, {}, {}, {}});
            for (int line = 0; line < lines_per_page; ++line)
                writer.write(text_line_record(kind::text_line, 1, 0, 0, line % 5 == 0 ? 1 : 0, text));
            writer.write(text_line_record(kind::text_line, 37, 1, 0, 0, "Warning"));
            written += (lines_per_page + 3) * (24 + 8 + line_length);
        }
    }
    return writer.close();
}

void read_into_tree(const std::string& path) {
    RpqModel model;
    RpqFile* file = model.addFile(QString::fromStdString(path));
    int index = -1;
    if (!file || !model.readFile(file, index)) std::abort();
}

/// The same records through the reader: every text as the tree reader takes it, everything else skipped.
void bare_loop(const std::string& path) {
    const int workstation = rpqNextWorkstationId();
    if (gks_metafile_open_ws(workstation, path.c_str(), 120) != 0 || gks_metafile_activate_ws(workstation) != 0)
        std::abort();
    for (int kind = rpqPeekKind(workstation); kind > 0 && kind <= 255; kind = rpqPeekKind(workstation)) {
        if (kind == kind_module_header) {
            rpqReadModuleHeader(workstation);
        } else if (kind >= 'o' && kind <= 'v') {
            rpqReadRawItem(workstation);
        } else {
            gks_metafile_skip_item(workstation);
        }
    }
    gks_metafile_deactivate_ws(workstation);
    gks_metafile_close_ws(workstation);
}

/// A report window on the report, with the shared commands made for it.
class OpenWindow {
  public:
    explicit OpenWindow(const std::string& path) {
        if (!document_.openDocument(QString::fromStdString(path))) std::abort();
        splitter_ = std::make_unique<PgrSplitter>(&document_, &frame_, "modul_splitter");
        PgrView::createActionsStatic(&frame_, nullptr, nullptr, nullptr, 1);
    }
    void refreshCommands() { splitter_->reportWindow()->slotUpdateGUI(); }

  private:
    QWidget frame_;
    PgrDoc document_;
    std::unique_ptr<PgrSplitter> splitter_;
};

constexpr int refreshes = 1000;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string large = report_path(100);
    const std::string half = report_path(50);
    if (!write_report(large, 100) || !write_report(half, 50)) {
        qvx::bench::report_not_run("reading a 100 MB report", "the report could not be written");
        return 1;
    }
    const auto full = qvx::bench::compare(
        "reading a 100 MB report into the tree vs the bare records", [&] { read_into_tree(large); },
        [&] { bare_loop(large); }, 3, 0.0);
    const auto growth = qvx::bench::compare(
        "reading 100 MB vs 50 MB into the tree", [&] { read_into_tree(large); }, [&] { read_into_tree(half); }, 3, 0.0);
    bool held = qvx::bench::report(full, {3.0}) & qvx::bench::report(growth, {2.2});
    const std::string small = report_path(1);
    if (write_report(small, 1)) {
        pgrInit.setLargeRpqSize(1000);
        OpenWindow largeWindow(large);
        OpenWindow smallWindow(small);
        const auto refresh = qvx::bench::compare(
            "refreshing the commands on a 100 MB vs a 1 MB report",
            [&] { for (int i = 0; i < refreshes; ++i) largeWindow.refreshCommands(); },
            [&] { for (int i = 0; i < refreshes; ++i) smallWindow.refreshCommands(); }, 5);
        held &= qvx::bench::report(refresh, {2.0});
    } else {
        qvx::bench::report_not_run("refreshing the commands", "the 1 MB report could not be written");
    }
    std::filesystem::remove(large);
    std::filesystem::remove(half);
    std::filesystem::remove(small);
    return held ? 0 : 1;
}
