/*
 * Keeps a print object and its page head in step: text lines, date and flags go to both, and the
 * head then tells which part of the paper is left for the report. The window flags hold the
 * lasting choice, while a page-number label alters just the current flags until it is cleared.
 * Drawing a page head works in millimetres and turns the page index into the printed number.
 */
#include "pgrview/print_layout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/rpq_model.h"
#include "qvx/g/draw_qt.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/page_layout.h"
#include "qvx/qt/print_dialog.h"
#include "qvx/qt/printer.h"
#include "qvx/t/page_layout.h"

namespace {

// The page head's first font (the proportional one) is always this high.
constexpr double firstHeadFontMM = 3.0;

// The page-number styles of the page head: a page text with its format, with or without the page-number box.
constexpr int pageStyleFramed = 5;
constexpr int pageStyleFree = 7;

// Font slots of the drawing the page head uses.
constexpr int proportionalFontSlot = 0;
constexpr int fixedFontSlot = 1;
constexpr int boldFontSlot = 2;

void setDrawingFonts(QVX_G_DrawQT& drawing, const QFont& fixed) {
    QFont proportional = fixed;
    proportional.setFamily(QStringLiteral("Arial"));
    QFont bold = proportional;
    bold.setBold(true);
    drawing.assocFont(proportional, proportionalFontSlot);
    drawing.assocFont(fixed, fixedFontSlot);
    drawing.assocFont(bold, boldFontSlot);
}

bool printDialogActive() {
    return qobject_cast<QVX_QT_PrintDialog*>(QApplication::activeWindow()) != nullptr;
}

}  // namespace

// The name line is set only when the document has a report model. One of the two logo flags joins
// the flags already there; without a layout it is the one for no logo.
PrintLayout::PrintLayout(PgrDoc* document, QVX_QT_Printer* printer)
    : QVX_T_Print(printer), document_(document), pageHead_(std::make_unique<QVX_G_LayoutStructure>(pageLayout())) {
    if (document_ && document_->rpqModel()) setNameLine(*this, document_->rpqModel()->reading.reportTitle);
    const QVX_QT_PageLayout* layout = pageLayout();
    const bool logo = layout && layout->showLogo();
    setPrintFlags(*this, flags() | (logo ? PrintFlag::reportWithLogo : PrintFlag::reportWithoutLogo));
    if (layout) pageHead_->setASBNr(layout->getAsbNr());
}

PrintLayout::~PrintLayout() = default;

// The first match wins, so flags holding both ztvk and frame give Ztvk. A label can therefore
// switch to that head without clearing the frame flag.
QVX_G_LayoutStructure::BoundaryType pageHeadType(int flags) {
    using Type = QVX_G_LayoutStructure::BoundaryType;
    if (flags & PrintFlag::ztvk) return Type::Ztvk;
    if (flags & PrintFlag::ztvIng) return Type::ZtvIng;
    if (flags & PrintFlag::frame) return Type::HeadBox;
    if (flags & PrintFlag::fullFrame) return Type::FullFrame;
    return Type::NoLines;
}

// Height in millimetres for 7 to 10 points; 0.0 says that the size has no fixed height, and
// drawPageHead then measures the font.
double headTextHeightOfPointSize(int pointSize) {
    switch (pointSize) {
    case 7: return 2.39;
    case 8: return 2.78;
    case 9: return 3.17;
    case 10: return 3.56;
    default: return 0.0;
    }
}

// The head needs the paper size before it is asked for the area. Call this after a change to what
// the head shows, or the report keeps the area of the old head.
void refreshUsableArea(PrintLayout& print) {
    print.pageHead().paperExtents(static_cast<float>(print.paperWidthMM()), static_cast<float>(print.paperHeightMM()));
    print.setUseableArea(print.pageHead().queryUsableArea(nullptr));
}

// An index outside 0 to 2 leaves the usable area as it is.
void selectUsableArea(PrintLayout& print, int area) {
    QRectF areas[3];
    print.pageHead().queryAvailableAreas(areas[0], areas[1], areas[2]);
    if (area >= 0 && area < 3) print.setUseableArea(areas[area]);
}

// The print object takes the single line, the head the complete list, so the list has to grow
// before the head is told.
void addHeadingLine(PrintLayout& print, const QString& text) {
    print.appendKopfZeile(text);
    print.headingTexts().push_back(text);
    print.pageHead().additionalHeaderTexts(print.headingTexts());
    refreshUsableArea(print);
}

void clearHeadingLines(PrintLayout& print) {
    print.clearKopfZeilen();
    print.headingTexts().clear();
    print.pageHead().additionalHeaderTexts(print.headingTexts());
    refreshUsableArea(print);
}

void setDate(PrintLayout& print, const QString& date) {
    print.setDateString(date);
    print.pageHead().formatDate(date);
}

void setModuleLine(PrintLayout& print, const QString& text) {
    print.setModulZeile(text);
    print.pageHead().setProgram(text);
}

void setNameLine(PrintLayout& print, const QString& text) {
    print.setNameZeile(text);
    print.pageHead().setAuthor({text});
}

