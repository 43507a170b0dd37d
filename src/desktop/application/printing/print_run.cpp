#include <qvx/os/replace_file.h>
#include <qvx/qt/application.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/placed_file.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/view.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/private_file.h"

namespace {

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_QT_PreviewWidget)
};

// The pages and sheets of one run, read from the printer before the view prepares.
struct Sheets {
    int copies = 1;
    int first = 1;
    int last = 1;
    int per_sheet = 1;
    bool last_page_first = false;

    int count() const { return last - first + 1; }
    // The first page of the first sheet. Backwards, the sheets are those of the forward order taken from
    // the end, so that every sheet starts inside the range and no page is printed twice.
    int start() const { return last_page_first ? first + (count() - 1) / per_sheet * per_sheet : first; }
    int step() const { return last_page_first ? -per_sheet : per_sheet; }
};

Sheets sheets_of(const QVX_QT_Printer& printer) {
    Sheets sheets;
    sheets.copies = std::max(1, printer.copyCount());
    // A document may number its pages from 0 or below (a report's first page number): the range is printed
    // under the numbers it was given.
    sheets.first = printer.fromPage();
    sheets.last = std::max(sheets.first, printer.toPage());
    sheets.per_sheet = std::max(1, printer.pagesPerPage());
    sheets.last_page_first = printer.pageOrder() == QPrinter::LastPageFirst;
    return sheets;
}

bool tell(QVX_QT_View& view, QVX_QT_PrintInfo& info, QVX_QT_PrintInfo::ToDo todo) {
    info.setTodo(todo);
    return view.preparePrint(&info);
}

bool writes_rtf(const QVX_QT_Printer& printer) {
    const QString file = printer.outputFileName();
    return !file.isEmpty() && qvx_qt_splitFileExt(file, false).compare("rtf", Qt::CaseInsensitive) == 0;
}

// Whether the PDF file at `path` was written to its end: the printer's engine answers success though a write
// failed (a full disk), so the file is read back. Its last lines give the offset of the cross-reference
// table, which a file that lost bytes on the way no longer has there.
bool pdf_written_whole(const QString& path) {
    constexpr qint64 tail_bytes = 64;
    const QByteArray marker = "startxref\n";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - tail_bytes))) {
        return false;
    }
    const QByteArray tail = file.readAll();
    const int start = tail.lastIndexOf(marker);
    if (start < 0 || !tail.trimmed().endsWith("%%EOF")) {
        return false;
    }
    bool number = false;
    const qint64 table = tail.mid(start + marker.size()).split('\n').value(0).toLongLong(&number);
    return number && file.seek(table) && file.read(4) == "xref";
}

// Gives a PDF printer new engines, which take over its settings. Qt's PDF engine writes nothing more once a write
// of its file failed (a full disk), not even into a later file, so every run starts on engines of its own; a
// printer makes new ones whenever its PDF version changes.
void renew_pdf_engines(QPrinter& printer) {
    const QPrinter::PdfVersion version = printer.pdfVersion();
    printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6 : QPrinter::PdfVersion_1_4);
    printer.setPdfVersion(version);
}

// Puts the printer's margins back when the run ends, however it ends.
class ZeroMargins {
  public:
    explicit ZeroMargins(QPrinter& printer) : printer_(printer), saved_(printer.pageLayout().margins()) {
        printer_.setPageMargins(QMarginsF(), printer_.pageLayout().units());
    }
    ~ZeroMargins() { printer_.setPageMargins(saved_, printer_.pageLayout().units()); }
    ZeroMargins(const ZeroMargins&) = delete;
    ZeroMargins& operator=(const ZeroMargins&) = delete;

  private:
    QPrinter& printer_;
    QMarginsF saved_;
};

