/*
 * Keeps the report viewer's options, page size and command line arguments, and gives them to the
 * views through one global object. doInitialize opens the graphics kernel, reads the suite's
 * settings and takes a snapshot of them as text; doTerminate writes back just what differs from
 * that snapshot and then closes the kernel. The page size comes from the suite's printer, turned
 * into screen pixels, and is measured again whenever the printer changes. Command line arguments
 * wait in a pending state until hasParameter takes them, and testExist depends on that state.
 */
#include "pgrview/pgr_init.h"

#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "pgrview/pgr_view.h"
#include "qvx/qt/application.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/command_line.h"
#include "qvx/qt/printer.h"
#include "qvx/qt/translations.h"
#include "qvx/report/c_api.h"
#include "qvx/t/job_control.h"

// Constructed during static initialization and, by order of definition, before the QString
// constants below. The constructor must therefore not use `section` or read settings; doInitialize
// does the reading.
PgrInit pgrInit;

namespace {

const QVX_QT_InitTranslator translator("pgrview_dll");

const QString section = QStringLiteral("Konfiguration");
const QString search_section = QStringLiteral("Search");
// Bounds the SearchText1 to SearchText16 keys on reading as well as the list that is kept and
// written.
constexpr int most_searches = 16;
constexpr int default_large_size = 100;
constexpr int default_tree_width = 2500;
constexpr int widest_tree = 9999;
// At this value storedOptions asks for the "ExportType" key to be removed. readSettings in turn
// takes 0 for a missing key and then leaves export_type_ as it was.
constexpr int untouched_export_type = 65536;
// In the order of setColors: echo, error, warning, statistic, legend. storedOptions compares whole
// QRgb values with these, so alpha bits count: 0xFF800080 is not the default 0x800080.
constexpr QRgb default_colours[5] = {0x800080, 0xFF0000, 0x008000, 0x000080, 0x000000};
constexpr int default_scales[3] = {25, 50, 75};
/// A printer that tells nothing counts as A4 at 300 dpi.
constexpr int fallback_width = 2480;
constexpr int fallback_height = 3507;
constexpr int fallback_dpi = 300;

// Null while there is no application object or when it is of another class, so callers must test
// the result.
QVX_QT_Application* suiteApplication() {
    return qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// Passes an empty text as the default, so callers treat an empty value and a missing key alike.
QString setting(QVX_QT_ApplicationInterface& application, const QString& key, const QString& in = section) {
    QString value;
    application.getAppSettings(in, key, value, QString());
    return value;
}

/// The search texts to keep: the first ones of the report windows' search box while it exists (it holds what
/// was searched in this run), else `read`.
QStringList searchTextsToKeep(const QStringList& read) {
    if (!PgrView::actionsAvailable() || !PgrView::boxSuchen) return read;
    QStringList texts;
    // A box with 20 entries gives its first 16. An existing but empty box gives an empty list, not
    // `read`.
    for (int at = 0; at < PgrView::boxSuchen->count() && texts.size() < most_searches; ++at)
        texts << PgrView::boxSuchen->itemText(at);
    return texts;
}

/// The three pen scales of a "PenScale" value, each number truncated; none unless it holds exactly three words,
/// each a finite number within the range of an int.
std::optional<std::array<int, 3>> penScales(const QString& value) {
    const QStringList words = value.split(QLatin1Char(','));
    if (words.size() != 3) return std::nullopt;
    std::array<int, 3> scales{};
    for (int at = 0; at < 3; ++at) {
        bool number = false;
        const double read = words[at].trimmed().toDouble(&number);
        if (!number || !std::isfinite(read) || std::abs(read) >= std::numeric_limits<int>::max()) return std::nullopt;
        scales[at] = static_cast<int>(read);
    }
    return scales;
}

}  // namespace

/// The options as writeSettings leaves them in the settings: the search texts, and the text of each key of the
/// section, none where the key is removed.
struct PgrInit::StoredOptions {
    QStringList searches;
    std::map<QString, std::optional<QString>> keys;

