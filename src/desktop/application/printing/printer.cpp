#include <qvx/qt/application.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/wide_string.h>

#include <QPageSize>
#include <QPrinterInfo>
#include <optional>

#include "platform/printers.h"

namespace {

const QString printer_section = "Printer";
const QString device_key = "PrinterDevice";
const QString orientation_key = "Orientation";
const QString paper_size_key = "Papersize";
const QString output_format_key = "OutputFormat";
const QString black_white_key = "BlackWhite";
const QString adjust_option_key = "SizeAdjustOption";

constexpr int stored_portrait = 1;
constexpr int stored_landscape = 2;

QVX_QT_Application* application() {
    return dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// Whether the printer took `name` and can print on it. Qt falls back to PDF output, which counts as
// valid, when the name is unknown, so the name must also have been kept.
bool usable(const QPrinter& printer, const QString& name) {
    return (printer.isValid() && printer.printerName() == name) || qvx::qt::platform::printer_known(name);
}

// Sets `name`, falling back to the system's default printer when no such printer exists.
bool choose_printer(QPrinter& printer, const QString& name) {
    printer.setPrinterName(name);
    if (usable(printer, name)) {
        return true;
    }
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (fallback.isEmpty()) {
        return false;
    }
    printer.setPrinterName(fallback);
    return usable(printer, fallback);
}

// "<Qt paper size>,<Windows paper size>"; the second number, when given, names the size the printer had.
void apply_paper_size(QPrinter& printer, const QString& text) {
    bool ok = false;
    const int size = qvx_qt_getWord(text, 1, ',', false).toInt(&ok);
    if (ok && size >= 0 && size < QPageSize::LastPageSize + 1) {
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(size)));
    }
    if (qvx_qt_words(text, ',') <= 1) {
        return;
    }
    const int windows_size = qvx_qt_getWord(text, 2, ',', false).toInt(&ok);
    const QPageSize::PageSizeId id = QPageSize::id(windows_size);
    if (ok && id != QPageSize::Custom) {
        printer.setPageSize(QPageSize(id));
    }
}

void apply_orientation(QPrinter& printer, const QString& text) {
    const int stored = text.toInt();
    if (stored == stored_portrait) {
        printer.setPageOrientation(QPageLayout::Portrait);
    } else if (stored == stored_landscape) {
        printer.setPageOrientation(QPageLayout::Landscape);
    }
}

// A stored switch is on unless its text is the number 0: a damaged "abc" is no 0.
bool stored_switch_on(const QString& text) {
    bool number = false;
    const double value = text.toDouble(&number);
    return !number || value != 0;
}

// A text that is no number, such as "abc" or "1.5", is no stored option either and asks, rather than
// reading as 0 and leaving pages of another paper size unprinted.
QVX_QT_Printer::PaperSizeAdjustOption stored_adjust_option(const QString& text) {
    bool number = false;
    const int value = text.toInt(&number);
    if (number && value >= QVX_QT_Printer::AdaptedPagesOnly && value <= QVX_QT_Printer::AdjustPages) {
        return static_cast<QVX_QT_Printer::PaperSizeAdjustOption>(value);
    }
    return QVX_QT_Printer::AskBeforeAdjust;
}

// The values that savePrinter writes, as the settings hold them.
struct StoredOptions {
    QString device;
    int orientation = stored_portrait;
    QString paper_size;
    int output_format = QPrinter::NativeFormat;
    int black_white = 0;
    int adjust_option = 0;

    bool operator==(const StoredOptions&) const = default;
};

StoredOptions stored_options(const QVX_QT_Printer& printer) {
    StoredOptions stored;
    // A null text would remove the key; a PDF-only printer has no name but its options are still saved.
    stored.device = printer.printerName().isNull() ? QString("") : printer.printerName();
    stored.orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? stored_landscape : stored_portrait;
    const QPageSize size = printer.pageLayout().pageSize();
    stored.paper_size = QString("%1,%2").arg(size.id()).arg(size.windowsId());
    stored.output_format = static_cast<int>(printer.outputFormat());
    stored.black_white = printer.printBlackWhite() ? 1 : 0;
    const int option = printer.paperSizeAdjustOption();
    stored.adjust_option =
        option >= QVX_QT_Printer::AdaptedPagesOnly && option <= QVX_QT_Printer::AskBeforeAdjust ? option : 0;
    return stored;
}

}  // namespace

