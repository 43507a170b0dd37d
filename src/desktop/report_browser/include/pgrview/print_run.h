#pragma once
// The decisions of a print run that depend on numbers only: which pages go onto one sheet, which range the
// print dialog preselects, and whether the output is an RTF document instead of printed pages.

#include <QString>
#include <vector>

/// The pages the print driver asks for on one sheet.
struct SheetRequest {
    int currentPage = 1;    ///< the printed number the driver is at
    int pageOffset = 1;     ///< the printed number of page 1
    int pagesPerSheet = 1;
    int from = 1;           ///< the printer's range in printed numbers
    int to = 1;
    bool firstPageFirst = true;
};
/// The pages of a sheet (page indexes from 1), in the order they are placed.
struct SheetPages {
    std::vector<int> pages;
    bool complete = true;  ///< false when the sheet ran out of the printer's range
};
/// From the driver's page on, one page for each part of the sheet, counting down for a reversed page order;
/// the sheet ends at the first page outside the range.
SheetPages pagesOfSheet(const SheetRequest& request);

/// The print dialog's range: all pages (0) for any host but the report window's own print command (1), or
/// when the option to print all pages is set; else the current page (3).
int preselectedPrintRange(int host, bool printAllPages);
/// An output file with the extension "rtf" in any letter case.
bool isRtfOutput(const QString& fileName);
