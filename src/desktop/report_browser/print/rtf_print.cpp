#include "pgrview/rtf_print.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "qvx/qt/save_file.h"
#include "qvx/t/page_layout.h"
#include "qvx/t/print.h"

namespace {

constexpr double twipsPerMM = 56.6928;
// The footer gives up this many characters of its longest line per half point it shrinks.
constexpr int charactersPerHalfPoint = 24;
constexpr double footerShrink = 0.9;
/// The size without a print object, in points.
constexpr int defaultPoints = 10;
/// Line spacing is given in twips: 20 a point, 10 a half point.
constexpr int twipsPerHalfPoint = 10;
/// The openings of the three runs, which name them.
constexpr char boldRun[] = "{\\b ";
constexpr char italicRun[] = "{\\i ";
constexpr char underlineRun[] = "{\\ul ";

/// Whether this program, with the rights it runs with, may make a file in the folder of `file`.
bool takesNewFiles(const QString& file) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK | X_OK,
                       AT_EACCESS) == 0;
}

int twips(double mm) { return static_cast<int>(std::lround(static_cast<int>(mm) * twipsPerMM)); }

}  // namespace

QString rtfEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (code > 127) {
            // The blank ends the control word, so a digit or blank that follows stays text.
            out += QStringLiteral("\\u%1 ").arg(static_cast<short>(code));
        } else {
            out += c;
        }
    }
    return out;
}

RtfPrint::RtfPrint(const QString& fileName, QVX_T_Print* print, Refusal refused)
    : print_(print), fileName_(fileName), refused_(std::move(refused)) {
    if (!refused_) refused_ = [](const QString&) { return false; };
    if (qvx_qt_isNamedPipe(fileName)) {
        // Opened now, where a program reads it; it is given the document once whole.
        sink_ = std::make_unique<QFile>(fileName);
        open_ = qvx_qt_openReadPipe(*sink_, fileName);
    } else if (qvx_qt_isThereButNoRegularFile(fileName)) {
        // The name is opened once more, so what it reaches then is opened as it is, neither emptied nor waited on,
        // and written only where it is a device still.
        sink_ = std::make_unique<QFile>();
        open_ = qvx_qt_openDevice(*sink_, fileName);
    } else {
        open_ = QFileInfo(QFileInfo(fileName).absolutePath()).isDir();
    }
    // Gathered here and written whole by finish(): into the pipe or device, or through the name's links as they are
    // then. A pipe or device that stops taking bytes holds no write while the pages are made.
    auto document = std::make_unique<QBuffer>(&document_);
    open_ = open_ && document->open(QIODevice::WriteOnly);
    file_ = std::move(document);
    if (!open_) return;
    setDevice(file_.get());
    setCodec("ISO-8859-1");
    writeDocumentStart();
}

RtfPrint::~RtfPrint() {
    if (open_) finish();
}

QString RtfPrint::fileName() const { return fileName_; }

bool RtfPrint::finish() {
    if (!open_) return false;
    // Runs still open close before the document does, so that its last group ends it.
    *this << QString(static_cast<int>(openRuns_.size()), QLatin1Char('}')) << "}\n";
    openRuns_.clear();
    flush();
    // Taken before the device is let go, which resets it: a write into a pipe may have failed part way.
    const bool written = status() == QTextStream::Ok;
    setDevice(nullptr);
    if (written && commit()) {
        open_ = false;
        return true;
    }
    discard();
    return false;
}

bool RtfPrint::commit() {
    file_->close();
    if (sink_)
        return send();
    const std::optional<QString> failure = qvx_qt_saveWholeUnlessRefused(fileName_, document_, refused_, &placed_);
    if (!failure)
        return true;
    keptFileRefused_ = failure->isEmpty();
    if (keptFileRefused_)
        return false;
    // Where no file can be made beside it, the file itself is written, as before it could be replaced.
    return writeInPlace();
}

bool RtfPrint::send() {
    // With nobody to give the write up, a reader that takes nothing is not waited on for good.
    const auto patience = waiting_ ? std::chrono::milliseconds::max() : qvx_qt_pipePatience;
    const QVX_QT_PipeWrite sent = qvx_qt_writeIntoPipe(*sink_, document_, waiting_, patience);
    cancelled_ = sent == QVX_QT_PipeWrite::cancelled;
    // What it shows goes with it.
    waiting_ = {};
    sink_->close();
    return sent == QVX_QT_PipeWrite::written;
}