    bool operator==(const StoredOptions&) const = default;
};

PgrInit::PgrInit() : QVX_QT_Init(QStringLiteral("Pagora")) {}

// Defined here because StoredOptions is complete only in this source, and the smart pointer in
// stored_ needs the complete type to delete it.
PgrInit::~PgrInit() = default;

// The lowest matching bit wins: flags of 0x30000 give the first colour. Without one of the three
// bits the result is 0.
QRgb PgrInit::categoryColor(int flags) const {
    constexpr int categories[] = {0x10000, 0x20000, 0x40000};
    for (int at = 0; at < 3; ++at)
        if (flags & categories[at]) return category_colours_[at];
    return 0;
}

void PgrInit::setColors(QRgb echo, QRgb error, QRgb warning, QRgb statistic, QRgb legend) {
    const QRgb colours[5] = {echo, error, warning, statistic, legend};
    std::copy(std::begin(colours), std::end(colours), colours_);
}

// Reading clears the flag, so one refresh request from saveParameter is answered with true just
// once.
bool PgrInit::forceRefresh() {
    return std::exchange(force_refresh_, false);
}

// Also clears on reading. From then on testExist goes by the file alone, so call testExist first
// where the arguments matter.
bool PgrInit::hasParameter() {
    return std::exchange(parameter_pending_, false);
}

void PgrInit::setScale(int small, int thick, int large) {
    scales_[0] = small;
    scales_[1] = thick;
    scales_[2] = large;
}

void PgrInit::setSearchTexts(const QStringList& texts) {
    search_texts_ = texts.mid(0, most_searches);
}

void PgrInit::readSettings(QVX_QT_ApplicationInterface& application) {
    search_texts_.clear();
    for (int at = 1; at <= most_searches; ++at) {
        const QString text = setting(application, QStringLiteral("SearchText%1").arg(at), search_section);
        // Empty keys are passed over and the list closes up: with only SearchText2 filled, its
        // text becomes the first entry.
        if (!text.isEmpty()) search_texts_ << text;
    }
    // The present value is handed in as the default too, so the value set before reading serves
    // when the key is missing.
    application.getAppSettings(section, QStringLiteral("View"), view_flags_, view_flags_);
    const QString colours = setting(application, QStringLiteral("Colors"));
    if (!colours.isEmpty()) {
        const QStringList words = colours.split(QLatin1Char(','));
        // Each word is a decimal number, 16711680 for 0xFF0000. Missing or unreadable words become
        // 0 and words after the fifth are ignored, so "1,2" gives 1, 2, 0, 0, 0.
        for (int at = 0; at < 5; ++at) colours_[at] = at < words.size() ? words[at].trimmed().toUInt() : 0;
    }
    application.getAppSettings(section, QStringLiteral("ZoomIndex"), zoom_index_, zoom_index_);
    application.getAppSettings(section, QStringLiteral("LargeRpqSize"), large_size_, default_large_size);
    // As on the options page, a limit of none or less is the default; taken as it stands, every report asks.
    if (large_size_ <= 0) large_size_ = default_large_size;
    application.getAppSettings(section, QStringLiteral("TreeAreaWidth"), tree_width_, default_tree_width);
    // A width out of range is replaced, not clamped: 10000 becomes 2500, not 9999.
    if (tree_width_ <= 0 || tree_width_ > widest_tree) tree_width_ = default_tree_width;
    if (const auto scales = penScales(setting(application, QStringLiteral("PenScale")))) {
        std::copy(scales->begin(), scales->end(), scales_);
    }
    int exportType = 0;
    application.getAppSettings(section, QStringLiteral("ExportType"), exportType, 0);
    if (exportType > 0) export_type_ = exportType;
    export_path_ = setting(application, QStringLiteral("ExportPath"));
    // Taken after the corrections above, so it holds the values in use, not the raw text. A
    // TreeAreaWidth of 20000 is remembered as 2500 and is not rewritten at the end unless the
    // width changes.
    stored_ = std::make_unique<StoredOptions>(storedOptions(search_texts_));
}

// Serves both the snapshot and the later comparison, so both sides are formatted alike. The search
// texts are passed in because writeSettings may take them from the search box instead of
// search_texts_.
PgrInit::StoredOptions PgrInit::storedOptions(const QStringList& searches) const {
    const auto unless_default = [](bool at_default, const QString& text) {
        return at_default ? std::nullopt : std::optional<QString>(text);
    };
    const bool colours_at_default = std::equal(std::begin(colours_), std::end(colours_), std::begin(default_colours));
    const bool scales_at_default = std::equal(std::begin(scales_), std::end(scales_), std::begin(default_scales));
    StoredOptions stored{searches, {}};
    // The set of keys must be the same on every call: writeSettings looks each one up in the
    // snapshot with at(), which throws for a missing key.
    stored.keys = {
        {QStringLiteral("View"), QString::number(view_flags_)},
        {QStringLiteral("Colors"), unless_default(colours_at_default, QStringLiteral("%1,%2,%3,%4,%5")
                                                                          .arg(colours_[0])
                                                                          .arg(colours_[1])
                                                                          .arg(colours_[2])
                                                                          .arg(colours_[3])
                                                                          .arg(colours_[4]))},
        {QStringLiteral("ZoomIndex"), QString::number(zoom_index_)},
        {QStringLiteral("LargeRpqSize"),
         unless_default(large_size_ == default_large_size, QString::number(large_size_))},
        {QStringLiteral("TreeAreaWidth"), QString::number(tree_width_)},
        {QStringLiteral("PenScale"),
         unless_default(scales_at_default, QStringLiteral("%1,%2,%3").arg(scales_[0]).arg(scales_[1]).arg(scales_[2]))},
        {QStringLiteral("ExportType"),
         unless_default(export_type_ == untouched_export_type, QString::number(export_type_))},
        {QStringLiteral("ExportPath"), unless_default(export_path_.isEmpty(), export_path_)},
    };
    return stored;
}

void PgrInit::writeSettings(QVX_QT_ApplicationInterface& application) const {
    StoredOptions now = storedOptions(searchTextsToKeep(search_texts_));
    // What this program left as it read it is not written again: another program of the suite may have changed it
    // since, and the change would be lost.
    if (!stored_ || now.searches != stored_->searches) {
        // The list is compared as a whole, because one new text at the front shifts the number of
        // those behind it.
        for (int at = 0; at < now.searches.size(); ++at)
            application.setAppSettings(search_section, QStringLiteral("SearchText%1").arg(at + 1), now.searches[at]);
    }
    for (const auto& [key, text] : now.keys) {
        if (stored_ && stored_->keys.at(key) == text)
            continue;
        if (text) {
            application.setAppSettings(section, key, *text);
        } else {
            application.removeAppSettings(section, key);
        }
    }
    // Renews the snapshot, so a second call writes only what has changed since this one.
    stored_ = std::make_unique<StoredOptions>(std::move(now));
}

void PgrInit::doInitialize() {
    QVX_QT_Application* application = suiteApplication();
    if (!application) return;
    gks_error_ = gks_open_kernel("", 0);
    readSettings(*application);
    // Connected by name at run time: renaming the slot or the signal still compiles, but the
    // connection then fails.
    connect(application, SIGNAL(signalPrinterChanged()), this, SLOT(slotPrinterChanged()));
}

void PgrInit::doTerminate() {
    QVX_QT_Application* application = suiteApplication();
    if (!application) return;
    writeSettings(*application);
    gks_close_kernel();
}

void PgrInit::setPageFromPrinter(int width, int height, int dpiX, int dpiY, double screenDpiX, double screenDpiY) {
    // One unusable value replaces all four, so that size and resolution always belong together.
    if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0) {
        width = fallback_width;
        height = fallback_height;
        dpiX = dpiY = fallback_dpi;
    }
    // Converts printer pixels to screen pixels. The fallback page on a 96 dpi screen gives 96 *
    // 2480 / 300 = 793.6, so 794 wide, and 1122 high. The screen value is a double, which keeps
    // the division from truncating.
    page_width_ = static_cast<int>(std::lround(screenDpiX * width / dpiX));
    page_height_ = static_cast<int>(std::lround(screenDpiY * height / dpiY));
}

