#pragma once
// The print engine of text lists: it prints a list line by line in a fixed font through the desktop's print
// run and preview, with the page layout of text printing (margins, logo, frame, head and foot lines), and
// gives the geometry of its pages to callers that lay out their own.
//
// Flags: 0x1 the logo at the page head; 0x2 the maker's address line along the left edge; 0x20 a header line
// with the file name and the page number; 0x1000 with 0x2000 inner margins (a character wide, half a line
// high); 0x2000 the full page frame; 0x4000, 0x10000 (no foot lines), 0x20000 the other frame kinds. The value
// 0x800 as a whole sets all four margins to 10 mm.
//
// Units: "MM" values are millimetres, the others painter units (device pixels of the printer times the scale
// of the painter's window); geometry needs a printer, painter units a painter.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QVX_QT_Painter;
class QVX_QT_Printer;
class QVX_QT_PrintInfo;
class QVX_T_Liste;
class QVX_T_PageLayout;
class QVX_T_Parser;
class QVX_T_Zeile;

class QVX_T_Print {
  public:
    /// An engine with the page layout and printer font of the defaults files.
    QVX_T_Print();
    explicit QVX_T_Print(QVX_QT_Printer* printer);
    QVX_T_Print(const QVX_T_Print&) = delete;
    QVX_T_Print& operator=(const QVX_T_Print&) = delete;
    virtual ~QVX_T_Print();

    /// The printer (not owned; put into full-page mode) and its font metrics.
    void setPrinter(QVX_QT_Printer* printer);
    /// The painter (not owned) and the scales from the printer's device to its window.
    void setPainter(QVX_QT_Painter* painter);
    /// The list to print (not owned), where printing goes on and the selection; the flags become 0x30.
    void setTL(QVX_T_Liste* list, QVX_T_Zeile* current = nullptr, QVX_T_Zeile* from = nullptr,
               QVX_T_Zeile* to = nullptr);
    void setTCurrent(QVX_T_Zeile* line);
    QVX_T_Zeile* getTCurrent() const;
    /// With a parser (not owned) program, system and apply lines print bold and comments italic; the flags
    /// become 0x333.
    void setParser(QVX_T_Parser* parser);
    void setFixedFont(const QFont& font);
    QFont fixedFont() const;
    void setFlags(int flags);
    int flags() const;
    /// The factor from the font's line spacing to the printed one (1.12 by default). A factor that is no positive
    /// finite number is refused: the last one stays.
    void setLineSpacingFak(double factor);
    double lineSpacingFak() const;
    /// Fixed lines (columns) per page; 0 or less: from the paper.
    void setLinesPerPage(int lines);
    void setColumnsPerPage(int columns);
    void setMarginsInMM(double left, double right, double top, double bottom);
    /// An area (mm) that replaces the computed useable area while it is valid.
    void setUseableArea(const QRectF& area);
    QRectF getUseableArea() const;
    /// The texts of the frame head: the name, the module and the date.
    void setNameZeile(const QString& text);
    QString getNameZeile() const;
    void setModulZeile(const QString& text);
    QString getModulZeile() const;
    void setDateString(const QString& text);
    QString getDateString() const;
    /// The head lines printed in the frame, and the foot lines below it.
    void appendKopfZeile(const QString& text);
    void clearKopfZeilen();
    int countKopfZeilen() const;
    QStringList getKopfZeilen() const;
    void appendFussZeile(const QString& text);
    void clearFussZeilen();
    int countFussZeilen() const;
    QStringList getFussZeilen() const;
    /// The engine's own page layout.
    QVX_T_PageLayout* pageLayout() const;
    /// Reads the engine's layout from the defaults files again and applies it.
    void reloadPageLayout();
    /// Applies a copy of the layout: margins, foot line, logo and frame kind.
    void updatePageLayout(const QVX_T_PageLayout& layout);