// Gives the printer the range a run prints while it paints, so that a view filling a sheet with several pages takes
// them from that range; the range the view's preparation set is put back after.
class PrintedRange {
  public:
    PrintedRange(QPrinter& printer, int first, int last)
        : printer_(printer), prepared_first_(printer.fromPage()), prepared_last_(printer.toPage()) {
        printer_.setFromTo(first, last);
    }
    ~PrintedRange() { printer_.setFromTo(prepared_first_, prepared_last_); }
    PrintedRange(const PrintedRange&) = delete;
    PrintedRange& operator=(const PrintedRange&) = delete;

  private:
    QPrinter& printer_;
    int prepared_first_;
    int prepared_last_;
};

// Writes the finished file `part` into `sink`, a named pipe or a device, calling `waiting` while its reader takes
// nothing, which answers false to give up; the reader is waited on for as long as `waiting` lets it. False where the
// reader leaves before all is written, or the wait was given up.
bool send_file(const QString& part, QFile& sink, const std::function<bool()>& waiting) {
    QFile source(part);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 block_bytes = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray block = source.read(block_bytes);
        if (block.isEmpty() || qvx_qt_writeIntoPipe(sink, block, waiting, std::chrono::milliseconds::max()) !=
                                   QVX_QT_PipeWrite::written) {
            return false;
        }
    }
    return true;
}

// send_file() down the named pipe `pipe`; false also where no program reads it.
bool send_down_pipe(const QString& part, const QString& pipe, const std::function<bool()>& waiting) {
    QFile sink;
    return qvx_qt_openReadPipe(sink, pipe) && send_file(part, sink, waiting);
}

// A new owner-only file, held open, named after `target` and beside it where one can be made there (no `target`:
// never), else in the temporary folder; null where none can be made. The printer writes it through its descriptor,
// so that nobody else reads it, and a link another user puts under its name is never followed.
std::unique_ptr<QTemporaryFile> open_part(const QString& target) {
    // A file opened without a name takes none where the name would be too long.
    if (!target.isEmpty()) {
        auto beside = std::make_unique<QTemporaryFile>(target + ".XXXXXX");
        if (beside->open()) {
            return beside;
        }
    }
    auto elsewhere = std::make_unique<QTemporaryFile>(qvx_qt_temporaryFolder() + QStringLiteral("/qvx_print-XXXXXX"));
    return elsewhere->open() ? std::move(elsewhere) : nullptr;
}

// Has the printer write its PDF file beside the output file, which takes its place once the run has printed
// it, so that an aborted run leaves an earlier file of that name as it was. A named pipe is given the file
// once it is whole, so that a reader that leaves early fails the run, and so is a device, through the descriptor
// that opened it; while either takes nothing, the run waits as long as the user lets it. Where the folder of a regular file takes no new files, the output file itself is written, through
// the descriptor that opened it too; where the name reaches no file, or its folder is not the one its name led to a
// moment ago, or is not there, printing does not begin.
class PdfBeside {
  public:
    PdfBeside(QPrinter& printer, bool pdf) : printer_(printer) {
        const QString named = printer.outputFileName();
        if (!pdf || named.isEmpty()) {
            return;
        }
        // A link to a name that only a folder can have, or one the system cannot follow to its end, reaches no
        // file, which the system refuses to write, where a file beside the name its links were cleaned to would be
        // put out of their reach, or in place of a link of the loop. Printing does not begin, as where the name
        // reaches no folder: the printer, opening the name a moment later, would write through whatever link
        // another program has put under it by then.
        if (qvx_qt_isLinkToAFolderName(named) || qvx_qt_isEndlessLink(named)) {
            unwritable_ = true;
            return;
        }
        const QString target = reachedFile(named);
        if (target.isEmpty()) {
            unwritable_ = true;
            return;
        }
        reached_ = target;
        const bool pipe = qvx_qt_isNamedPipe(target);
        if (qvx_qt_isThereButNoRegularFile(target) && !pipe) {
            write_device(named);
            return;
        }
        if (!pipe) {
            replace(named);
            return;
        }
        if (!hold_part(target)) {
            return;
        }
        named_ = named;
        target_ = target;
        pipe_ = true;
    }
    ~PdfBeside() {
        if (replacement_ || opened_.isOpen() || part_) {
            printer_.setOutputFileName(named_);
        }
        if (pipe_ && !sent_) {
            // A reader waiting on the pipe of an aborted run is told that nothing comes.
            QFile pipe;
            qvx_qt_openReadPipe(pipe, target_);
        }
    }
    PdfBeside(const PdfBeside&) = delete;
    PdfBeside& operator=(const PdfBeside&) = delete;