int PgrInit::displayFlags() const {
    // Each view flag and the display switch it gives.
    constexpr std::pair<int, int> switches[] = {{0x10, 0x01}, {0x20, 0x02}, {0x40, 0x04}, {0x80, 0x08}, {0x400, 0x20}};
    // View flags of 0x410 give 0x01 | 0x20 = 0x21; bits outside the table are dropped.
    int flags = 0;
    for (const auto& [viewFlag, displayFlag] : switches)
        if (view_flags_ & viewFlag) flags |= displayFlag;
    return flags;
}

void PgrInit::initPrinter(bool force) {
    QVX_QT_Application* application = suiteApplication();
    // Measures once and then keeps the result unless forced. While no printer has been found,
    // printer_ stays null and each call measures again.
    if ((printer_ && !force) || !application) return;
    QVX_QT_Printer* printer = application->getPrinter();
    int width = 0, height = 0, dpiX = 0, dpiY = 0;
    if (printer) {
        qDebug().noquote() << QStringLiteral("initPrinter: %1").arg(printer->printerName());
        const auto measure = [&] {
            width = printer->width();
            height = printer->height();
            dpiX = printer->logicalDpiX();
            dpiY = printer->logicalDpiY();
        };
        measure();
        if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0) {
            // A printer without usable measures gets a second chance with an explicit A4 page; if
            // that does not help, setPageFromPrinter falls back.
            printer->setPageSize(QPageSize(QPageSize::A4));
            measure();
        }
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    setPageFromPrinter(width, height, dpiX, dpiY, screen ? screen->logicalDotsPerInchX() : 96.0,
                       screen ? screen->logicalDotsPerInchY() : 96.0);
    printer_ = printer;
}

