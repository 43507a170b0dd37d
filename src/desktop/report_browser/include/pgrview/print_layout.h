#pragma once
// The print object of a report window: the text printing of the program environment with the page head of
// graphic pages (frame, title block, page number). Both page views use it on screen and on paper, and the free
// functions below keep the text printing and its page head in step.
//
// Page numbers: the views count pages and pictures from 1 (an "index"); the printed number of index i is
// i + page offset - 1, the page offset being the print object's page layout's.

#include <QString>
#include <memory>
#include <vector>

#include "qvx/g/layout_structure.h"
#include "qvx/t/print.h"

class PgrDoc;
class QVX_QT_PageLayout;
class QVX_QT_Painter;
class QVX_QT_Printer;

/// Print flags the report windows use.
namespace PrintFlag {
inline constexpr int logo = 0x1;
inline constexpr int frame = 0x2000;  ///< "With Frame"
inline constexpr int fullFrame = 0x4000;
inline constexpr int ztvk = 0x10000;
inline constexpr int ztvIng = 0x20000;
/// Set for every report window, with or without the logo.
inline constexpr int reportWithLogo = 0x1003;
inline constexpr int reportWithoutLogo = 0x1002;
}  // namespace PrintFlag

class PrintLayout : public QVX_T_Print {
  public:
    /// The print object of `document` on `printer`; name line the report title, flags by the page layout's
    /// logo setting, the page head's ASB number the page layout's.
    PrintLayout(PgrDoc* document, QVX_QT_Printer* printer);
    ~PrintLayout() override;

    PgrDoc* document() const { return document_; }
    QVX_G_LayoutStructure& pageHead() { return *pageHead_; }
    const QVX_G_LayoutStructure& pageHead() const { return *pageHead_; }
    /// The heading lines handed to the page head as its further header texts.
    std::vector<QString>& headingTexts() { return headingTexts_; }
    /// The height in mm of the page head's second font; 3.0 until the head is drawn on screen.
    double headTextHeight() const { return headTextHeight_; }
    void setHeadTextHeight(double mm) { headTextHeight_ = mm; }
    /// The flags the window chose (`setPrintFlags`); a module's page label changes them for its own pages only.
    int windowFlags() const { return windowFlags_; }
    void setWindowFlags(int flags) { windowFlags_ = flags; }

  private:
    PgrDoc* document_;
    std::unique_ptr<QVX_G_LayoutStructure> pageHead_;
    std::vector<QString> headingTexts_;
    double headTextHeight_ = 3.0;
    int windowFlags_ = 0;
};

/// The page-head type of print flags: ZTV-K, ZTV-ING, the head box, the full frame, else the head without lines.
QVX_G_LayoutStructure::BoundaryType pageHeadType(int flags);
/// The page head's head text height in mm for the fixed font's point size on screen; 0 for a size without a
/// fixed value (the caller measures the font then).
double headTextHeightOfPointSize(int pointSize);

/// Tells the page head the paper size and takes its usable area as the print object's.
void refreshUsableArea(PrintLayout& print);
/// Takes the page head's available area `area` (0 to 2) as the usable area.
void selectUsableArea(PrintLayout& print, int area);
void addHeadingLine(PrintLayout& print, const QString& text);
void clearHeadingLines(PrintLayout& print);
void setDate(PrintLayout& print, const QString& date);
void setModuleLine(PrintLayout& print, const QString& text);
void setNameLine(PrintLayout& print, const QString& text);
/// The flags, the page-head type that follows from them, and a refreshed usable area.
void setPrintFlags(PrintLayout& print, int flags);
/// The page number's label (the translated "Page" when empty) for the pages of one module; a `mode` of 2 or 3
/// switches them to the ZTV-K frame. The window's own flags stay as they were.
void setPageNumberLabel(PrintLayout& print, const QString& label, int mode);
/// Gives the pages of a module without a label of its own the window's flags (its frame) and page text again.
void clearPageNumberLabel(PrintLayout& print);
/// The page head's last page number: the printed number of `index`.
void setLastPage(PrintLayout& print, int index);
int printedNumber(const QVX_T_Print& print, int index);
int pageIndex(const QVX_T_Print& print, int number);
QString formattedDate(const PrintLayout& print);
QString formattedPage(const PrintLayout& print, int index);
void applyPageLayout(PrintLayout& print, QVX_QT_PageLayout* layout);
/// Reads the page layout from the defaults files again and applies it.
void reloadLayout(PrintLayout& print);
/// Draws the page head and frame of page `index` in millimetres on the painter.
void drawPageHead(PrintLayout& print, QVX_QT_Painter& painter, int index);