    // The file that the output file's name reached when the run began, which the run writes or replaces
    // without following a link again; empty where the run prints no PDF file.
    const QString& reached() const { return reached_; }

    // Whether no file may be written for the output file: it reaches no file, or its folder is not the one its name
    // led to a moment ago, or is not there.
    bool unwritable() const { return unwritable_; }

    // The file the kept run put in place; nothing where it went down a pipe or into a device, or was not kept.
    const std::optional<QVX_QT_PlacedFile>& written() const { return written_; }

    // Puts the file written in place of the output file, or down the pipe that it is, and gives the printer its
    // name again; false when it was not written whole, could not be moved there, or the pipe's reader left or
    // `waiting`, called while the reader takes nothing, gave it up.
    bool keep(const std::function<bool()>& waiting) {
        if (replacement_) {
            return keep_replacement();
        }
        if (!part_) {
            if (opened_.isOpen()) {
                printer_.setOutputFileName(named_);
                return !in_place_ || keep_in_place();
            }
            return true;
        }
        printer_.setOutputFileName(named_);
        const QString part = written_through(part_->handle());
        if (!pdf_written_whole(part)) {
            return false;
        }
        if (device_) {
            return send_file(part, opened_, waiting);
        }
        sent_ = true;
        return send_down_pipe(part, target_, waiting);
    }

    // Marks the file open as `descriptor`, under the name `path`, as the one the run put in place.
    void mark_written(int descriptor, const QString& path) { written_ = QVX_QT_PlacedFile::of(descriptor, path); }

  private:
    // Has the printer write a new file made beside the file that `named` leads to now, in its folder, which takes
    // its place in that folder whatever another program puts under the folder's name meanwhile. The replacement
    // follows the name's links itself, as the system reads them, in one walk: a link that another program turned
    // into one to a name only a folder can have since the name was first looked at is refused, never taken for the
    // file of that name without the "/". The printer is given the new file through the descriptor that holds it.
    // Where the folder takes no new files, the output file itself is written.
    void replace(const QString& named) {
        try {
            replacement_.emplace(QFile::encodeName(named).toStdString(),
                                 qvx::os::ReplaceOptions{.keep_target_mode = true});
        } catch (const std::system_error& error) {
            if (error.code() == std::errc::permission_denied || error.code() == std::errc::read_only_file_system) {
                write_in_place(named);
            } else {
                unwritable_ = true;
            }
            return;
        }
        reached_ = QFile::decodeName(replacement_->target().c_str());
        named_ = named;
        printer_.setOutputFileName(written_through(replacement_->descriptor()));
    }

    // Has the printer write a file in the temporary folder for the device that `named` leads to, opened here once, so
    // that the file goes into the device that the name led to, never into a file that another program puts under the
    // name meanwhile, and a device that stops taking bytes holds no write of the printer's. Where the name leads to no
    // device by then (a folder, which the printer could not write either), printing does not begin.
    void write_device(const QString& named) {
        if (!qvx_qt_openDevice(opened_, named)) {
            unwritable_ = true;
            return;
        }
        if (!hold_part(QString())) {
            opened_.close();
            return;
        }
        named_ = named;
        device_ = true;
    }

    // Has the printer write a new file held open for the run, beside `target` where one can be made there (no
    // `target`: never), else in the temporary folder. Where none can be made, printing does not begin: the printer
    // would wait in its own writes on a pipe or device that takes nothing.
    bool hold_part(const QString& target) {
        part_ = open_part(target);
        if (!part_) {
            unwritable_ = true;
            return false;
        }
        printer_.setOutputFileName(written_through(part_->handle()));
        return true;
    }