bool RtfPrint::writeInPlace() {
    // Opened once, its links followed as the system follows them: the file asked about is the file written, whatever
    // another program puts under the name meanwhile, and a link to a name that only a folder can have opens none.
    QFile file;
    if (!qvx_qt_openPlainFileForWriting(file, fileName_)) return false;
    const QString reached = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.handle()));
    // Where a file could have been made beside it, the replacement failed for another reason.
    if (takesNewFiles(reached)) return false;
    keptFileRefused_ = refused_(reached);
    if (keptFileRefused_) return false;
    if (!file.resize(0) || file.write(document_) != document_.size() || !file.flush()) return false;
    placed_ = QVX_QT_PlacedFile::of(file.handle(), reached);
    return true;
}

void RtfPrint::discard() {
    if (!open_) return;
    setDevice(nullptr);
    open_ = false;
    // A gathered document is only dropped; the reader of a pipe learns that nothing comes.
    file_->close();
    if (sink_)
        sink_->close();
    document_.clear();
}

int RtfPrint::halfPoints() const {
    if (!print_) return 2 * defaultPoints;
    const double points = QVX_T_PageLayout::printedPoints(print_->fixedFont());
    return std::max(1, static_cast<int>(std::lround(2 * points)));
}

void RtfPrint::writeDocumentStart() {
    const int half = halfPoints();
    const QString family = print_ ? print_->fixedFont().family() : QString();
    *this << "{\\rtf1\\mac\\ansicpg10000\\uc0\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 "
          << rtfEscaped(family) << ";}{\\f1\\fbidi\\fswiss\\fcharset0 Arial;}}\n";
    const int top = print_ ? twips(print_->marginTopMM()) : 0;
    *this << "\\viewkind1\\fs" << half << "\\sl-" << twipsPerHalfPoint * half << "\\marglsxn"
          << (print_ ? twips(print_->marginLeftMM()) : 0) << "\\margrsxn" << (print_ ? twips(print_->marginRightMM()) : 0)
          << "\\margtsxn" << top << "\\margbsxn" << (print_ ? twips(print_->marginBottomMM()) : 0) << "\\headery"
          << top << "\\footery0\n";
}

void RtfPrint::writeFooter() {
    if (!open_ || !print_ || print_->countFussZeilen() <= 0) return;
    const QStringList lines = print_->getFussZeilen();
    int size = halfPoints();
    int longest = 0;
    for (const QString& line : lines) longest = std::max(longest, static_cast<int>(line.size()));
    const int columns = print_->columnsPerPage(true);
    while (longest > columns) {
        const int smaller = static_cast<int>(std::lround(size * footerShrink));
        if (smaller >= size) break;  // the smallest size is reached
        longest += charactersPerHalfPoint * (smaller - size);
        size = smaller;
    }
    *this << "{\\footer\\f1\\fs" << size << "\n";
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) *this << "\\par\n";
        *this << rtfEscaped(lines[i]);
    }
    *this << "}\n";
}

void RtfPrint::beginPage(const RpqNode* section) {
    if (!open_) return;
    if (sections_ > 0 && section == currentSection_) {
        *this << "\\page\n";
        return;
    }
    if (sections_ > 0) *this << "\\sect\\sl-" << twipsPerHalfPoint * halfPoints() << "\n";
    ++sections_;
    currentSection_ = section;
}

void RtfPrint::writeHeader() {
    if (!open_ || sections_ == 0 || !print_) return;
    const int half = halfPoints();
    *this << "{\\header\\f1\\fs" << half << "\n";
    *this << rtfEscaped(print_->getNameZeile()) << "\\par\n";
    *this << rtfEscaped(print_->getModulZeile()) << "\\par\n";
    *this << "\\par\\f0\\fs" << half << "\n";
    for (const QString& line : print_->getKopfZeilen()) *this << rtfEscaped(line) << "\\par\n";
    *this << "\\par}\n";
}

void RtfPrint::write(const QString& text) {
    if (open_) *this << text;
}

void RtfPrint::writeLine(const QString& text) {
    if (open_) *this << text << "\n";
}

void RtfPrint::setRun(const char* opening, bool on) {
    const auto open = std::find(openRuns_.begin(), openRuns_.end(), opening);
    if (on == (open != openRuns_.end())) return;
    if (on) {
        if (open_) *this << opening;
        openRuns_.push_back(opening);
        return;
    }
    // The groups opened after this run close with it, and open again behind it.
    const std::vector<const char*> inner(open + 1, openRuns_.end());
    openRuns_.erase(open, openRuns_.end());
    if (open_) {
        *this << QString(int(inner.size()) + 1, QLatin1Char('}'));
        for (const char* run : inner) *this << run;
    }
    openRuns_.insert(openRuns_.end(), inner.begin(), inner.end());
}

void RtfPrint::setBold(bool on) { setRun(boldRun, on); }

void RtfPrint::setItalic(bool on) { setRun(italicRun, on); }

void RtfPrint::setUnderline(bool on) { setRun(underlineRun, on); }
