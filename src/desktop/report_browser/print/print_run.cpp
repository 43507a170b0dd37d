/*
 * Chooses the pages of a sheet, the preselected print range and whether a file name means RTF
 * output.
 */
#include "pgrview/print_run.h"

#include "qvx/qt/file_names.h"

namespace {

constexpr int printCommandHost = 1;
constexpr int allPages = 0;
constexpr int currentPage = 3;

}  // namespace

// Printed numbers become indexes first: with offset 5, current page 7 and range 5 to 8, a forward
// sheet of four gets indexes 3 and 4 and is incomplete.
SheetPages pagesOfSheet(const SheetRequest& request) {
    const int shift = request.pageOffset - 1;
    SheetPages sheet;
    int page = request.currentPage - shift;
    for (int part = 0; part < request.pagesPerSheet; ++part) {
        if (page < request.from - shift || page > request.to - shift) {
            sheet.complete = false;
            break;
        }
        sheet.pages.push_back(page);
        page += request.firstPageFirst ? 1 : -1;
    }
    return sheet;
}

int preselectedPrintRange(int host, bool printAllPages) {
    return host != printCommandHost || printAllPages ? allPages : currentPage;
}

bool isRtfOutput(const QString& fileName) {
    return qvx_qt_splitFileExt(fileName, false).compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}
