// Reading a report of 100 MB into the chapter tree in full, beside a bare loop that reads the same records
// through the reader without building nodes; and a report of 50 MB against it, for growth with the size.
// Then the text pages: formatting every page of the 100 MB report beside reading it, and building page 10,000
// beside page 10 (a page is built from where formatting found it to start, not from the report's start).
// Then a search of the text pages for a word that no page holds, beside reading the report: it builds every page
// once from where formatting found it to start.
// Then the report window's refresh of its commands on the 100 MB report beside the same on a 1 MB one: it keeps
// counters and does not walk the report, so it must not grow with the size.

#include "qvx/report/writer.h"

#include <unistd.h>

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "pgrview/item_reading.h"
#include "pgrview/pagination.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_page.h"
#include "pgrview/rpq_view.h"
#include "pgrview/text_search.h"
#include "qvx/bench/kept_memory.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/qt/printer.h"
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

/// Writes a report of about `megabytes` MB as `path`: modules of pages of text lines, a table row and a warning
/// on each page.
void write_report(const std::string& path, int megabytes) {
    using namespace qvx::report;
    ReportWriter writer(qvx::q::gks::layer());
    const auto cannot_write = [&] {
        qvx::bench::fail("report reading: the report " + path + " of " + std::to_string(megabytes) +
                         " MB cannot be written");
    };
    if (!writer.open(path))
        cannot_write();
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
    if (!writer.close())
        cannot_write();
}

/// The modules that write_report() writes for `megabytes`.
long long modules_of(int megabytes) {
    const std::uint64_t module_bytes = std::uint64_t(pages_per_module) * (lines_per_page + 3) * (24 + 8 + line_length);
    const std::uint64_t target = static_cast<std::uint64_t>(megabytes) * 1'000'000;
    return static_cast<long long>((target + module_bytes - 1) / module_bytes);
}

/// Reads the report into the tree; answers the modules it holds.
long long read_into_tree(const std::string& path) {
    RpqModel model;
    RpqFile* file = model.addFile(QString::fromStdString(path));
    int index = -1;
    if (!file || !model.readFile(file, index))
        qvx::bench::fail("reading a report: " + path + " cannot be read");
    return static_cast<long long>(model.moduleList().size());
}

/// The same records through the reader: every text as the tree reader takes it, everything else skipped.
void bare_loop(const std::string& path) {
    const int workstation = rpqNextWorkstationId();
    if (gks_metafile_open_ws(workstation, path.c_str(), 120) != 0 || gks_metafile_activate_ws(workstation) != 0)
        qvx::bench::fail("reading a report's bare records: " + path + " cannot be opened");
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
        if (!document_.openDocument(QString::fromStdString(path)))
            qvx::bench::fail("report window: " + path + " cannot be opened");
        splitter_ = std::make_unique<PgrSplitter>(&document_, &frame_, "modul_splitter");
        PgrView::createActionsStatic(&frame_, nullptr, nullptr, nullptr, 1);
    }
    void refreshCommands() { splitter_->reportWindow()->slotUpdateGUI(); }

  private:
    QWidget frame_;
    PgrDoc document_;
    std::unique_ptr<PgrSplitter> splitter_;
};

/// A text view of A4 pages on the report, formatted.
class SearchedReport {
  public:
    explicit SearchedReport(const std::string& path) : printer_(QPrinter::ScreenResolution) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
        if (!document_.openDocument(QString::fromStdString(path)))
            qvx::bench::fail("searching a report: " + path + " cannot be opened");
        print_ = std::make_unique<PrintLayout>(&document_, &printer_);
        view_ = std::make_unique<RpqView>(&document_, nullptr, "top_rpqview");
        view_->resize(900, 1150);
        view_->initView(nullptr, print_.get());
        view_->formatPages(nullptr, nullptr);
    }
    /// Searches the whole report for a word it does not hold; the "not found" box is closed as it opens.
    void searchMissingWord() {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        view_->search(QStringLiteral("nowhere"), SearchKindText, SearchFullText, 0);
        if (view_->lastHitLength() != 0)
            qvx::bench::fail("searching a report: a missing word was found");
    }

  private:
    QVX_QT_Printer printer_;
    PgrDoc document_;
    std::unique_ptr<PrintLayout> print_;
    std::unique_ptr<RpqView> view_;
};

/// Single reads of the two reports at a machine load of 16 to 20 took from 1.46 to 2.32 times as long as each
/// other: in five runs the median of three rounds spread from 1.95 to 2.13, the median of nine from 1.95 to 2.01.
constexpr int growth_rounds = 9;
constexpr int refreshes = 1000;
constexpr int page_builds = 2000;

