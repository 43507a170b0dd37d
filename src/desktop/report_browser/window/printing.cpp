// Printing, previewing and exporting from the report window: the print driver's hooks, the print dialog
// and run, the PDF export, and the export of text and pictures to files.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "busy_cursor.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pdf_printer_switch.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/picture_export.h"
#include "pgrview/print_layout.h"
#include "pgrview/print_run.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/rtf_print.h"
#include "pgrview/text_page_view.h"
#include "qvx/g/export.h"
#include "qvx/qt/application.h"
#include "qvx/qt/busy_dialog.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/preview_widget.h"
#include "qvx/qt/print_dialog.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"
#include "qvx/qt/save_file.h"
#include "qvx/t/file_pick.h"
#include "qvx/t/page_layout.h"
#include "qvx/t/text_list.h"

namespace {

// Host values of the print dialog: the window's own print command, and the PDF export.
constexpr int printHost = 1;
constexpr int pdfHost = 5;
// The preview shows another page (a to-do code of the preview beyond the driver's own).
constexpr int previewPageChanged = 7;
// Lines and columns per page while text is exported: no page breaks of the printer's.
constexpr int unlimitedPage = 9999;
// The graphics export offers every type of the export program; the dialog then lists these.
constexpr int offeredExportTypes = 0xFDFF;
constexpr int listedExportTypes = 0xCFFFF;
constexpr int exportOptions = 1;
constexpr int selectedScope = 3;
constexpr int eventSliceMilliseconds = 200;
constexpr int printAllPagesFlag = 0x100;

QVX_QT_Printer* applicationPrinter() {
    if (auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance()))
        return application->getPrinter();
    return pgrInit.printer();
}

void announcePrinterChange() {
    if (auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance()))
        application->emitPrinterChanged();
}

/// The file picker's filters replaced by one for the time of an export.
class TextFilter {
  public:
    TextFilter() : pick_(*GetFilePick()) {
        pick_.SaveFilterList();
        pick_.ClearFilterList();
        pick_.AppendFilter(QCoreApplication::translate("PgrView", "Text Files") +
                           QStringLiteral(" (*.txt *.erg *.lst),*.txt;*.erg;*.lst"));
        pick_.SetFilterIndex(1);
    }
    ~TextFilter() { pick_.ResetSavedFilterList(); }
    QVX_T_FilePick& pick() { return pick_; }

  private:
    QVX_T_FilePick& pick_;
};

/// A hidden folder of the export's own, made in a folder as it was found once and emptied and removed from there,
/// whatever another program puts under that folder's name meanwhile.
class OwnFolder {
  public:
    /// The access the export has to the folder and to each folder the program makes in it.
    static constexpr mode_t ownAccess = 0700;

