// The set-up of the text-list print engine and the geometry of its pages.

#include <qvx/qt/painter.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/printer.h>
#include <qvx/t/string.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "print_state.h"

using namespace qvx_t_print;

namespace {

constexpr double mm_per_inch = 25.4;
constexpr double points_per_inch = 72;
// Qt's font engines draw no glyph of a font larger than this, in the pixels of the device drawn on.
constexpr double largest_drawn_pixels = 65535;
constexpr int builtin_logo = 0;
constexpr int builtin_logo_size = 256;

// Logical dots, not physical ones. Without a screen it assumes 96 dots per inch, which gives 96 /
// 25.4 = 3.78 dots per millimetre.
double desktop_dots_per_mm_x() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInchX() : 96.0) / mm_per_inch;
}

double desktop_dots_per_mm_y() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInchY() : 96.0) / mm_per_inch;
}

// How far each edge of the printer's page rectangle lies from that of its paper rectangle, in device pixels.
struct EdgeOffsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The offsets outside full-page mode: left and top positive, right and bottom negative; none without printer.
EdgeOffsets page_against_paper(QVX_QT_Printer* printer) {
    if (!printer)
        return {};
    const bool full = printer->fullPage();
    // In full-page mode Qt reports the page rectangle as equal to the paper, so every offset would
    // come out 0. The mode is switched off for the two queries and then put back, which means that
    // even the const offset getters touch the printer for a moment.
    printer->setFullPage(false);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    printer->setFullPage(full);
    return {page.left() - paper.left(), page.top() - paper.top(), page.right() - paper.right(),
            page.bottom() - paper.bottom()};
}

// A printer's sheet of no width or height, as a custom paper of 0 mm gives it, holds no line; without a printer the
// counts are those of a page without metrics.
bool sheet_of_no_size(QVX_QT_Printer* printer) {
    return printer && (!(printer->width() > 0) || !(printer->height() > 0));
}

// The size `font` asks for on `device`, in the device's pixels.
double asked_pixels(const QFont& font, const QPaintDevice& device) {
    // Qt gives a pixel size of -1 for a font set in points, so that font is converted: 10 points
    // at 600 dots per inch are 10 * 600 / 72 = 83.3 pixels.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device.logicalDpiY() / points_per_inch;
}

// Whether the font engine measured a stand-in for `font`: of a font larger than it draws on the device it measures
// small boxes, and draws nothing. A face's lines are at least about as high as its size; one of a bitmap font, drawn
// at a size of its own, may be lower, and is printed so.
bool measures_a_stand_in(const QFont& font, const QFontMetricsF& metrics, const QPaintDevice& device) {
    const double asked = asked_pixels(font, device);
    return asked > largest_drawn_pixels && metrics.height() < asked / 2;
}

}  // namespace

namespace qvx_t_print {

// Rounds to the nearest whole count, so 65.6 steps give 66 and 65.4 give 65. The negated
// comparisons also send a length or step that is not a number to `fallback`. The quotient is
// capped before the cast, because a double beyond the range of int has no defined conversion.
int nearest_count(double length, double step, int fallback) {
    if (!(length > 0) || !(step > 0) || !std::isfinite(step))
        return fallback;
    return static_cast<int>(std::round(std::min(length / step, static_cast<double>(most_per_page))));
}

int useable_count(double length, double sheet, double step, int fallback) {
    // On a sheet there is, margins that take it whole leave room for none, and so does a margin that is no number.
    // A line or column that measures nothing, no number or without end (a font of almost no points or of infinite
    // ones, a spacing that overflows) fits none either: it would print nothing a page.
    if (sheet > 0 && (!(length > 0) || !(step > 0) || !std::isfinite(step)))
        return 0;
    // With a sheet present the test above has already dealt with unusable values, so `fallback`
    // can be returned here only when `sheet` is not above 0, as without a printer.
    return nearest_count(length, step, fallback);
}

// Counts whole steps from `start` to the far edge, rounding down where nearest_count rounds to the
// nearest. A step that cannot be used gives `most_per_page`, so that in the std::min of the
// callers this limit drops out and useable_count decides.
int steps_ending_on_sheet(double start, double sheet, double step) {
    if (!(step > 0) || !std::isfinite(step))
        return most_per_page;
    // A line or column that ends on the edge, but for rounding, is on the sheet.
    constexpr double rounding = 1e-9;
    // Example: start 10, sheet 100, step 30 give 90 / 30 = 3 steps. Should the division yield
    // 2.9999999999, the added 1e-9 still makes it 3.
    const double steps = std::floor((sheet - start) / step + rounding);
    if (!(steps > 0))  // also a start that is no number
        return 0;
    return static_cast<int>(std::min(steps, static_cast<double>(most_per_page)));
}

}  // namespace qvx_t_print