    // Has the printer write the regular file that `named` leads to itself, opened here once, its links followed as
    // the system follows them: the printer empties the file opened, never one that another program puts under the
    // name meanwhile. The run asks about that file by the name it has. Where it is no regular file, printing does not
    // begin.
    void write_in_place(const QString& named) {
        if (!qvx::qt::platform::open_plain_for_writing(opened_, named)) {
            unwritable_ = true;
            return;
        }
        in_place_ = true;
        named_ = named;
        reached_ = QFile::symLinkTarget(written_through(opened_.handle()));
        printer_.setOutputFileName(written_through(opened_.handle()));
    }

    bool keep_in_place() {
        if (!pdf_written_whole(written_through(opened_.handle()))) {
            return false;
        }
        mark_written(opened_.handle(), reached_);
        return true;
    }

    // The file open as `descriptor`, under a name that leads to it whatever becomes of its names.
    static QString written_through(int descriptor) { return QStringLiteral("/proc/self/fd/%1").arg(descriptor); }

    bool keep_replacement() {
        printer_.setOutputFileName(named_);
        if (!pdf_written_whole(written_through(replacement_->descriptor()))) {
            return false;
        }
        qvx_qt_keepOwnerOfEarlier(*replacement_);
        // The new file keeps its identity as it takes the target's place.
        mark_written(replacement_->descriptor(), reached_);
        try {
            replacement_->commit();
        } catch (const std::system_error&) {
            written_.reset();
            return false;
        }
        replacement_.reset();
        return true;
    }

    // The file that writing `name` reaches: where its links lead, as the system follows them, so that a link to a
    // document elsewhere stays a link and the document is printed anew, as a save file does. Empty where no file
    // can be reached so, also where another program has turned a link into one to a name only a folder can have
    // since the name was first looked at.
    static QString reachedFile(const QString& name) { return qvx_qt_fileLinksReach(name); }

    QPrinter& printer_;
    QString named_;    // the output file's name, as the printer is given it
    QString reached_;  // the file the name reached, also where the output file itself is written
    QString target_;   // the file it reaches, where a file is written beside it
    std::unique_ptr<QTemporaryFile> part_;  // the file written for a pipe or device, which takes it once whole
    std::optional<qvx::os::FileReplacement> replacement_;  // the new file for a regular output file
    QFile opened_;  // the device, or the file written in place, that the output file's name led to
    bool device_ = false;  // the output file is a device, given the file written in the temporary folder once whole
    bool in_place_ = false;
    std::optional<QVX_QT_PlacedFile> written_;  // the file the kept run put in place
    bool unwritable_ = false;
    bool pipe_ = false;  // the output file is a named pipe, given the file written beside it once whole
    bool sent_ = false;
};

class PrintRun {
  public:
    PrintRun(QVX_QT_View& view, QVX_QT_Printer& printer)
        : view_(view), printer_(printer), sheets_(sheets_of(printer)), rtf_(writes_rtf(printer)) {
        info_.setPrinter(&printer);
        info_.setPreview(false);
    }

    void run() {
        if (!tell(view_, info_, QVX_QT_PrintInfo::Prepare)) {
            // One message, with the view's reason where it gives one.
            QString text = QStringLiteral("Error: Prepare printing failed. Printing aborted.");
            if (!info_.failure().isEmpty()) {
                text += QStringLiteral("\n\n") + info_.failure();
            }
            qvx_qt_errorMessage(text);
            return;
        }
        if (!keep_to_pages_prepared()) {
            return;
        }
        const PrintedRange printed(printer_, sheets_.first, sheets_.last);
        painter_.setPrinting(true);
        QProgressDialog progress(Texts::tr("Printing..."), Texts::tr("Abort"), 0, sheets_.count(), &view_);
        progress.setWindowTitle("Quorvex: " + Texts::tr("Printing"));
        progress.setMinimumDuration(0);
        // The run takes the events met between its sheets: the view's window, whose document could be closed under
        // the run or printed again within it, waits until the run is done.
        progress.setWindowModality(Qt::WindowModal);
        progress_ = &progress;
        tell(view_, info_, QVX_QT_PrintInfo::Start);
        const bool to_pdf = !rtf_ && printer_.outputFormat() == QPrinter::PdfFormat;
        if (to_pdf) {
            renew_pdf_engines(printer_);
        }
        PdfBeside pdf(printer_, to_pdf);
        // Asked once the run has followed the name's links, which it does not follow again: a link put under
        // the name since the view last looked is seen.
        if (!pdf.reached().isEmpty() && !view_.mayPrintInto(pdf.reached())) {
            return;
        }
        unwritable_ = pdf.unwritable();
        if (!print_copies()) {
            return;
        }
        finish(pdf);
    }

