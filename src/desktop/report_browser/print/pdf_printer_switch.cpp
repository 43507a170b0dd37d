/*
 * Switches a printer to colour PDF output of the whole document and afterwards puts back the
 * settings it had.
 */
#include "pgrview/pdf_printer_switch.h"

#include "qvx/qt/printer.h"

PdfPrinterSwitch::PdfPrinterSwitch(QVX_QT_Printer& printer)
    : printer_(printer), name_(printer.printerName()), oldFormat_(printer.outputFormat()),
      oldRange_(printer.printRange()) {
    blackWhite_ = printer.printBlackWhite();
    if (blackWhite_) printer.setPrintBlackWhite(false);
    format_ = oldFormat_ != QPrinter::PdfFormat;
    if (format_) printer.setOutputFormat(QPrinter::PdfFormat);
    range_ = oldRange_ != QPrinter::AllPages;
    if (range_) printer.setPrintRange(QPrinter::AllPages);
}

// Qt may change the printer name along with the output format, so the name is compared only once
// the old format is back.
bool PdfPrinterSwitch::restore() {
    if (blackWhite_) printer_.setPrintBlackWhite(true);
    if (format_) printer_.setOutputFormat(oldFormat_);
    if (range_) printer_.setPrintRange(oldRange_);
    if (printer_.printerName() != name_) {
        printer_.setPrinterName(name_);
        return true;
    }
    return changed();
}