// No printer is known yet, so nothing is measured here: character width and line height keep the
// defaults of State until setPrinter runs. That is why the font may be assigned after
// updatePageLayout, whose inner margins are built from those two values and not from the font.
QVX_T_Print::QVX_T_Print() : d(std::make_unique<State>()) {
    d->dots_x = desktop_dots_per_mm_x();
    d->dots_y = desktop_dots_per_mm_y();
    d->logo = qvx_qt_pixmap(builtin_logo, builtin_logo_size).toImage();
    QVX_T_PageLayout layout;
    layout.readFromQuorvexDef(QVX_T_String());
    updatePageLayout(layout);
    d->font = QVX_T_PageLayout::getPrinterFont();
}

// Delegating first matters: setPrinter measures the font, which the default constructor has loaded
// by then.
QVX_T_Print::QVX_T_Print(QVX_QT_Printer* printer) : QVX_T_Print() {
    setPrinter(printer);
}

QVX_T_Print::~QVX_T_Print() = default;

// Measures the fixed font on the printer and keeps the results in unscaled device pixels;
// setPainter later turns them into painter units. A null printer is stored as well, but the
// measurements of the previous one stay.
void QVX_T_Print::setPrinter(QVX_QT_Printer* printer) {
    d->printer = printer;
    if (!printer)
        return;
    // Full-page mode makes the printer's width and height those of the whole paper, so the margins
    // count from the paper's edge and not from the printable area.
    printer->setFullPage(true);
    const QFontMetricsF metrics(d->font, printer);
    // A font the printer cannot draw at its size has lines and characters that measure nothing there.
    const bool stand_in = measures_a_stand_in(d->font, metrics, *printer);
    // The width of one digit stands for every column, which holds for a font of fixed pitch.
    // Positions computed as column times width drift from the glyphs with a proportional font.
    d->character_width = stand_in ? 0 : metrics.horizontalAdvance(QLatin1Char('8'));
    // The spacing factor is applied here and nowhere else, so a new factor from setLineSpacingFak
    // shows after the next setPrinter or, with a printer set, setFixedFont.
    d->device_line_height = stand_in ? 0 : metrics.lineSpacing() * d->spacing;
    updateInnerMargins();
}

// The inner margins are one character wide and half a line high, in unscaled device pixels, and 0
// unless both flags are set. They are derived from the flags and the font measurements, so code
// that changes either of them has to call this afterwards.
void QVX_T_Print::updateInnerMargins() {
    const bool inner = (d->flags & InnerMarginFlag) && (d->flags & FullFrameFlag);
    d->inner_x = inner ? d->character_width : 0;
    d->inner_y = inner ? d->device_line_height / 2 : 0;
}

// Derives the scale from device pixels to painter units and applies it to the measured font. It
// must follow setPrinter and run again whenever the painter, its window or the measurements
// change. Passing null keeps the previous geometry.
void QVX_T_Print::setPainter(QVX_QT_Painter* painter) {
    d->painter = painter;
    if (!painter)
        return;
    const QRect window = painter->window();
    // Example: a window 1200 units wide on a device of 4800 pixels gives a scale of 0.25. Without
    // a printer the device size is 0, and the former scale stays instead of a division by zero.
    if (deviceWidth() > 0)
        d->scale_x = window.width() / deviceWidth();
    if (deviceHeight() > 0)
        d->scale_y = window.height() / deviceHeight();
    d->descent = QFontMetricsF(painter->font(), painter->device()).descent();
    d->column_width = d->character_width * d->scale_x;
    d->line_height = d->device_line_height * d->scale_y;
    // A painter that draws on something other than the printer, such as a picture for a preview,
    // gets the desktop's resolution for mmToX, mmToY and their inverses.
    if (d->printer && painter->device() == d->printer) {
        d->dots_x = d->printer->logicalDpiX() / mm_per_inch;
        d->dots_y = d->printer->logicalDpiY() / mm_per_inch;
    } else {
        d->dots_x = desktop_dots_per_mm_x();
        d->dots_y = desktop_dots_per_mm_y();
    }
}

