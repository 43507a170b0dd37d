// Printing the graphic pages: one picture a page with its page head, the printer switched to the picture's
// paper and orientation for that page and set back after it.

#include <QPageLayout>
#include <QPageSize>

#include "pgrview/item_reading.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pgr_init.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_node.h"
#include "qvx/t/page_layout.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"

namespace {

// Page flag of the page layout: page numbers counted per module.
constexpr int pageNumbersPerModule = 0x10;

/// The heading lines shown above a picture: those of the nearest node before it that has some, else its
/// module's.
std::pair<RpqHeading, int> headingOf(RpqNode* picture) {
    // The search starts with the picture itself, so its own heading comes before an earlier one.
    for (RpqNode* node = picture; node; node = node->previousNode())
        if (node->heading && !node->heading->isEmpty()) return {node->heading, node->titleLineCount};
    RpqNode* module = picture->module();
    if (!module) return {};
    // Here a heading of the module is taken even if it is empty; currentHeading serves only when
    // there is none. The line count comes from the module in both cases.
    RpqHeading heading = module->heading ? module->heading : module->currentHeading;
    return {heading, module->titleLineCount};
}

}  // namespace

void JvxView::addHeadingLines(RpqNode* picture) {
    auto* layout = dynamic_cast<PrintLayout*>(print_);
    if (!layout) return;
    // Cleared before the heading is looked up, so a picture without one does not keep the lines of
    // the picture before it.
    clearHeadingLines(*layout);
    const auto [heading, count] = headingOf(picture);
    if (!heading) return;
    // The title line count is held apart from the heading and may exceed it: a count of 3 with two
    // lines adds two.
    for (int i = 0; i < std::min(count, static_cast<int>(heading->size())); ++i)
        addHeadingLine(*layout, rpqWithoutTrailingBlanks((*heading)[i].text));
}

// Returns the number for the page head and, on the way, sets the layout's last page and page
// number label, so it has to run before drawPageHead. Without a PrintLayout the page number comes
// back as it is.
int JvxView::headPageNumber(RpqNode* picture, int page) {
    auto* layout = dynamic_cast<PrintLayout*>(print_);
    RpqNode* module = picture->module();
    const QVX_QT_PageLayout* pageLayout = print_ ? print_->pageLayout() : nullptr;
    if (!layout) return page;
    // The picture count, unless the module numbers its pictures on from an offset of its own.
    setLastPage(*layout, pageCount_);
    if (!module || !pageLayout || !(pageLayout->getPageFlag() & pageNumbersPerModule)) {
        clearPageNumberLabel(*layout);
        return page;
    }
    int number = page;
    // Example: offset 5 and three pictures in the module. For the second one, before is 1, so its
    // number is 6 and the last page is 7. An offset below 1 keeps the running number and the
    // overall count.
    if (module->pageOffset >= 1) {
        int before = 0;
        int count = 0;
        for (RpqNode* p = firstPicture(module->topLevel()); p; p = nextPicture(p)) {
            // The walk covers the whole top-level entry, which may hold pictures of other modules;
            // those do not count.
            if (p->module() != module) continue;
            if (p == picture) before = count;
            ++count;
        }
        number = module->pageOffset + before;
        setLastPage(*layout, module->pageOffset + count - 1);
    }
    // Either a layout of 0 or more or a text of its own is enough for a label; it is cleared only
    // when both are missing.
    if (!(module->pageLayout < 0 && module->pageString.isEmpty()))
        setPageNumberLabel(*layout, module->pageString, module->pageLayout);
    else
        clearPageNumberLabel(*layout);
    return number;
}

// Images and framed pictures are fitted to the usable area, frameless ones to the whole paper.
// print_ is used unchecked, so callers test it first. The fitting also settles whether the picture
// is turned, which preparePrinter reads afterwards.
QSizeF JvxView::printedSizeMM(RpqNode& picture) {
    if (picture.is(RpqFlag::image))
        return fittedSize(picture, print_->useableWidthMM(), print_->useableHeightMM(), FitMode::text);
    if (picture.is(RpqFlag::noFrame))
        return fittedSize(picture, print_->paperWidthMM(), print_->paperHeightMM(), FitMode::graphic);
    if (auto* layout = dynamic_cast<PrintLayout*>(print_))
        refreshUsableArea(*layout);
    return fittedSize(picture, print_->useableWidthMM(), print_->useableHeightMM(), FitMode::graphic);
}

