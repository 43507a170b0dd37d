#pragma once
// The printer settings that "Export to PDF" needs for its run: colour, PDF output and all pages. They are
// changed only where they differ, and exactly those changes are set back afterwards.

#include <QPrinter>
#include <QString>

class QVX_QT_Printer;

class PdfPrinterSwitch {
  public:
    /// Switches the printer to colour, PDF output and all pages, remembering its name and each change.
    explicit PdfPrinterSwitch(QVX_QT_Printer& printer);
    PdfPrinterSwitch(const PdfPrinterSwitch&) = delete;
    PdfPrinterSwitch& operator=(const PdfPrinterSwitch&) = delete;

    /// Whether a setting was changed, so that the change of printer must be announced.
    bool changed() const { return blackWhite_ || format_ || range_; }
    /// Sets back the changed settings and a printer name changed meanwhile; true when the printer changed
    /// again, so that it must be announced.
    bool restore();

  private:
    QVX_QT_Printer& printer_;
    QString name_;
    bool blackWhite_ = false;
    bool format_ = false;
    bool range_ = false;
    QPrinter::OutputFormat oldFormat_ = QPrinter::NativeFormat;
    QPrinter::PrintRange oldRange_ = QPrinter::AllPages;
};