void QVX_T_Print::setTL(QVX_T_Liste* list, QVX_T_Zeile* current, QVX_T_Zeile* from, QVX_T_Zeile* to) {
    d->list = list;
    d->current = current;
    d->from = from;
    d->to = to;
    // Replaces all flags, including the frame flags taken from the page layout, so flags of the
    // caller's own have to be set after this call. setParser does the same, and the later of the
    // two decides. The page table is not rebuilt here; preparePrint does that.
    d->flags = ListFlags;
    updateInnerMargins();
}

void QVX_T_Print::setTCurrent(QVX_T_Zeile* line) {
    d->current = line;
}

QVX_T_Zeile* QVX_T_Print::getTCurrent() const {
    return d->current;
}

void QVX_T_Print::setParser(QVX_T_Parser* parser) {
    d->parser = parser;
    d->flags = ParserFlags;
    updateInnerMargins();
}

void QVX_T_Print::setFixedFont(const QFont& font) {
    d->font = font;
    // Setting the same printer again measures the new font. Without a printer the font is just
    // stored, to be measured by a later setPrinter.
    if (d->printer)
        setPrinter(d->printer);
}

QFont QVX_T_Print::fixedFont() const {
    return d->font;
}

void QVX_T_Print::setFlags(int flags) {
    d->flags = flags;
    // Compared as a whole value, not as a bit: any other value of `flags` leaves the margins
    // alone. The 10 is in millimetres, like the margins of setMarginsInMM.
    if (flags == TenMillimetreMargins)
        d->left = d->right = d->top = d->bottom = 10;
    updateInnerMargins();
}

int QVX_T_Print::flags() const {
    return d->flags;
}

void QVX_T_Print::setLineSpacingFak(double factor) {
    // Zero, negative, infinite and undefined factors are ignored without a message, and the last
    // good one stays in force.
    if (factor > 0 && std::isfinite(factor))
        d->spacing = factor;
}

double QVX_T_Print::lineSpacingFak() const {
    return d->spacing;
}

// A positive count replaces the measured one in linesPerPage and lineHeightMM; 0 or less brings
// back the count derived from the font. setColumnsPerPage works the same way for columns.
void QVX_T_Print::setLinesPerPage(int lines) {
    d->fixed_lines = lines;
}

void QVX_T_Print::setColumnsPerPage(int columns) {
    d->fixed_columns = columns;
}

void QVX_T_Print::setMarginsInMM(double left, double right, double top, double bottom) {
    d->left = left;
    d->right = right;
    d->top = top;
    d->bottom = bottom;
}

// The rectangle is in millimetres on the paper. While it is valid, that is, has a width and height
// above 0, it takes the place of margins, head lines and foot lines in the useable values; an
// empty rectangle brings the margins back.
void QVX_T_Print::setUseableArea(const QRectF& area) {
    d->useable_area = area;
}

QRectF QVX_T_Print::getUseableArea() const {
    return d->useable_area;
}

void QVX_T_Print::setNameZeile(const QString& text) {
    d->name_line = text;
}

QString QVX_T_Print::getNameZeile() const {
    return d->name_line;
}

void QVX_T_Print::setModulZeile(const QString& text) {
    d->module_line = text;
}

QString QVX_T_Print::getModulZeile() const {
    return d->module_line;
}

void QVX_T_Print::setDateString(const QString& text) {
    d->date_string = text;
}

QString QVX_T_Print::getDateString() const {
    return d->date_string;
}

void QVX_T_Print::appendKopfZeile(const QString& text) {
    d->head_lines.append(text);
}