struct QVX_QT_Printer::Options {
    int pages_per_sheet = 1;
    bool black_white = true;
    PaperSizeAdjustOption adjust_option = AdjustPages;
    /// What the settings held for this printer when it last restored or saved them; where it could not take them, the
    /// options it had then, so that they are written only once changed.
    std::optional<StoredOptions> stored;
};

QVX_QT_Printer::QVX_QT_Printer(QPrinter::PrinterMode mode) : QPrinter(mode), options_(std::make_unique<Options>()) {}

QVX_QT_Printer::~QVX_QT_Printer() = default;

int QVX_QT_Printer::pagesPerPage() const {
    return options_->pages_per_sheet;
}

void QVX_QT_Printer::setPagesPerPage(int pages) {
    options_->pages_per_sheet = pages;
}

bool QVX_QT_Printer::printBlackWhite() const {
    return options_->black_white;
}

void QVX_QT_Printer::setPrintBlackWhite(bool on) {
    options_->black_white = on;
}

QVX_QT_Printer::PaperSizeAdjustOption QVX_QT_Printer::paperSizeAdjustOption() const {
    return options_->adjust_option;
}

void QVX_QT_Printer::setPaperSizeAdjustOption(PaperSizeAdjustOption option) {
    options_->adjust_option = option;
}

bool QVX_QT_Printer::savePrinter() {
    QVX_QT_Application* app = application();
    if (app == nullptr) {
        return false;
    }
    // Options this program left as it read them are not written again: another program of the suite may have
    // changed them since, and the change would be lost.
    const StoredOptions stored = stored_options(*this);
    if (stored == options_->stored) {
        return true;
    }
    app->setAppSettings(printer_section, device_key, stored.device);
    app->setAppSettings(printer_section, orientation_key, stored.orientation);
    app->setAppSettings(printer_section, paper_size_key, stored.paper_size);
    // Written even at their defaults, which read back as when absent: settings merge key by key as they are
    // written, so a removal would leave another program's value standing beside this program's others.
    app->setAppSettings(printer_section, output_format_key, stored.output_format);
    app->setAppSettings(printer_section, black_white_key, stored.black_white);
    app->setAppSettings(printer_section, adjust_option_key, stored.adjust_option);
    options_->stored = stored;
    return true;
}

bool QVX_QT_Printer::restorePrinter() {
    QVX_QT_Application* app = application();
    if (app == nullptr) {
        return false;
    }
    QString name;
    const bool saved = app->getAppSettings(printer_section, device_key, name, QString());
    // Without any printer the output is PDF and the stored name is empty; the options still return then.
    const bool pdf_only = saved && name.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty();
    if (!pdf_only && (name.isEmpty() || !choose_printer(*this, name))) {
        // The stored printer may only be out of reach for now: its options stay stored unless this printer changes.
        options_->stored = stored_options(*this);
        return false;
    }
    QString orientation;
    QString paper_size;
    int output_format = QPrinter::NativeFormat;
    QString black_white;
    QString adjust_option;
    app->getAppSettings(printer_section, orientation_key, orientation, QString());
    app->getAppSettings(printer_section, paper_size_key, paper_size, QString());
    app->getAppSettings(printer_section, output_format_key, output_format, QPrinter::NativeFormat);
    const bool has_black_white = app->getAppSettings(printer_section, black_white_key, black_white, QString());
    const bool has_adjust_option = app->getAppSettings(printer_section, adjust_option_key, adjust_option, QString());

    setOutputFormat(output_format == QPrinter::PdfFormat ? QPrinter::PdfFormat : QPrinter::NativeFormat);
    setPrintBlackWhite(has_black_white && stored_switch_on(black_white));
    apply_paper_size(*this, paper_size);
    apply_orientation(*this, orientation);
    if (has_adjust_option) {
        setPaperSizeAdjustOption(stored_adjust_option(adjust_option));
    }
    options_->stored = stored_options(*this);
    return true;
}