namespace {
// Leaves the window flags alone, so that clearPageNumberLabel can go back to them.
void applyFlags(PrintLayout& print, int flags) {
    print.setFlags(flags);
    print.pageHead().type(pageHeadType(flags));
    refreshUsableArea(print);
}
}  // namespace

void setPrintFlags(PrintLayout& print, int flags) {
    print.setWindowFlags(flags);
    applyFlags(print, flags);
}

void setPageNumberLabel(PrintLayout& print, const QString& label, int mode) {
    const QString text = label.isEmpty() ? QCoreApplication::translate("PrintLayout", "Page") : label;
    // From the window's flags: a frame an earlier module asked for ends with that module's pages.
    int flags = print.windowFlags();
    int style = pageStyleFramed;
    // Modes 2 and 3 bring the ztvk head even where the window flags lack it. Otherwise the frame
    // flag decides between the style with the box and the one without.
    if (mode == 2 || mode == 3 || (flags & PrintFlag::ztvk)) {
        flags |= PrintFlag::ztvk;
    } else {
        flags &= ~PrintFlag::ztvk;
        style = (flags & PrintFlag::frame) ? pageStyleFramed : pageStyleFree;
    }
    applyFlags(print, flags);
    print.pageHead().pageNumberData(style, text, QString());
}

void clearPageNumberLabel(PrintLayout& print) {
    if (print.flags() != print.windowFlags())
        applyFlags(print, print.windowFlags());
    // The page text the page layout gives the head, in place of an earlier module's label.
    if (const QVX_QT_PageLayout* layout = print.pageLayout())
        print.pageHead().pageNumberData(layout->getPageFlag(), layout->getPageFormat(), layout->getPageText());
}

void setLastPage(PrintLayout& print, int index) {
    print.pageHead().pageNumberMaxPage(printedNumber(print, index));
}

namespace {
int pageOffsetOf(const QVX_T_Print& print) {
    const QVX_QT_PageLayout* layout = print.pageLayout();
    return layout ? layout->getPageOffset() : 1;
}
}  // namespace

// The offset is the number printed on the page of index 1: with offset 5, index 3 prints as 7, and
// pageIndex turns 7 back into 3. Without a layout the offset is 1 and both are equal.
int printedNumber(const QVX_T_Print& print, int index) { return index + pageOffsetOf(print) - 1; }

int pageIndex(const QVX_T_Print& print, int number) { return number - pageOffsetOf(print) + 1; }

QString formattedDate(const PrintLayout& print) { return print.pageHead().getFormattedDateString(); }

QString formattedPage(const PrintLayout& print, int index) {
    return print.pageHead().getFormattedPageString(printedNumber(print, index));
}

void applyPageLayout(PrintLayout& print, QVX_QT_PageLayout* layout) {
    // Updating replaces the print object's own layout, which may be `layout` itself: the head takes the new one.
    if (auto* textLayout = dynamic_cast<QVX_T_PageLayout*>(layout)) {
        print.updatePageLayout(*textLayout);
        layout = print.pageLayout();
    }
    setPrintFlags(print, print.windowFlags());
    print.pageHead().setPageLayout(layout);
    // The flags above already set an area, but with the head's former layout, so it is found
    // again.
    refreshUsableArea(print);
}

void reloadLayout(PrintLayout& print) {
    print.reloadPageLayout();
    applyPageLayout(print, print.pageLayout());
}

void drawPageHead(PrintLayout& print, QVX_QT_Painter& painter, int index) {
    print.pageHead().formatDate(print.getDateString());
    painter.save();
    const double xFactor = print.mmToX(1.0);
    const double yFactor = print.mmToY(1.0);
    // From here one painter unit is one millimetre; the restore at the end keeps this scale out of
    // the caller's later drawing.
    painter.scale(xFactor, yFactor);

    QVX_G_DrawQT drawing(painter);
    if ((painter.isPrinting() || printDialogActive()) && pgrInit.printer())
        drawing.setBlackWhite(pgrInit.printer()->printBlackWhite());

    const QFont font = print.fixedFont();
    // A printing painter uses the height last set. Otherwise 9 points give 3.17 mm, while 11
    // points have no fixed height and take the measured one.
    if (!painter.isPrinting()) {
        const double fixed = headTextHeightOfPointSize(font.pointSize());
        print.setHeadTextHeight(fixed > 0.0 ? fixed : print.yToMM(QFontMetricsF(font).height()));
    }
    drawing.setTextScaleFactors(static_cast<float>(xFactor), static_cast<float>(yFactor));
    setDrawingFonts(drawing, font);
    drawing.setDrawLineAsRectangle(painter.isPrinting());
    // Font heights go in multiplied by the vertical factor: at 4 units per millimetre the first
    // font's 3 mm become 12.
    print.pageHead().setFontAndHeight(proportionalFontSlot, static_cast<float>(firstHeadFontMM * yFactor),
                                      fixedFontSlot, static_cast<float>(print.headTextHeight() * yFactor));
    print.pageHead().drawBoundary(&drawing, printedNumber(print, index), nullptr, nullptr, nullptr);
    painter.restore();
}