void QVX_T_Print::clearKopfZeilen() {
    d->head_lines.clear();
}

int QVX_T_Print::countKopfZeilen() const {
    return d->head_lines.size();
}

QStringList QVX_T_Print::getKopfZeilen() const {
    return d->head_lines;
}

void QVX_T_Print::appendFussZeile(const QString& text) {
    d->foot_lines.append(text);
}

void QVX_T_Print::clearFussZeilen() {
    d->foot_lines.clear();
}

int QVX_T_Print::countFussZeilen() const {
    return d->foot_lines.size();
}

QStringList QVX_T_Print::getFussZeilen() const {
    return d->foot_lines;
}

// The layout stays owned by this object, and the next updatePageLayout or reloadPageLayout
// replaces it, so the pointer must not be kept across those calls. Changing the layout through it
// does not move the page: the geometry reads the margins that updatePageLayout copied out.
QVX_T_PageLayout* QVX_T_Print::pageLayout() const {
    return d->layout.get();
}

void QVX_T_Print::reloadPageLayout() {
    QVX_T_PageLayout layout;
    layout.readFromQuorvexDef(QVX_T_String());
    updatePageLayout(layout);
}

// Overwrites margins set by setMarginsInMM and drops foot lines added by appendFussZeile, leaving
// at most the layout's single one. Head lines are not touched.
void QVX_T_Print::updatePageLayout(const QVX_T_PageLayout& layout) {
    d->left = layout.getLeftMargin();
    d->top = layout.getTopMargin();
    d->right = layout.getRightMargin();
    d->bottom = layout.getBottomMargin();
    d->foot_lines.clear();
    if (layout.showFussZeile() && !layout.getFussZeile().isEmpty())
        d->foot_lines.append(layout.getFussZeile());
    if (layout.showLogo())
        d->logo_current = false;
    // The old frame flags go first, or the frame of the former layout would be combined with the
    // new one. A frame number outside 1 to 4 adds none.
    d->flags &= ~FrameFlags;
    switch (layout.getFrameFlag()) {
        case 1:
            d->flags |= FullFrameFlag;
            break;
        case 2:
            // This flag makes footHeight and footLayoutHeightMM return 0 even when there are foot
            // lines.
            d->flags |= NoFootFlag;
            break;
        case 3:
            d->flags |= FrameKind3Flag;
            break;
        case 4:
            d->flags |= FrameKind4Flag;
            break;
        default:
            break;
    }
    // The copy is finished before the stored layout is replaced, so a caller may pass the very
    // layout that pageLayout returned. `layout` must not be read after the move, as it may be gone
    // by then.
    auto copy = std::make_unique<QVX_T_PageLayout>();
    // Copies just the base class part; whatever QVX_T_PageLayout adds to it keeps its default
    // value in the stored copy.
    static_cast<QVX_QT_PageLayout&>(*copy) = layout;
    d->layout = std::move(copy);
    updateInnerMargins();
}

double QVX_T_Print::deviceWidth() const {
    return d->printer ? d->printer->width() : 0;
}

double QVX_T_Print::deviceHeight() const {
    return d->printer ? d->printer->height() : 0;
}

// Pixels per millimetre of the sheet itself: 4960 pixels on 210 mm give 23.6. It is 0 without a
// printer or on a sheet of no width, and callers that divide by it test for that.
double QVX_T_Print::dotsX() const {
    return d->printer && d->printer->widthMM() > 0 ? deviceWidth() / d->printer->widthMM() : 0;
}

double QVX_T_Print::dotsY() const {
    return d->printer && d->printer->heightMM() > 0 ? deviceHeight() / d->printer->heightMM() : 0;
}

double QVX_T_Print::footHeight() const {
    if (d->foot_lines.isEmpty() || (d->flags & NoFootFlag))
        return 0;
    // The line height is already in painter units while the inner margin is in device pixels, so
    // the scale belongs to the second term alone. Two foot lines of 25 units with an inner margin
    // of 50 pixels at scale 0.25 give 50 + 12.5 = 62.5.
    return d->foot_lines.size() * d->line_height + d->inner_y * d->scale_y;
}