/// A report read into the tree and laid out on pages of 60 lines of 80 columns.
class LaidOutReport {
  public:
    explicit LaidOutReport(const std::string& path) : page_(nullptr, nullptr) {
        RpqFile* file = model_.addFile(QString::fromStdString(path));
        int index = -1;
        if (!file || !model_.readFile(file, index))
            qvx::bench::fail("laying out a report: " + path + " cannot be read");
        PageMetrics metrics;
        metrics.lineHeight = 4.5;
        metrics.usableHeight = 60 * metrics.lineHeight;
        metrics.usableWidth = 180;
        metrics.linesPerPage = 60;
        page_.setMetrics(metrics);
        format();
    }
    int format() {
        return repaginate(model_.moduleList(), page_, nullptr, nullptr, 0x2F, false, 1, nullptr).pageCount;
    }
    /// Builds page `number` anew; its line count.
    std::size_t build(int number) {
        for (RpqNode* node : model_.moduleList()) {
            if (node->startPage <= number && number < node->startPage + node->pageSpan) {
                page_.invalidate();
                page_.layout(node, number, 0x2F, false);
                return page_.lines().size();
            }
        }
        qvx::bench::fail("building a page of a report: there is no page " + std::to_string(number));
    }

  private:
    RpqModel model_;
    RpqPage page_;
};

}  // namespace

int main(int argc, char** argv) {
    // Else the larger tree meets fresh pages on every read and the smaller one reuses those it left.
    qvx::bench::keep_freed_memory();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string large = report_path(100);
    const std::string half = report_path(50);
    write_report(large, 100);
    write_report(half, 50);
    const auto full = qvx::bench::compare(
        "reading a 100 MB report into the tree vs the bare records", [&] { read_into_tree(large); },
        [&] { bare_loop(large); }, 3, 0.0);
    // Timed less the waits for a processor: by processor time, in five rounds, the ratio beside busy processes
    // spread from 1.55 to 2.48, and by this clock it held 2.03 to 2.07. The reader does the same work for a module
    // at either size (7,655 million instructions a read of 100 MB, 3,838 million of 50 MB: 1.995 times, as 389
    // modules are 1.995 times 195) and meets no fresh page after its first read, but the machine runs both reads
    // up to 1.8 times as long for seconds on end, quiet or busy, and each median can fall on another speed: the
    // ratio of the medians gave 1.79 to 2.32 in 22 runs at a load of 2 to 9. Each round's own ratio is judged, its
    // two reads following each other: 1.91 to 2.05 in the same runs, and 1.91 to 2.03 in ten beside eight busy
    // loops. A walk over every line read so far after each 20th module still goes over, at 2.32 to 2.49; after each
    // 40th it gave 2.16 to 2.24.
    const auto growth = qvx::bench::compare_per_round(
        "reading 100 MB vs 50 MB into the tree", [&] { read_into_tree(large); }, [&] { read_into_tree(half); },
        growth_rounds, 0.0);
    bool held = qvx::bench::report(full, {3.0});
    held &= qvx::bench::report(growth, {2.2});
    held &= qvx::bench::report_produced("reading a 100 MB report: modules in the tree", read_into_tree(large),
                                        modules_of(100));
    held &= qvx::bench::report_produced("reading a 50 MB report: modules in the tree", read_into_tree(half),
                                        modules_of(50));
    {
        LaidOutReport laidOut(large);
        // The comparison below builds page 10,000 of the formatted report.
        const long long pages = laidOut.format();
        held &= qvx::bench::report_check("formatting a 100 MB report: pages", std::to_string(pages), "> 10000",
                                         pages > 10000);
        const auto formatting = qvx::bench::compare(
            "formatting every page of a 100 MB report vs reading it", [&] { laidOut.format(); },
            [&] { read_into_tree(large); }, 3, 0.0);
        std::size_t lines = 0;
        const auto far = qvx::bench::compare(
            "building page 10,000 vs page 10",
            [&] { for (int i = 0; i < page_builds; ++i) lines += laidOut.build(10000); },
            [&] { for (int i = 0; i < page_builds; ++i) lines += laidOut.build(10); }, 5);
        held &= qvx::bench::report(formatting, {2.0});
        held &= qvx::bench::report(far, {2.0});
        if (lines == 0)
            qvx::bench::fail("building pages of a report: no lines laid out");
    }
    {
        SearchedReport searched(large);
        const auto search = qvx::bench::compare(
            "searching a 100 MB report for a missing word vs reading it", [&] { searched.searchMissingWord(); },
            [&] { read_into_tree(large); }, 3, 0.0);
        held &= qvx::bench::report(search, {3.0});
    }
    const std::string small = report_path(1);
    write_report(small, 1);
    {
        pgrInit.setLargeRpqSize(1000);
        OpenWindow largeWindow(large);
        OpenWindow smallWindow(small);
        const auto refresh = qvx::bench::compare(
            "refreshing the commands on a 100 MB vs a 1 MB report",
            [&] { for (int i = 0; i < refreshes; ++i) largeWindow.refreshCommands(); },
            [&] { for (int i = 0; i < refreshes; ++i) smallWindow.refreshCommands(); }, 5);
        held &= qvx::bench::report(refresh, {2.0});
    }
    std::filesystem::remove(large);
    std::filesystem::remove(half);
    std::filesystem::remove(small);
    return held ? 0 : 1;
}