  private:
    // The view's preparation gives the printer the range of its pages: a range asked for that reaches beyond them
    // prints the pages it reaches. False, with the reason said and the view told the run's end, where it reaches
    // none of them.
    bool keep_to_pages_prepared() {
        const int first = printer_.fromPage();
        const int last = printer_.toPage();
        if (first > last || (first == 0 && last == 0)) {
            return true;
        }
        if (sheets_.last < first || sheets_.first > last) {
            qvx_qt_errorMessage(Texts::tr("Error: The document has no pages from %1 to %2, its pages are numbered %3 "
                                          "to %4. Printing aborted.")
                                    .arg(sheets_.first)
                                    .arg(sheets_.last)
                                    .arg(first)
                                    .arg(last));
            info_.setAborted(true);
            tell(view_, info_, QVX_QT_PrintInfo::Finish);
            return false;
        }
        sheets_.first = std::max(sheets_.first, first);
        sheets_.last = std::min(sheets_.last, last);
        return true;
    }

    // Native output makes its copies itself; PDF output gets each copy drawn.
    int drawn_copies() const { return printer_.supportsMultipleCopies() ? 1 : sheets_.copies; }

    // What starting a sheet came to.
    enum class SheetStart { started, not_begun, page_failed };

    // False when printing could not begin.
    bool print_copies() {
        for (int copy = 0; copy < drawn_copies() && !aborted_; ++copy) {
            info_.setFinished(false);
            int page = sheets_.start();
            for (int sheet = 0; sheet < sheets_.count(); sheet += sheets_.per_sheet, page += sheets_.step()) {
                info_.setCurPage(page);
                tell(view_, info_, QVX_QT_PrintInfo::PageStart);
                info_.setTodo(QVX_QT_PrintInfo::Start);
                if (const SheetStart start = start_sheet(); start != SheetStart::started) {
                    // A run whose page failed is finished all the same, which finds its output cut and says so.
                    return start == SheetStart::page_failed;
                }
                show_progress(sheet);
                if (progress_->wasCanceled() || !draw_sheet()) {
                    abort();
                    break;
                }
                if (info_.finished()) {
                    break;
                }
            }
        }
        return true;
    }

    // Begins the painter on the first sheet of the run, later sheets start a new page.
    SheetStart start_sheet() {
        if (rtf_) {
            return SheetStart::started;
        }
        if (!painter_.isActive()) {
            // Where its file cannot be written, the printer is not begun on the name, whose links and folders may
            // lead elsewhere by now.
            if (unwritable_ || !painter_.begin(&printer_)) {
                qvx_qt_errorMessage("Error: Begin printing failed, printing aborted.");
                return SheetStart::not_begun;
            }
            return SheetStart::started;
        }
        // A new page fails once the output could not be written (a full disk).
        return printer_.newPage() ? SheetStart::started : SheetStart::page_failed;
    }

    void show_progress(int sheet) {
        progress_->setValue(sheet);
        progress_->show();
        progress_->setFocus();
        QCoreApplication::processEvents();
    }