double QVX_T_Print::paperWidth() const {
    return deviceWidth() * d->scale_x;
}

double QVX_T_Print::paperHeight() const {
    return deviceHeight() * d->scale_y;
}

double QVX_T_Print::paperWidthMM() const {
    // Without a printer the sheet is taken to be A4, 210 by 297 mm.
    return d->printer ? d->printer->widthMM() : 210;
}

double QVX_T_Print::paperHeightMM() const {
    return d->printer ? d->printer->heightMM() : 297;
}

double QVX_T_Print::marginLeft() const {
    // Goes from millimetres to device pixels to painter units: 10 mm at 23.6 pixels per millimetre
    // and scale 0.25 are 59 units. The other three margins are converted in the same way.
    return d->left * dotsX() * d->scale_x;
}

double QVX_T_Print::marginTop() const {
    return d->top * dotsY() * d->scale_y;
}

double QVX_T_Print::marginRight() const {
    return d->right * dotsX() * d->scale_x;
}

double QVX_T_Print::marginBottom() const {
    return d->bottom * dotsY() * d->scale_y;
}

double QVX_T_Print::marginLeftMM() const {
    return d->left;
}

double QVX_T_Print::marginTopMM() const {
    return d->top;
}

double QVX_T_Print::marginRightMM() const {
    return d->right;
}

double QVX_T_Print::marginBottomMM() const {
    return d->bottom;
}

double QVX_T_Print::layoutLeft() const {
    return marginLeft();
}

double QVX_T_Print::layoutTop() const {
    return marginTop();
}

double QVX_T_Print::layoutWidth() const {
    if (!d->printer)
        return 0;
    const double paper = d->printer->paperRect(QPrinter::DevicePixel).width();
    return (paper - d->left * dotsX() - d->right * dotsX()) * d->scale_x;
}

double QVX_T_Print::layoutHeight() const {
    if (!d->printer)
        return 0;
    const double paper = d->printer->paperRect(QPrinter::DevicePixel).height();
    return (paper - d->top * dotsY() - d->bottom * dotsY()) * d->scale_y;
}

double QVX_T_Print::layoutLeftMM() const {
    return d->left;
}

double QVX_T_Print::layoutTopMM() const {
    return d->top;
}

double QVX_T_Print::layoutWidthMM() const {
    return paperWidthMM() - (d->right + d->left);
}

double QVX_T_Print::layoutHeightMM() const {
    return paperHeightMM() - (d->bottom + d->top);
}

QRectF QVX_T_Print::layoutRect() const {
    return QRectF(layoutLeft(), layoutTop(), layoutWidth(), layoutHeight());
}

double QVX_T_Print::headLayoutHeightMM() const {
    if (deviceHeight() <= 0)
        return 0;
    // Two lines and two inner margins, however many head lines there are. With lines of 100 pixels
    // and an inner margin of 50 that is 300 pixels, or 300 * 297 / 7016 = 12.7 mm on A4 at 7016
    // pixels.
    return (2 * d->inner_y + 2 * d->device_line_height) * paperHeightMM() / deviceHeight();
}

double QVX_T_Print::footLayoutHeightMM() const {
    if (d->foot_lines.isEmpty() || (d->flags & NoFootFlag) || deviceHeight() <= 0)
        return 0;
    // The millimetre counterpart of footHeight. It works from device pixels, so it needs a printer
    // but no painter.
    return (d->foot_lines.size() * d->device_line_height + d->inner_y) * paperHeightMM() / deviceHeight();
}

double QVX_T_Print::lineHeight() const {
    return d->line_height;
}

double QVX_T_Print::columnWidth() const {
    return d->column_width;
}

double QVX_T_Print::lineHeightMM() const {
    // The whole paper is divided by a whole number of lines, so this is an average and not the
    // height of the font: 297 mm over the 66 lines assumed without a printer are 4.5 mm.
    const int lines = d->fixed_lines > 0 ? d->fixed_lines : nearest_count(deviceHeight(), d->device_line_height, 66);
    return paperHeightMM() / lines;
}

double QVX_T_Print::columnWidthMM() const {
    const int columns = d->fixed_columns > 0 ? d->fixed_columns : nearest_count(deviceWidth(), d->character_width, 80);
    return paperWidthMM() / columns;
}