// Never null: without a suite printer it builds an A4 portrait PDF printer on first use and keeps
// it. The caller must not delete the result.
QVX_QT_Printer* PgrInit::layoutPrinter() {
    if (printer_) return printer_;
    if (!own_page_) {
        own_page_ = std::make_unique<QVX_QT_Printer>(QPrinter::HighResolution);
        own_page_->setOutputFormat(QPrinter::PdfFormat);
        own_page_->setPageSize(QPageSize(QPageSize::A4));
        own_page_->setPageOrientation(QPageLayout::Portrait);
    }
    return own_page_.get();
}

void PgrInit::slotPrinterChanged() {
    // Measured before the signals, so that directly connected receivers already find the new page
    // size.
    initPrinter(true);
    emit signalSaveCurrentPage();
    emit signalPrinterChanged();
}

void PgrInit::saveParameter(const QVX_QT_CommandLine& commandLine) {
    parameter_pending_ = true;
    // A missing argument gives an empty text, so each call replaces all texts of the one before.
    const auto value = [&](const char* name) {
        QString text;
        return commandLine.hasArg(QLatin1String(name), text) ? text : QString();
    };
    pseudos_ = value("zpd");
    more_files_ = value("rpqs");
    settings_name_ = value("pgr");
    text_name_ = value("txt");
    hidden_ = value("hidden");
    show_text_view_ = commandLine.hasArg(QStringLiteral("t"));
    show_graphic_view_ = commandLine.hasArg(QStringLiteral("g"));
    force_refresh_ = commandLine.hasArg(QStringLiteral("r"));
    module_tree_only_ = commandLine.hasArg(QStringLiteral("m"));
    // A leading '@' means that the rest names a job control to read, and its result takes the
    // place of the argument.
    if (pseudos_.startsWith(QLatin1Char('@'))) pseudos_ = QVX_T_JobControl::readJobControl(pseudos_.mid(1), true);
}

bool PgrInit::testExist(const QString& path) const {
    // While arguments with either list are pending, the path is not looked at and may be missing
    // on disk.
    if (parameter_pending_ && (!pseudos_.isEmpty() || !more_files_.isEmpty())) return true;
    return QFileInfo::exists(path);
}