QRectF JvxView::printRect(QVX_QT_Painter& painter, RpqNode* picture) {
    const QSizeF size = print_->mmToSize(printedSizeMM(*picture));
    if (picture->is(RpqFlag::image)) {
        // An image is placed on whole device units and centred across the usable width if
        // narrower: 600 in 1000 moves it by 200.
        QRectF rect(print_->linePos(0, 0).toPoint(), size.toSize());
        const int usable = static_cast<int>(print_->useableWidth());
        if (size.width() < usable)
            rect.translate((usable - size.width()) / 2, 0);
        return rect;
    }
    if (picture->is(RpqFlag::noFrame)) {
        // Centred both ways on the paper; the page margins play no part.
        return {(print_->mmToX(print_->paperWidthMM()) - size.width()) / 2,
                (print_->mmToY(print_->paperHeightMM()) - size.height()) / 2, size.width(), size.height()};
    }
    const int ascent = painter.fontMetrics().ascent();
    const QPointF origin = print_->linePos(0, 0);
    // The top is raised above the first line position by the font's ascent and one more unit, so
    // it depends on the font the painter has at this moment.
    QRectF rect(origin.x(), origin.y() - ascent - 1, size.width(), size.height());
    if (print_->useableWidth() > size.width())
        rect.translate((print_->useableWidth() - size.width()) / 2, 0);
    return rect;
}

// The order matters: heading lines, device mapping and painter are set before the picture is
// measured, and the page head is drawn before the picture. False means there is no such picture or
// no print layout.
bool JvxView::printPage(QVX_QT_Painter& painter, int page, QVX_QT_PrintInfo* info) {
    RpqNode* picture = nthPicture(page);
    if (!picture || !print_) return false;
    const bool preview = info && info->preview();
    if (painter.isPrinting() || preview) addHeadingLines(picture);
    if (painter.isPrinting() && !preview && info && info->printer()) {
        const QRect device(0, 0, info->printer()->width(), info->printer()->height());
        // Equal viewport and window make one logical unit one device pixel.
        painter.setViewport(device);
        painter.setWindow(device);
    }
    print_->setPainter(&painter);
    painter.setClipping(false);
    const int headNumber = headPageNumber(picture, page);
    const QRectF rect = printRect(painter, picture);
    auto* layout = dynamic_cast<PrintLayout*>(print_);
    if (layout && !picture->is(RpqFlag::noFrame)) drawPageHead(*layout, painter, headNumber);
    drawPicture(painter, rect, picture, page, preview);
    return true;
}

// Tries the page out: the printer is switched to the picture's paper, the heading lines are added
// and the remaining room is measured, then printer and current page are put back. Pictures without
// a frame get no page head and need no test.
bool JvxView::hasRoomForPicture(int page, QVX_QT_PrintInfo& info) {
    RpqNode* picture = nthPicture(page);
    auto* layout = dynamic_cast<PrintLayout*>(print_);
    if (!picture || !layout || picture->is(RpqFlag::noFrame)) return true;
    const int current = info.curPage();
    // preparePrinter finds its picture through the current page of info, so the printed number of
    // this page has to be there first.
    info.setCurPage(printedNumber(*print_, page));
    preparePrinter(&info);
    addHeadingLines(picture);
    refreshUsableArea(*layout);
    const bool room = print_->hasRoomForALine(info, false);
    restorePrinter(&info);
    info.setCurPage(current);
    return room;
}

bool JvxView::preparePrinter(QVX_QT_PrintInfo* info) {
    // -1 stands for a setting left unchanged, so values of an earlier page must not remain here.
    savedPaperSize_ = -1;
    savedOrientation_ = -1;
    QVX_QT_Printer* printer = info ? info->printer() : pgrInit.printer();
    if (!printer || !print_) return true;
    RpqNode* picture = nthPicture(pageIndex(*print_, info ? info->curPage() : 1));
    if (!picture) return true;
    const bool landscape = isLandscape(*picture);
    // Whether the picture turns to fit is settled by fitting it to the page as it is before the paper is chosen:
    // the page is drawn only afterwards.
    printedSizeMM(*picture);
    const bool turned = picture->is(RpqFlag::turnedToFit);
    const QPageSize::PageSizeId paper = paperSize(*picture);
    // Taken by a landscape picture that was not turned and by an upright one that was: both get
    // their paper and a landscape page.
    if (landscape != turned) {
        savePaper(*printer, paper);
        saveLandscape(*printer);
    } else {
        // When the two agree, the paper is changed only for PDF output and only if it differs; the
        // orientation changes only for a landscape picture on a page that is not landscape yet.
        if (paper != printer->pageLayout().pageSize().id() && printer->outputFormat() == QPrinter::PdfFormat)
            savePaper(*printer, paper);
        if (landscape && printer->pageLayout().orientation() != QPageLayout::Landscape) saveLandscape(*printer);
        // Nothing was changed, so the printer need not be set up again.
        if (savedPaperSize_ < 0 && savedOrientation_ < 0) return true;
    }
    pgrInit.initPrinter(true);
    computeLayout();
    return true;
}