bool QVX_T_Print::hasUseableArea() const {
    // The paper height is tested because the methods that use the area on the device divide by it.
    return d->useable_area.isValid() && paperHeightMM() > 0;
}

double QVX_T_Print::useableHeightOnDevice() const {
    return hasUseableArea() ? d->useable_area.height() * deviceHeight() / paperHeightMM()
                            : deviceHeight() - (d->top * dotsY() + d->bottom * dotsY() - 2 * d->inner_y);
}

double QVX_T_Print::useableTopOnDevice() const {
    // The head lines are left out, unlike in useableTop: linesPerPage counts the rows of the
    // header too, and the pagination takes them off afterwards.
    return hasUseableArea() ? d->useable_area.top() * deviceHeight() / paperHeightMM() : d->top * dotsY();
}

double QVX_T_Print::useableLeftOnDevice() const {
    return d->useable_area.isValid() && paperWidthMM() > 0 ? d->useable_area.left() * deviceWidth() / paperWidthMM()
                                                           : d->left * dotsX();
}

double QVX_T_Print::useableWidthOnDevice() const {
    return d->useable_area.isValid() && paperWidthMM() > 0
               ? d->useable_area.width() * deviceWidth() / paperWidthMM()
               : deviceWidth() - (2 * d->inner_x + d->left * dotsX() + d->right * dotsX());
}

// A sheet of no size comes before a fixed count, and a fixed count before anything measured. With
// `useArea` false the margins are ignored and the lines of the whole sheet are counted.
int QVX_T_Print::linesPerPage(bool useArea) const {
    if (useArea && sheet_of_no_size(d->printer))
        return 0;
    if (d->fixed_lines > 0)
        return d->fixed_lines;
    if (useArea) {
        // The nearest count may take a last line that ends below the area; never one below the paper's edge.
        return std::min(useable_count(useableHeightOnDevice(), deviceHeight(), d->device_line_height, 66),
                        steps_ending_on_sheet(useableTopOnDevice(), deviceHeight(), d->device_line_height));
    }
    return nearest_count(deviceHeight(), d->device_line_height, 66);
}

int QVX_T_Print::columnsPerPage(bool useArea) const {
    if (useArea && sheet_of_no_size(d->printer))
        return 0;
    if (d->fixed_columns > 0)
        return d->fixed_columns;
    if (useArea) {
        // As for lines: never a column that ends past the paper's edge.
        return std::min(useable_count(useableWidthOnDevice(), deviceWidth(), d->character_width, 80),
                        steps_ending_on_sheet(useableLeftOnDevice(), deviceWidth(), d->character_width));
    }
    return nearest_count(deviceWidth(), d->character_width, 80);
}

// Tells whether the margins are to blame for a page that holds nothing, rather than the font or
// the paper. A dimension with a fixed count is left out, since its count does not depend on the
// margins.
bool QVX_T_Print::marginsLeaveNoRoom() const {
    if (sheet_of_no_size(d->printer))
        return false;
    const bool no_height =
        d->fixed_lines <= 0 && (!(useableHeightOnDevice() > 0) || !(useableTopOnDevice() < deviceHeight()));
    const bool no_width = d->fixed_columns <= 0 && !(useableWidthOnDevice() > 0);
    if (no_height || no_width)
        return true;
    // Margins that leave less than a line or a column of a font that fits the sheet without them leave no room too.
    const auto fits = [](double step, double sheet) { return step > 0 && std::isfinite(step) && step <= sheet; };
    // Example: margins leave 40 pixels of a sheet 1000 high. A line of 100 would fit the bare
    // sheet, so the margins are at fault; a line of 1200 would not, so the answer is false and the
    // font gets the blame.
    const bool font_fits_sheet = (d->fixed_lines > 0 || fits(d->device_line_height, deviceHeight())) &&
                                 (d->fixed_columns > 0 || fits(d->character_width, deviceWidth()));
    return font_fits_sheet && (linesPerPage(true) == 0 || columnsPerPage(true) == 0);
}

