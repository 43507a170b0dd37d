#pragma once
// The printer that all printing of a desktop program goes through: a QPrinter with the suite's own print
// options (pages per sheet, black-and-white printing, what to do with a page that does not fit the paper),
// kept in the program's settings under "Printer".

#include <QPrinter>
#include <memory>

class QVX_QT_Printer : public QPrinter {
  public:
    /// What a print library does with a page whose paper size differs from the printer's.
    enum PaperSizeAdjustOption {
        AdaptedPagesOnly = 0,  ///< print only the pages that fit ("Do not print" the others)
        AdjustPrinter = 1,     ///< try to switch the printer to the page's paper
        AdjustPages = 2,       ///< fit the page to the printer's paper
        AskBeforeAdjust = 3,   ///< ask the user each time
    };

    /// One page per sheet, black and white, pages adjusted.
    explicit QVX_QT_Printer(QPrinter::PrinterMode mode);
    ~QVX_QT_Printer() override;

    /// 1, 2 or 4 pages on one sheet.
    int pagesPerPage() const;
    void setPagesPerPage(int pages);
    bool printBlackWhite() const;
    void setPrintBlackWhite(bool on);
    PaperSizeAdjustOption paperSizeAdjustOption() const;
    void setPaperSizeAdjustOption(PaperSizeAdjustOption option);

    /// Writes the printer name, orientation, paper size, output format, black-and-white switch and adjust
    /// option into the application's settings. False only without a QVX_QT_Application.
    bool savePrinter();
    /// Reads them back. False without an application, without a stored printer name, or when neither that
    /// printer nor the system's default printer exists; the printer then keeps what it had.
    bool restorePrinter();

  private:
    struct Options;
    std::unique_ptr<Options> options_;
};