    double paperWidth() const;
    double paperHeight() const;
    /// 210 and 297 (A4) without a printer.
    double paperWidthMM() const;
    double paperHeightMM() const;
    double marginLeft() const;
    double marginTop() const;
    double marginRight() const;
    double marginBottom() const;
    double marginLeftMM() const;
    double marginTopMM() const;
    double marginRightMM() const;
    double marginBottomMM() const;
    double layoutLeft() const;
    double layoutTop() const;
    double layoutWidth() const;
    double layoutHeight() const;
    double layoutLeftMM() const;
    double layoutTopMM() const;
    double layoutWidthMM() const;
    double layoutHeightMM() const;
    QRectF layoutRect() const;
    double headLayoutHeightMM() const;
    double footLayoutHeightMM() const;
    double lineHeight() const;
    double lineHeightMM() const;
    double columnWidth() const;
    double columnWidthMM() const;
    /// Lines (columns) of a page, of its useable area with `useArea`; 66 (80) without font metrics. Lines (columns)
    /// of a useable area are 0 where the margins take the whole sheet's height (width), a margin is no number, or the
    /// printer font's line (character) measures nothing or no finite size on the printer, or the font is larger than
    /// the printer's font engine draws, and on a printer's sheet of no width or height, whatever lines or columns are
    /// fixed. At most 9999 either way.
    int linesPerPage(bool useArea) const;
    int columnsPerPage(bool useArea) const;
    double useableLeft() const;
    double useableTop() const;
    double useableWidth() const;
    double useableHeight() const;
    double useableLeftMM() const;
    double useableTopMM() const;
    double useableWidthMM() const;
    double useableHeightMM() const;
    /// The useable area; a set area is widened by 2 mm at each side, 4 mm above and 1 mm below.
    QRectF useableRect() const;
    /// Where the text of a column and row starts.
    QPointF linePos(int column, int row) const;
    /// The printer's page rectangle against its paper rectangle: left and top positive, right and bottom
    /// negative; the MM forms with the opposite signs.
    double offsetLeft() const;
    double offsetTop() const;
    double offsetRight() const;
    double offsetBottom() const;
    double offsetLeftMM() const;
    double offsetTopMM() const;
    double offsetRightMM() const;
    double offsetBottomMM() const;
    double mmToX(double mm) const;
    double mmToY(double mm) const;
    double xToMM(double x) const;
    double yToMM(double y) const;
    QPointF mmToPoint(const QPointF& mm) const;
    QSizeF mmToSize(const QSizeF& mm) const;
    QRectF mmToRect(const QRectF& mm) const;
    /// The image's rectangle at its own resolution on the printer, in painter units.
    QRectF scaledRect(const QImage& image) const;
    /// The image's size in mm, made to fit the useable area; invalid for a null image.
    QSizeF scaledSizeMM(const QImage& image) const;

    /// The print run's steps: prepare paginates, finish empties the page table; false for other steps.
    bool preparePrint(QVX_QT_PrintInfo* info);
    /// Whether a line of text fits on a page of the useable area, below the header line's rows with `withHeader`.
    /// Where none fits, as where the margins take the whole sheet or the printer's sheet has no size, the run of
    /// `info` is told why, or a preview shows it, and the answer is false.
    bool hasRoomForALine(QVX_QT_PrintInfo& info, bool withHeader) const;
    /// Paints the pages of one sheet; false when the step is not the run's, or in preview.
    bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info);
    /// The number of pages, -1 before pagination.
    int getTLPages() const;
    /// The first line of page index + 1; null outside the pages.
    QVX_T_Zeile* getTPage(int index) const;
    /// Draws the text at the column and row (alignment: left, 2 right, 132 centred); the row's bottom.
    double drawTextLine(int column, int row, const QString& text, int alignment);
    /// Draws `length` units of the text in the colour, bold when asked; the row's bottom.
    double drawColoredText(int column, int row, const unsigned short* text, int length, const QColor& colour,
                           bool bold);
    /// The report frame of the page: logo, name and module lines, page and date texts, head and foot lines.
    void drawRpqFrame(int page);
    /// The part of the paper that the printer cannot print, as a dashed rectangle (for the preview).
    void drawNotPrintableMargin();
    /// The maker's address line along the left edge (flag 0x2; nothing when the build names none).
    void drawWWWQuorvex();
    /// The text as printed: each tab becomes the blanks (at least one) up to the list's next tab stop.
    QString expandTabs(const QString& text) const;
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);

  private:
    struct State;
    std::unique_ptr<State> d;

    void updateInnerMargins();
    void buildPageTable(int linesPerPage);
    QSizeF drawLogo();
    void drawHeader(int page, const QSizeF& logo, int columns, int& firstRow);
    QVX_T_Zeile* paintLines(QVX_T_Zeile* first, int firstRow, int lastRow, bool selection);
    void drawLine(int row, const QString& text, QVX_T_Zeile* line);
    double deviceWidth() const;
    double deviceHeight() const;
    double dotsX() const;
    double dotsY() const;
    double footHeight() const;
    bool hasUseableArea() const;
    /// The useable area's height, width, top and left on the printer, in device pixels.
    double useableHeightOnDevice() const;
    double useableWidthOnDevice() const;
    double useableTopOnDevice() const;
    double useableLeftOnDevice() const;
    /// Whether the margins, or a useable area, take the whole height or width of the sheet, are no number, or leave
    /// less than a line or a column of a printer font that fits the sheet without them.
    bool marginsLeaveNoRoom() const;
    /// Whether the printer font asks for lines lower than a pixel of the printer; never on a sheet of no size.
    bool fontTooSmallToPrint() const;
};