    bool draw_sheet() {
        painter_.save();
        const bool painted = view_.paint(painter_, &info_);
        painter_.restore();
        tell(view_, info_, QVX_QT_PrintInfo::PageEnd);
        return painted;
    }

    // A PDF printer cannot abort, so its file is finished and removed. An RTF file is the view's, which
    // learns of the abort at Finish.
    void abort() {
        aborted_ = true;
        info_.setAborted(true);
        printer_.abort();
        if (painter_.isActive() && printer_.printerState() != QPrinter::Aborted) {
            painter_.end();
        }
        const QString file = printer_.outputFileName();
        if (!rtf_ && printer_.outputFormat() == QPrinter::PdfFormat && !file.isEmpty() &&
            !qvx_qt_isThereButNoRegularFile(file)) {
            QFile::remove(file);
        }
    }

    void finish(PdfBeside& pdf) {
        if (!rtf_ && painter_.isActive() && printer_.printerState() != QPrinter::Aborted) {
            painter_.end();
        }
        const bool placed = aborted_ || pdf.keep([this] { return wait_for_reader(); });
        if (progress_->wasCanceled()) {
            // Aborted while the pipe's reader took nothing: its PDF is cut, and the view learns of the abort.
            aborted_ = true;
            info_.setAborted(true);
        }
        progress_->reset();
        if (!tell(view_, info_, QVX_QT_PrintInfo::Finish) || aborted_ || info_.preview() ||
            printer_.outputFormat() != QPrinter::PdfFormat) {
            return;
        }
        const QString file = printer_.outputFileName();
        if (!placed) {
            qvx_qt_errorMessage(&view_, Texts::tr("Error while creating the PDF file.") + "\n\n" + file);
            return;
        }
        if (!rtf_) {
            if (pdf.written()) {
                show(*pdf.written(), file, QStringLiteral("PDF"),
                     Texts::tr("Error while creating the PDF file.") + "\n\n");
            }
            return;
        }
        // The view writes an RTF file itself, and tells which file it put in place.
        if (info_.placedFile()) {
            show(*info_.placedFile(), file, QStringLiteral("RTF"), QString());
        } else if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
            qvx_qt_errorMessage(&view_, Texts::tr("The RTF file \"%1\" could not be written.").arg(file));
        }
    }

    // Keeps the windows answering while the output pipe or device takes nothing, and says so; false once the user
    // aborts.
    bool wait_for_reader() {
        progress_->setLabelText(Texts::tr("Waiting for %1 to take the printed file...").arg(printer_.outputFileName()));
        progress_->show();
        QCoreApplication::processEvents();
        return !progress_->wasCanceled();
    }

    // Shows the file of `kind` ("PDF", "RTF") that was put in place for the output file `file`, found by what it is
    // rather than by whatever the name leads to now; where another program has taken it away, says so after
    // `heading`. What went down a pipe or into a device is the reading program's to show, and is not asked for here.
    void show(const QVX_QT_PlacedFile& placed, const QString& file, const QString& kind, const QString& heading) {
        if (const QString shown = qvx_qt_nameOfPlacedFile(placed, file); !shown.isEmpty()) {
            qvx_qt_openReachedWithDesktop(shown, file, kind);
            return;
        }
        qvx_qt_errorMessage(&view_, heading + Texts::tr("File \"%1\" does not exist.").arg(file));
    }

    QVX_QT_View& view_;
    QVX_QT_Printer& printer_;
    Sheets sheets_;
    const bool rtf_;
    QVX_QT_PrintInfo info_;
    QVX_QT_Painter painter_;
    QProgressDialog* progress_ = nullptr;
    bool aborted_ = false;
    bool unwritable_ = false;
};

}  // namespace

void QVX_QT_PreviewWidget::startPrint(QVX_QT_View* view) {
    auto* application = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
    if (application == nullptr || view == nullptr) {
        return;
    }
    QVX_QT_Printer* printer = application->getPrinter();
    if (printer == nullptr) {
        return;
    }
    const ZeroMargins margins(*printer);
    PrintRun(*view, *printer).run();
}