    explicit OwnFolder(const QString& folder) {
        constexpr int attempts = 100;
        parent_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int attempt = 0; parent_ >= 0 && self_ < 0 && attempt < attempts; ++attempt) {
            name_ = QStringLiteral(".export-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (::mkdirat(parent_, QFile::encodeName(name_).constData(), ownAccess) == 0)
                self_ = ::openat(parent_, QFile::encodeName(name_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            else if (errno != EEXIST)
                break;
        }
        error_ = self_ < 0 ? errno : 0;
        path_ = folder + QLatin1Char('/') + name_;
    }
    ~OwnFolder() {
        if (self_ >= 0) {
            regainAccess();
            for (const QString& name : names())
                removeEntry(self_, QFile::encodeName(name));
            ::close(self_);
            ::unlinkat(parent_, QFile::encodeName(name_).constData(), AT_REMOVEDIR);
        }
        if (parent_ >= 0) ::close(parent_);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    /// The error number of the folder that could not be made; 0 where it was.
    int error() const { return error_; }
    /// Its name beside the other files of the folder, for another program to write into.
    const QString& path() const { return path_; }
    /// A name of the folder it was made in that leads there whatever another program puts under the folder's name.
    QString folderThrough() const { return QStringLiteral("/proc/self/fd/%1").arg(parent_); }

    /// Gives the folder its owner's access again, which the program may have taken away.
    void regainAccess() const { ::fchmod(self_, ownAccess); }
    /// The names of the regular files it holds.
    QStringList files() const {
        QStringList found;
        for (const QString& name : names()) {
            struct stat status {};
            if (::fstatat(self_, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(status.st_mode))
                found << name;
        }
        return found;
    }
    /// The names of the entries it holds.
    QStringList names() const { return entriesOf(self_); }
    /// Opens the regular file `name` that it holds for reading into `file`, whatever access the program left to it.
    bool open(const QString& name, QFile& file) const {
        regainReadAccess(QFile::encodeName(name));
        const int descriptor = ::openat(self_, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }

  private:
    /// Gives its owner read access again to the regular file `name` that it holds, which the program may have taken
    /// away; a link is left as it is.
    void regainReadAccess(const QByteArray& name) const {
        const int found = ::openat(self_, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (found < 0)
            return;
        struct stat status {};
        if (::fstat(found, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IRUSR) == 0)
            ::chmod(QFile::encodeName(QStringLiteral("/proc/self/fd/%1").arg(found)).constData(),
                    (status.st_mode & 07777) | S_IRUSR);
        ::close(found);
    }
    /// The names of the entries of the folder open as `folder`.
    static QStringList entriesOf(int folder) {
        QStringList found;
        DIR* entries = ::fdopendir(::dup(folder));
        if (!entries) return found;
        // The copy shares its place in the folder with the descriptor, which an earlier walk left at the end.
        ::rewinddir(entries);
        while (const dirent* entry = ::readdir(entries)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QLatin1String(".") && name != QLatin1String("..")) found << name;
        }
        ::closedir(entries);
        return found;
    }
    /// Removes the entry `name` of the folder open as `folder`, with all it holds where the program made a folder
    /// there, whatever access it left to it; links are removed, not followed.
    static void removeEntry(int folder, const QByteArray& name) {
        if (::unlinkat(folder, name.constData(), 0) == 0)
            return;
        // Refused where `name` is a link, which is never followed.
        ::fchmodat(folder, name.constData(), ownAccess, AT_SYMLINK_NOFOLLOW);
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            return;
        for (const QString& entry : entriesOf(inner))
            removeEntry(inner, QFile::encodeName(entry));
        ::close(inner);
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }

    int parent_ = -1;
    int self_ = -1;
    int error_ = 0;
    QString name_;
    QString path_;
};

/// Runs the export program into a folder of its own beside `output`, and puts each file it made there in place in
/// the output's folder unless `refused` keeps the file that name reaches: the program writes through the links
/// under the names it is given as they are when it writes, which another program may change after they were asked
/// about. An export that the user aborts or that ends with an error puts nothing in place, so that earlier files
/// of those names stay whole. Where the output's folder takes no new files, the program writes the output itself;
/// where it is not there, nothing is exported.
void exportByProgram(QVX_G_Export& exporter, const QString& output, QWidget* parent,
                     const std::function<bool(const QString&)>& refused) {
    const QFileInfo target(output);
    const OwnFolder own(target.absolutePath());
    if (own.error() == EACCES || own.error() == EROFS || own.error() == EPERM) {
        exporter.execExportAndShowErrorMessages(parent);
        return;
    }
    if (own.error() != 0) {
        qvx_qt_errorMessage(output + QStringLiteral("\n\n") + QString::fromLocal8Bit(std::strerror(own.error())));
        return;
    }
    exporter.setPath(own.path() + QLatin1Char('/') + target.fileName());
    if (exporter.execExportAndShowErrorMessages(parent) != 0 || exporter.wasAborted())
        return;
    own.regainAccess();
    for (const QString& made : own.files()) {
        QFile file;
        const QString placed = target.absolutePath() + QLatin1Char('/') + made;
        // Put in place beside the program's folder, not through the output folder's name, which may lead elsewhere
        // by now.
        const QString beside = own.folderThrough() + QLatin1Char('/') + made;
        const std::optional<QString> failure = own.open(made, file)
                                                   ? qvx_qt_saveWholeUnlessRefused(beside, file.readAll(), refused)
                                                   : QString::fromLocal8Bit(std::strerror(errno));
        if (failure && !failure->isEmpty())  // a refusal has said why
            qvx_qt_errorMessage(placed + QStringLiteral("\n\n") + QString(*failure).replace(beside, placed));
    }
}

// The print run gives a sheet printed last page first by its lowest page: the sheet holds that page and the
// following ones of the range, placed from the highest down.
void takeSheetFromItsLastPage(SheetRequest& request) {
    const std::int64_t highest = std::int64_t{request.currentPage} + request.pagesPerSheet - 1;
    request.from = std::max(request.from, request.currentPage);
    request.currentPage = static_cast<int>(std::min<std::int64_t>(highest, request.to));
}

// Whether the margins leave room on the sheet of every page: a picture page prints on the paper and in the
// orientation of its picture, below a page head of its own headings. Where one has none, the run of `info` is told
// why, or a preview shows it.
bool everySheetHasRoom(BaseView& view, QVX_T_Print& print, QVX_QT_PrintInfo& info) {
    if (!print.hasRoomForALine(info, false))
        return false;
    auto* pictures = dynamic_cast<JvxView*>(&view);
    for (int page = 1; pictures && page <= pictures->pageCount(); ++page)
        if (!pictures->hasRoomForPicture(page, info))
            return false;
    return true;
}

}  // namespace

BaseView* PgrView::printedView() const {
    return activeView_;
}

bool PgrView::preparePrint(QVX_QT_PrintInfo* info) {
    BaseView* view = printedView();
    if (!document_ || !view || !info)
        return false;
    switch (static_cast<int>(info->todo())) {
        case QVX_QT_PrintInfo::Prepare:
            // Text pages print on the lines and columns of the useable area, and a picture page's picture below the
            // page head on that area; margins may leave room for neither.
            if (!everySheetHasRoom(*view, *print_, *info))
                return false;
            if (QPrinter* printer = info->printer())
                printer->setFromTo(printedNumber(*print_, 1), printedNumber(*print_, view->pageCount()));
            info->setCurPage(printedNumber(*print_, view->currentPage()));
            return true;
        case previewPageChanged:
            view->gotoPage(std::min(pageIndex(*print_, info->curPage()), view->pageCount()));
            return true;
        case QVX_QT_PrintInfo::Start:
            if (currentTextView_)
                currentTextView_->slotClearCachedPages();
            return true;
        case QVX_QT_PrintInfo::Finish: {
            // The driver opens the RTF document once it is in place, and says nothing after an abort.
            const bool finished = finishRtf(*view, !info->aborted());
            if (const RtfPrint* writer = view->rtfWriter())
                info->setPlacedFile(writer->placedFile());
            return finished;
        }
        case QVX_QT_PrintInfo::PageStart:
            return view->preparePrinter(info);
        case QVX_QT_PrintInfo::PageEnd:
            return view->restorePrinter(info);
        case QVX_QT_PrintInfo::PrintRequest:
            doFilePrint(printHost);
            return true;
        default:
            return false;
    }
}

bool PgrView::mayPrintInto(const QString& file) {
    return !document_ || !document_->writesOverKeptFile(file);
}

bool PgrView::paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) {
    BaseView* view = printedView();
    if (!info || !view || info->todo() != QVX_QT_PrintInfo::Start)
        return false;
    if (info->finished())
        return true;
    QVX_QT_Printer* printer = info->printer();
    SheetRequest request;
    request.currentPage = info->curPage();
    request.pageOffset = printedNumber(*print_, 1);
    request.pagesPerSheet = printer ? std::max(1, printer->pagesPerPage()) : 1;
    request.from = printer ? printer->fromPage() : request.pageOffset;
    request.to = printer ? printer->toPage() : printedNumber(*print_, view->pageCount());
    request.firstPageFirst = !printer || printer->pageOrder() == QPrinter::FirstPageFirst;
    if (!request.firstPageFirst)
        takeSheetFromItsLastPage(request);
    const SheetPages sheet = pagesOfSheet(request);
    for (std::size_t part = 0; part < sheet.pages.size(); ++part) {
        painter.scalePagePerPages(static_cast<int>(part), request.pagesPerSheet);
        painter.save();
        view->printPage(painter, sheet.pages[part], info);
        painter.restore();
    }
    // The print run's painter ends with the sheet.
    print_->setPainter(nullptr);
    // A last sheet that the range fills only in part is printed with the pages it has.
    return !sheet.pages.empty();
}

void PgrView::initPrinter() {
    if (QVX_QT_Printer* printer = applicationPrinter())
        print_->setPrinter(printer);
}

void PgrView::slotFilePrint() {
    doFilePrint(printHost);
}

void PgrView::slotFilePreview() {
    QVX_QT_PreviewWidget::startPreview(this);
}

void PgrView::slotPrintPdf() {
    QVX_QT_Printer* printer = applicationPrinter();
    if (!printer)
        return;
    PdfPrinterSwitch pdf(*printer);
    if (pdf.changed())
        announcePrinterChange();
    doFilePrint(pdfHost);
    if (pdf.restore())
        announcePrinterChange();
}

void PgrView::doFilePrint(int host) {
    QVX_QT_Printer* printer = applicationPrinter();
    BaseView* view = printedView();
    if (!pageLayout_ || !printer || !view)
        return;
    pageLayout_->store();
    QVX_QT_PrintDialog dialog(printer, host, this, "dlg_print");
    dialog.setPreview(this);
    dialog.setCurrentPage(printedNumber(*print_, view->currentPage()));
    dialog.setPrintRange(preselectedPrintRange(host, pgrInit.viewFlag() & printAllPagesFlag));
    dialog.setFileName(document_->getFileName());
    dialog.setSelectionEnabled(false);
    dialog.setCurrentPageChangeable(true);
    dialog.setPageAdaptationEnabled(true);
    dialog.setBlackWhiteEnabled(true);
    dialog.setPageNumberingEnabled(true);
    dialog.setDateNotificationEnabled(true);
    dialog.setPageLayout(pageLayout_.get());
    dialog.setRtfEnabled(false);
    dialog.setDralixPAGEVisible(true);
    dialog.setDralixPAGEEnabled(document_->rpqModel()->reading.pageOffsetCount > 0);
    // A file to print into is never one the document keeps, under any of their names.
    const auto writesOverKeptFile = [&] {
        return !printer->outputFileName().isEmpty() && document_->writesOverKeptFile(printer->outputFileName());
    };
    if (dialog.exec() == 1 && !writesOverKeptFile()) {
        applyPageLayout(*print_, pageLayout_.get());
        const bool rtf = isRtfOutput(printer->outputFileName());
        // Asked again about the file reached as the document is put in place.
        const auto refused = [this](const QString& reached) { return document_->writesOverKeptFile(reached); };
        if (!rtf || startRtf(*view, printer->outputFileName(), refused)) {
            print_->setPrinter(printer);
            QVX_QT_PreviewWidget::startPrint(this);
        }
        endRtf(*view);
    }
    pageLayout_->restore();
    applyPageLayout(*print_, pageLayout_.get());
}

void PgrView::slotFileExport() {
    if (shownPage() == textPage)
        exportTextPages();
    if (shownPage() == graphicPage)
        exportPicturePages();
}

void PgrView::exportTextPages() {
    if (!currentTextView_)
        return;
    TextFilter filter;
    QString name = qvx_qt_changeExtension(document_->getFileName(), QStringLiteral(".txt"), qvx_qt_as_written);
    if (!filter.pick().PromptFileName(name, false, QStringLiteral(".txt"), this))
        return;
    if (exportToTxt(name, false))
        QVX_QT_MessageBox::information(this, tr("Exported Text"), tr("Text file: \"%1\" created.").arg(name),
                                       QMessageBox::Ok);
    print_->setLinesPerPage(0);
    print_->setColumnsPerPage(0);
    currentTextView_->formatPages(nullptr, nullptr);
}

bool PgrView::exportToTxt(const QString& name, bool primitives) {
    if (name.isEmpty() || !currentTextView_ || document_->writesOverKeptFile(name))
        return false;
    print_->setLinesPerPage(unlimitedPage);
    print_->setColumnsPerPage(unlimitedPage);
    currentTextView_->formatPages(nullptr, nullptr);
    return exportText(*currentTextView_, name, primitives);
}

bool PgrView::exportText(TextPageView& view, const QString& name, bool primitives) {
    const BusyCursor busy;
    QVX_QT_BusyDialog progress(QCoreApplication::translate("RpqView", "Export"), &view, nullptr);
    progress.setText(QCoreApplication::translate("RpqView", "Export to text file ..."));
    connect(&progress, &QVX_QT_BusyDialog::signalAborted, &progress, &QVX_QT_BusyDialog::slotAborted);
    // The pages are read while events run: only the busy dialog takes input, so nothing closes or changes the
    // report meanwhile.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    QVX_T_Liste list(name);
    for (int page = 1; page <= view.pageCount(); ++page) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, eventSliceMilliseconds);
        if (progress.isAborted())
            return false;
        for (const QString& line : view.exportLines(page, primitives))
            list.Append(line);
    }
    // Asked about the file reached once the name's links are followed: another program may have put a link under
    // the name while the pages were read, or does so as the text is written.
    const auto refused = [this](const QString& reached) { return document_->writesOverKeptFile(reached); };
    return list.WriteTxtFile(nullptr, QString(), refused) == 1;
}

void PgrView::exportPicturePages() {
    JvxView& view = *currentGraphicView_;
    const QString report = document_->getFileName();
    QVX_G_Export exporter(report, 0, view.pageCount(), QString(), offeredExportTypes, exportOptions);
    exporter.setPath(proposedExportPath(report, pgrInit.getExportPfad()));
    exporter.setCurBild(view.currentPage());
    exporter.setAllTypes(listedExportTypes);
    exporter.setCurType(pgrInit.getExportType());
    const QModelIndexList selected = graphicTree_->selectionModel()->selectedIndexes();
    if (selected.size() > 1)
        exporter.setCurUmfang(selectedScope);
    if (exporter.execDialog(this, "dlg_export") != 2)
        return;
    const int type = exporter.getCurType();
    if (!isRasterExport(type)) {
        // The export program knows only the report it exports: any file the document keeps is refused here, as
        // it is for the images.
        const QString output = qvx_qt_maskFileName(exporter.getPath(), false);
        if (output.isEmpty())
            exporter.execExportAndShowErrorMessages(this);
        else if (!document_->writesOverKeptFile(output))
            exportByProgram(exporter, output, this,
                            [this](const QString& reached) { return document_->writesOverKeptFile(reached); });
        return;
    }
    pgrInit.setExportType(type);
    pgrInit.setExportPfad(rememberedExportFolder(exporter.getPath(), report));
    std::vector<int> numbers;
    if (exporter.getCurUmfang() == selectedScope) {
        std::vector<RpqNode*> nodes;
        for (const QModelIndex& index : selected)
            if (RpqNode* node = graphicTree_->nodeOf(index))
                nodes.push_back(node);
        numbers = selectedPictureNumbers(view, nodes);
    } else {
        exporter.getUmfangVector(numbers);
    }
    if (numbers.empty())
        return;
    const ExportedPictures exported = exportPictures(view, exportBaseName(exporter.getPath(), type), numbers);
    QVX_QT_MessageBox::information(this, tr("Exported Pictures"), exportedPicturesText(exported), QMessageBox::Ok);
}
