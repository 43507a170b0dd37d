/*
 * Puts a PdfPrinterSwitch on a printer whose three settings each test has set first, so a platform
 * default cannot decide the result. While it stands the printer prints in colour, all pages, to
 * PDF.
 */
#include "pgrview/pdf_printer_switch.h"

#include <gtest/gtest.h>

#include "qvx/qt/printer.h"

namespace {

TEST(PdfPrinterSwitch, ChangesOnlyWhatDiffersAndSetsExactlyThatBack) {
    QVX_QT_Printer printer(QPrinter::HighResolution);
    printer.setPrintBlackWhite(true);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPrintRange(QPrinter::CurrentPage);
    {
        PdfPrinterSwitch pdf(printer);
        EXPECT_TRUE(pdf.changed());
        EXPECT_FALSE(printer.printBlackWhite());
        EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
        // PDF was already the format before the switch, so setting it again here must not make
        // restore() put back anything but the colour mode and the page range.
        printer.setOutputFormat(QPrinter::PdfFormat);
        EXPECT_TRUE(pdf.restore());
    }
    EXPECT_TRUE(printer.printBlackWhite());
    EXPECT_EQ(printer.printRange(), QPrinter::CurrentPage);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
}

TEST(PdfPrinterSwitch, APrinterReadyForPdfIsLeftAsItIs) {
    QVX_QT_Printer printer(QPrinter::HighResolution);
    printer.setPrintBlackWhite(false);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPrintRange(QPrinter::AllPages);

    PdfPrinterSwitch untouched(printer);
    EXPECT_FALSE(untouched.changed());
    EXPECT_FALSE(untouched.restore()) << "nothing changed, so no change of printer is announced";
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_FALSE(printer.printBlackWhite());
}

}  // namespace