bool QVX_T_Print::fontTooSmallToPrint() const {
    // Below a pixel a line has no height the printer can give it. A sheet of no size holds no line of any font: the
    // paper is what leaves no room there.
    return d->printer && !sheet_of_no_size(d->printer) && d->fixed_lines <= 0 && asked_pixels(d->font, *d->printer) < 1;
}

double QVX_T_Print::useableLeft() const {
    if (d->useable_area.isValid())
        return d->useable_area.left() * dotsX() * d->scale_x;
    return (d->left * dotsX() + d->inner_x) * d->scale_x;
}

double QVX_T_Print::useableLeftMM() const {
    if (d->useable_area.isValid())
        return d->useable_area.left();
    return dotsX() > 0 ? (d->left * dotsX() + d->inner_x) / dotsX() : d->left;
}

double QVX_T_Print::useableTop() const {
    if (d->useable_area.isValid())
        return d->useable_area.top() * dotsY() * d->scale_y;
    // Below the top margin, room for three lines plus one for each head line is kept, whether or
    // not the flags ask for a header. With a margin of 59 units, lines of 25 and no inner margin
    // the text begins at 59 + 75 = 134, and at 159 with one head line.
    return (d->top * dotsY() + 4 * d->inner_y) * d->scale_y + (d->head_lines.size() + 3) * d->line_height;
}

double QVX_T_Print::useableTopMM() const {
    if (d->useable_area.isValid())
        return d->useable_area.top();
    if (deviceHeight() <= 0)
        return d->top;
    return ((d->head_lines.size() + 3) * d->device_line_height + d->top * dotsY() + 4 * d->inner_y) * paperHeightMM() /
           deviceHeight();
}

double QVX_T_Print::useableWidth() const {
    if (d->useable_area.isValid())
        return d->useable_area.width() * dotsX() * d->scale_x;
    if (!d->printer)
        return 0;
    const double paper = d->printer->paperRect(QPrinter::DevicePixel).width();
    return (paper - d->left * dotsX() - d->right * dotsX() - 2 * d->inner_x) * d->scale_x;
}

double QVX_T_Print::useableWidthMM() const {
    if (d->useable_area.isValid())
        return d->useable_area.width();
    if (dotsX() <= 0)
        return layoutWidthMM();
    return paperWidthMM() - (2 * d->inner_x + d->right * dotsX() + d->left * dotsX()) / dotsX();
}

double QVX_T_Print::useableHeight() const {
    if (d->useable_area.isValid())
        return d->useable_area.height() * dotsY() * d->scale_y;
    // What remains between useableTop and the foot, so head and foot lines both shrink it. In a
    // window 1754 high, with a bottom margin of 59, a top of 134, a foot of 25 and no inner
    // margin, 1536 units are left.
    return (deviceHeight() - d->bottom * dotsY() - d->inner_y / 2) * d->scale_y - useableTop() - footHeight();
}

double QVX_T_Print::useableHeightMM() const {
    if (d->useable_area.isValid())
        return d->useable_area.height();
    if (deviceHeight() <= 0)
        return layoutHeightMM();
    return paperHeightMM() - (d->inner_y / 2 + d->bottom * dotsY()) * paperHeightMM() / deviceHeight() -
           useableTopMM() - footLayoutHeightMM();
}

QRectF QVX_T_Print::useableRect() const {
    const QRectF rect(useableLeft(), useableTop(), useableWidth(), useableHeight());
    if (!d->useable_area.isValid())
        return rect;
    const double mm_x = dotsX() * d->scale_x;
    const double mm_y = dotsY() * d->scale_y;
    // The area is widened by 2 mm on the left and right, 4 mm above and 1 mm below: one of 100 by
    // 50 mm becomes 104 by 55 mm. A rectangle that comes from the margins is returned unchanged.
    return rect.adjusted(-2 * mm_x, -4 * mm_y, 2 * mm_x, 1 * mm_y);
}

// Row 0 lies at the top of the useable text area, below the room for the header, whereas
// drawTextLine counts its rows from the margin. A negative column is treated as column 0; the row
// is not limited.
QPointF QVX_T_Print::linePos(int column, int row) const {
    return QPointF(useableLeft() + (column > 0 ? column * d->column_width : 0), useableTop() + row * d->line_height);
}

double QVX_T_Print::offsetLeft() const {
    return page_against_paper(d->printer).left * d->scale_x;
}

double QVX_T_Print::offsetTop() const {
    return page_against_paper(d->printer).top * d->scale_y;
}

double QVX_T_Print::offsetRight() const {
    return page_against_paper(d->printer).right * d->scale_x;
}

double QVX_T_Print::offsetBottom() const {
    return page_against_paper(d->printer).bottom * d->scale_y;
}

double QVX_T_Print::offsetLeftMM() const {
    // The sign is turned round against offsetLeft, so left and top come out negative and right and
    // bottom positive here. 100 pixels of 4960 on 210 mm paper give -4.2 mm.
    return deviceWidth() > 0 ? -page_against_paper(d->printer).left * paperWidthMM() / deviceWidth() : 0;
}

double QVX_T_Print::offsetTopMM() const {
    return deviceHeight() > 0 ? -page_against_paper(d->printer).top * paperHeightMM() / deviceHeight() : 0;
}

double QVX_T_Print::offsetRightMM() const {
    return deviceWidth() > 0 ? -page_against_paper(d->printer).right * paperWidthMM() / deviceWidth() : 0;
}

double QVX_T_Print::offsetBottomMM() const {
    return deviceHeight() > 0 ? -page_against_paper(d->printer).bottom * paperHeightMM() / deviceHeight() : 0;
}

// Uses the logical resolution chosen by setPainter and no scale, so the result can differ from
// marginLeft for the same distance. At 96 dots per inch 10 mm are 37.8.
double QVX_T_Print::mmToX(double mm) const {
    return mm * d->dots_x;
}

double QVX_T_Print::mmToY(double mm) const {
    return mm * d->dots_y;
}

double QVX_T_Print::xToMM(double x) const {
    return d->dots_x > 0 ? x / d->dots_x : 0;
}

double QVX_T_Print::yToMM(double y) const {
    return d->dots_y > 0 ? y / d->dots_y : 0;
}

QPointF QVX_T_Print::mmToPoint(const QPointF& mm) const {
    return QPointF(mmToX(mm.x()), mmToY(mm.y()));
}

QSizeF QVX_T_Print::mmToSize(const QSizeF& mm) const {
    return QSizeF(mmToX(mm.width()), mmToY(mm.height()));
}

QRectF QVX_T_Print::mmToRect(const QRectF& mm) const {
    return QRectF(mmToPoint(mm.topLeft()), mmToSize(mm.size()));
}

QRectF QVX_T_Print::scaledRect(const QImage& image) const {
    constexpr double inches_per_metre = 39.370147;
    QRectF rect = image.rect();
    if (!d->printer || image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0)
        return rect;
    // Keeps the image's physical size: 300 pixels at 11811 dots per metre are one inch, hence 600
    // pixels on a printer of 600 dots per inch and 150 units at scale 0.25. An image without a
    // resolution keeps its size in pixels.
    rect.setWidth(rect.width() * d->printer->logicalDpiX() * inches_per_metre / image.dotsPerMeterX() * d->scale_x);
    rect.setHeight(rect.height() * d->printer->logicalDpiY() * inches_per_metre / image.dotsPerMeterY() * d->scale_y);
    return rect;
}

QSizeF QVX_T_Print::scaledSizeMM(const QImage& image) const {
    if (image.isNull() || image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0)
        return QSizeF();
    QSizeF size(image.width() * 1000.0 / image.dotsPerMeterX(), image.height() * 1000.0 / image.dotsPerMeterY());
    // Shrinks and never enlarges. Height goes first; the width step can then only lower the height
    // further, so both limits hold. With 190 by 250 mm useable, 400 by 300 mm becomes 333 by 250
    // and then 190 by 142.5.
    if (size.height() > useableHeightMM())
        size = size.scaled(size.width(), useableHeightMM(), Qt::KeepAspectRatio);
    if (size.width() > useableWidthMM())
        size = size.scaled(useableWidthMM(), size.height(), Qt::KeepAspectRatio);
    return size;
}
