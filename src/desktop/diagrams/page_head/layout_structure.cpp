/*
 * Keeps the settings of a page head in one data object and turns them into texts, reference points
 * and picture rectangles. Settings come in through the setters or in bulk from a page layout with
 * setPageLayout(), and getPageLayout() writes them back to one. The geometry is not stored:
 * head_points() fills a temporary page layout through getPageLayout() and lets it calculate, and
 * the area queries build on that, so a changed setting counts at the next query. The date text, by
 * contrast, is stored by formatDate(), which has to run after the date settings change, while the
 * page text is put together at each call.
 */
#include <QDate>
#include <QLocale>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "page_head/layout_data.h"
#include "qvx/q/c_api.h"
#include "qvx/q/qt_text.h"
#include "qvx/q/settings.h"
#include "qvx/qt/page_layout.h"
#include "qvx/qt/picture_file.h"

namespace {

/// The label codes; the last five are written with a ":" after them.
constexpr const char* label_codes[] = {"103", "104", "105", "10C", "102", "106", "107", "108",
                                       "101", "109", "10D", "10E", "10F", "10G", "10H"};
// Counts the codes at the front of label_codes, indexes 0 to 9, so it depends on the order of that
// array: a code added among them has to raise this number, or the last of them would get a ":".
constexpr std::size_t labels_without_colon = 10;

/// The page layout's frame flag of each boundary type but NoLines, which stands for every other flag and is
/// written as 0.
struct FrameOfType {
    QVX_G_LayoutStructure::BoundaryType type;
    int frame_flag;
};
constexpr FrameOfType frames[] = {
    {QVX_G_LayoutStructure::HeadBox, 1},
    {QVX_G_LayoutStructure::Ztvk, 2},
    {QVX_G_LayoutStructure::FullFrame, 3},
    {QVX_G_LayoutStructure::ZtvIng, 4},
};

// Frame flag 3 gives FullFrame; a flag without a row, such as 0 or 7, gives NoLines. Since
// frame_of_type() turns NoLines into 0, a 7 read from a layout is written back as 0.
QVX_G_LayoutStructure::BoundaryType type_of_frame(int frame_flag) {
    const auto* found = std::find_if(std::begin(frames), std::end(frames),
                                     [&](const FrameOfType& row) { return row.frame_flag == frame_flag; });
    return found != std::end(frames) ? found->type : QVX_G_LayoutStructure::NoLines;
}

int frame_of_type(QVX_G_LayoutStructure::BoundaryType type) {
    const auto* found =
        std::find_if(std::begin(frames), std::end(frames), [&](const FrameOfType& row) { return row.type == type; });
    return found != std::end(frames) ? found->frame_flag : 0;
}

// Language 0 gets the German text and every other number the English one. The "#" is the place
// where formatted_page() puts the page number.
QString default_page_format(int language) {
    return language != 0 ? QStringLiteral("Page #") : QStringLiteral("Seite #");
}

/// `text` as the page layout's footer and logo setters read it: they take a leading character and "," as a
/// switch, so a text of its own that starts so would lose its first two characters. An explicit "shown"
/// switch keeps it whole; an empty text stays empty and hides the line.
QString shown(const QString& text) {
    // "A,B" becomes "1,A,B", of which the setter takes off "1," and keeps "A,B".
    return text.isEmpty() ? text : QStringLiteral("1,") + text;
}

/// Whether a margin has a whole number of millimetres that an int holds, as the page layout keeps its margins.
bool in_whole_millimetres(float margin) {
    // The largest int has no exact float and rounds up to 2147483648, which an int no longer
    // holds, so the upper comparison has to be strict. A NaN fails both comparisons and so counts
    // as out of range, as the infinities do.
    return margin > float(std::numeric_limits<int>::min()) && margin < float(std::numeric_limits<int>::max());
}

/// `margin` truncated to whole millimetres; `kept` for one that no int holds, whose conversion has no result.
int whole_millimetres(float margin, int kept) {
    // The conversion cuts towards zero: 20.7 gives 20 and -3.7 gives -3. The range check has to
    // come first, because converting a float that is out of range is undefined behaviour.
    return in_whole_millimetres(margin) ? static_cast<int>(margin) : kept;
}

/// The head lines `layout` holds below its line count, at their numbers, without the empty ones at the end.
/// Only the lines held are read: reading a line the layout does not hold would add it there.
std::vector<QString> held_head_lines(const QVX_QT_PageLayout& layout) {
    // The count is compared as an unsigned 64-bit number, so negative keys have to be sorted out
    // before the cast below; as unsigned numbers they would be huge.
    const std::uint64_t count = layout.getAdditionalHeaders();
    const QMap<QVX_QT_PageLayout::Kopf, QString> held = layout.getKopfListe();
    std::vector<QString> lines;
    for (auto line = held.cbegin(); line != held.cend(); ++line) {
        if (line.key() < 0 || static_cast<std::uint64_t>(line.key()) >= count || line.value().isEmpty()) {
            continue;
        }
        lines.resize(static_cast<std::size_t>(line.key()) + 1);
        lines.back() = line.value();
    }
    return lines;
}

/// Replaces the first `pattern` of `text`; false when there is none.
bool replace_first(QString& text, const QString& pattern, const QString& replacement) {
    // Without a match the text stays as it is; formatted_page() uses the false to decide whether
    // it still has to append the page number.
    const int at = text.indexOf(pattern);
    if (at < 0) {
        return false;
    }
    text.replace(at, pattern.size(), replacement);
    return true;
}

}  // namespace

// A null layout is allowed: the language is then 0, the date flag stays 0, so formatDate() gives
// an empty text, and the other settings keep the defaults of Data. With a layout, setPageLayout()
// replaces the date flag set here. The labels need a call of their own, as setPageLayout() does
// not load them.
QVX_G_LayoutStructure::QVX_G_LayoutStructure(QVX_QT_PageLayout* layout) : d_(std::make_unique<Data>()) {
    d_->date_flag = 0;
    d_->language = layout ? layout->getOutputLanguage() : 0;
    setPageLayout(layout);
    ztvkStringsByLanguageId(d_->language);
}

// Without a page layout to read from, the inner margins, the language and the page format are set
// here, and the rest keeps the defaults of Data. The language has to be known before the page
// format and the labels that depend on it.
QVX_G_LayoutStructure::QVX_G_LayoutStructure() : d_(std::make_unique<Data>()) {
    qvx_qt_getPageLayoutInnerMargin(d_->left_inner, d_->top_inner, d_->right_inner, d_->bottom_inner);
    d_->language = qvx_q_get_param(qvx::q::Settings::output_language);
    d_->page_format = default_page_format(d_->language);
    ztvkStringsByLanguageId(d_->language);
}

QVX_G_LayoutStructure::~QVX_G_LayoutStructure() = default;

// The assignment writes through d_, so the new object needs a Data of its own before it can take
// over the values.
QVX_G_LayoutStructure::QVX_G_LayoutStructure(const QVX_G_LayoutStructure& other) : d_(std::make_unique<Data>()) {
    *this = other;
}

QVX_G_LayoutStructure& QVX_G_LayoutStructure::operator=(const QVX_G_LayoutStructure& other) {
    if (this != &other) {
        *d_ = *other.d_;
    }
    return *this;
}

// Nothing is checked here. A width or height that is not finite is noticed in head_points(), which
// then marks the page as not measurable.
void QVX_G_LayoutStructure::paperExtents(float width, float height) {
    d_->paper_width = width, d_->paper_height = height;
}

// The order is left, top, right, bottom, while the setters of the page layout used in
// getPageLayout() take left, right, top, bottom. Fractions are kept here and cut off when the
// margins are written to a page layout.
void QVX_G_LayoutStructure::margins(float left, float top, float right, float bottom) {
    d_->left_margin = left, d_->top_margin = top, d_->right_margin = right, d_->bottom_margin = bottom;
}

void QVX_G_LayoutStructure::innerMargins(float left, float top, float right, float bottom) {
    d_->left_inner = left, d_->top_inner = top, d_->right_inner = right, d_->bottom_inner = bottom;
}

void QVX_G_LayoutStructure::useInnerMargins(int use) {
    d_->use_inner_margins = use;
}

void QVX_G_LayoutStructure::colors(int paper, int line, int text) {
    d_->paper_colour = paper, d_->line_colour = line, d_->text_colour = text;
}

void QVX_G_LayoutStructure::drawPaper(bool draw) {
    d_->draw_paper = draw;
}

void QVX_G_LayoutStructure::fitFooterToA4(bool fit) {
    d_->fit_footer_to_a4 = fit;
}

void QVX_G_LayoutStructure::showDebugInfo(bool show) {
    d_->show_debug_info = show;
}

void QVX_G_LayoutStructure::setTrademarkDirectionY(bool downwards) {
    d_->trademark_downwards = downwards;
}

void QVX_G_LayoutStructure::millimeterToTextHeight(float factor) {
    d_->mm_to_text_height = factor;
}

void QVX_G_LayoutStructure::setFontAndHeight(int headFont, float headHeight, int additionalFont,
                                             float additionalHeight) {
    // A height without end would place every text and head line at no number; the height set before stays.
    const auto take = [](float& kept, float given) {
        // Each height is judged by itself, and the fonts are taken in either case: a head height
        // of 3.5 with a NaN as additional height sets the first and leaves the second as it was.
        // Zero and negative heights pass.
        if (std::isfinite(given))
            kept = given;
    };
    d_->head_font = headFont, d_->additional_font = additionalFont;
    take(d_->head_height, headHeight);
    take(d_->additional_height, additionalHeight);
}

void QVX_G_LayoutStructure::type(BoundaryType boundary) {
    d_->type = boundary;
}

QVX_G_LayoutStructure::BoundaryType QVX_G_LayoutStructure::getType() const {
    return d_->type;
}

// The pixmap stays the caller's and is not deleted here, so it has to outlive these settings and
// their copies, or be replaced before it goes. A loaded logo is dropped, and null leaves the head
// without a logo.
void QVX_G_LayoutStructure::logo(QPixmap* pixmap) {
    d_->logo.lend(pixmap);
}

void QVX_G_LayoutStructure::setAuthor(const std::vector<QString>& lines) {
    d_->author = lines;
}

void QVX_G_LayoutStructure::setProgram(const QString& program) {
    d_->program = program;
}

void QVX_G_LayoutStructure::setFooter(const QString& footer) {
    d_->footer = footer;
}

void QVX_G_LayoutStructure::setTexts(const std::vector<QString>& author, const QString& program,
                                     const QString& footer) {
    setAuthor(author);
    setProgram(program);
    setFooter(footer);
}

// Keeps the texts twice: split into the first six and the rest, and as one list. Four texts leave
// header_text[4] and [5] empty, so nothing remains of an earlier, longer list; of eight texts, the
// last two go to further_header_texts. getPageLayout() picks the split or the whole list by the
// boundary type, so both have to be set together.
void QVX_G_LayoutStructure::additionalHeaderTexts(const std::vector<QString>& texts) {
    for (std::size_t k = 0; k < 6; ++k) {
        d_->header_text[k] = k < texts.size() ? texts[k] : QString();
    }
    d_->further_header_texts.assign(texts.size() > 6 ? texts.begin() + 6 : texts.end(), texts.end());
    d_->all_header_texts = texts;
}

void QVX_G_LayoutStructure::setASBNr(const QString& number) {
    d_->asb_number = number;
}

void QVX_G_LayoutStructure::setASBAndArchivNrs(const QString& asb, const QString& archive) {
    d_->asb_number = asb, d_->archive_number = archive;
}

// Stores the settings without touching the formatted date; getFormattedDateString() returns the
// earlier text until formatDate() runs again.
void QVX_G_LayoutStructure::dateData(int flag, const QString& text) {
    d_->date_flag = flag, d_->date_text = text;
}

// `text` is used just for the calculation date. If several sources are set in the flag, the
// calculation date goes before today's date and that before the user's text. Without the
// PrintDateLine bit, or with no source bit, the result is empty, as the old text is cleared first.
void QVX_G_LayoutStructure::formatDate(const QString& text) {
    using Bit = QVX_QT_PageLayout::DateFlagBit;
    const int flag = d_->date_flag;
    d_->formatted_date.clear();
    if (!(flag & Bit::PrintDateLine)) {
        return;
    }
    if (flag & Bit::CalculationDate) {
        d_->formatted_date = text;
    } else if (flag & Bit::TodaysDate) {
        d_->formatted_date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    } else if (flag & Bit::UserDateText) {
        d_->formatted_date = d_->date_text;
    }
}

QString QVX_G_LayoutStructure::getFormattedDateString() const {
    return d_->formatted_date;
}

void QVX_G_LayoutStructure::pageNumberData(int flag, const QString& format, const QString& text) {
    d_->page_flag = flag, d_->page_format = format, d_->page_text = text;
}

void QVX_G_LayoutStructure::pageNumberMaxPage(int maximum) {
    d_->maximum_page = maximum;
}

QString QVX_G_LayoutStructure::getFormattedPageString(int page) const {
    return formatted_page(page, 0);
}

// Mode 1 sets a colon after the first word, mode 0 leaves the format as it is. With the format
// "Page # / ##", page 3 and a maximum of 12, mode 0 gives "Page 3 / 12" and mode 1 "Page: 3 / 12".
// The fixed page text is returned just when the flag does not ask for the format, so the format
// wins if both bits are set.
QString QVX_G_LayoutStructure::formatted_page(int page, int mode) const {
    constexpr int with_page = 1, page_text_only = 2, from_format = 4;
    const int flag = d_->page_flag;
    if (!(flag & with_page)) {
        return {};
    }
    if (!(flag & from_format)) {
        return flag & page_text_only ? d_->page_text : QString();
    }
    QString text = d_->page_format;
    // A format that already has ": " is left alone, so no second colon comes in. One without a
    // space gets ": " at its end: "Page" becomes "Page: ", and the number appended below follows
    // directly.
    if (mode == 1 && !text.contains(QLatin1String(": "))) {
        if (!replace_first(text, QStringLiteral(" "), QStringLiteral(": "))) {
            text += QLatin1String(": ");
        }
    }
    // "##" has to be replaced before "#", since a search for "#" would also find the first
    // character of "##" and put the page number there. An unknown maximum leaves two spaces and an
    // unknown page one, as wide as the marks they replace.
    replace_first(text, QStringLiteral("##"),
                  d_->maximum_page >= 1 ? QString::number(d_->maximum_page) : QStringLiteral("  "));
    if (!replace_first(text, QStringLiteral("#"), page >= 1 ? QString::number(page) : QStringLiteral(" ")) &&
        page >= 1) {
        // A format without a "#" of its own gets the number at its end: "Page" and page 3 give
        // "Page 3" in mode 0. Mode 1 adds no space here, because the ": " it puts at the end of
        // such a word brings one.
        if (!text.isEmpty() && mode == 0) {
            text += QLatin1Char(' ');
        }
        text += QString::number(page);
    }
    return text;
}

// Brings every catalogue text to one form, whether or not it comes with a colon: " Name : " is
// trimmed, loses its colon and then the space before it, and becomes "Name", or "Name:" for the
// last five codes. A further call overwrites the labels under the same codes; the stored language
// does not change with it.
void QVX_G_LayoutStructure::ztvkStringsByLanguageId(int language) {
    for (std::size_t index = 0; index < std::size(label_codes); ++index) {
        QString text;
        qvx_lib_qconvtext(language * 10 + 1, label_codes[index], &text);
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':'))) {
            text.chop(1);
            text = text.trimmed();
        }
        if (index >= labels_without_colon) {
            text += QLatin1Char(':');
        }
        d_->labels[QString::fromLatin1(label_codes[index])] = text;
    }
}

// A null layout changes nothing. The language, the labels, the highest page number and the
// formatted date are not taken from the layout and stay as they were.
void QVX_G_LayoutStructure::setPageLayout(QVX_QT_PageLayout* layout) {
    if (!layout) {
        return;
    }
    Data& d = *d_;
    d.type = type_of_frame(layout->getFrameFlag());
    d.paper_width = static_cast<float>(layout->getPaperWidth());
    d.paper_height = static_cast<float>(layout->getPaperHeight());
    d.left_margin = static_cast<float>(layout->getLeftMargin());
    d.right_margin = static_cast<float>(layout->getRightMargin());
    d.top_margin = static_cast<float>(layout->getTopMargin());
    d.bottom_margin = static_cast<float>(layout->getBottomMargin());
    d.left_inner = static_cast<float>(layout->getLeftInnerMargin());
    d.right_inner = static_cast<float>(layout->getRightInnerMargin());
    d.top_inner = static_cast<float>(layout->getTopInnerMargin());
    d.bottom_inner = static_cast<float>(layout->getBottomInnerMargin());
    d.use_inner_margins = layout->getUseInnerMargins();
    // A footer that is switched off is stored as an empty text, so its wording is not kept, and
    // getPageLayout() writes an empty footer.
    d.footer = layout->showFussZeile() ? layout->getFussZeile() : QString();
    d.show_file_name = layout->showFileName() ? 1 : 0;
    d.logo_file = layout->getLogoFile();
    // There are three cases: a logo that is switched off is removed; one with a file name is
    // loaded and replaces the logo in use, even if loading fails, which leaves none; one that is
    // shown but has no file name keeps the logo in use, such as a lent pixmap.
    if (!layout->showLogo()) {
        d.logo.clear();
    } else if (!d.logo_file.isEmpty()) {
        // Only a plain file of a logo's size: a pipe under the name would hold the drawing, and a file of a few
        // kilobytes may claim gigabytes of pixels.
        d.logo.own(std::make_unique<QPixmap>(
            QPixmap::fromImage(qvx_qt_readPictureFile(d.logo_file, qvx_qt_largestIconPixels))));
    }
    d.date_flag = layout->getDateFlag();
    d.date_text = layout->getDateText();
    d.page_flag = layout->getPageFlag();
    d.page_format = layout->getPageFormat();
    d.page_text = layout->getPageText();
    d.asb_number = layout->getAsbNr();
    d.archive_number = layout->getArchivNr();
    constexpr int grey_head_bit = 64;
    d.grey_head = layout->getStyleFlag() & grey_head_bit;
    additionalHeaderTexts(held_head_lines(*layout));
}

// Writes the settings into a layout that the caller owns; null is ignored. The style flag, the
// output language and the file name switch are not written, so the layout keeps its own.
void QVX_G_LayoutStructure::getPageLayout(QVX_QT_PageLayout* layout) {
    if (!layout) {
        return;
    }
    const Data& d = *d_;
    layout->setFrameFlag(frame_of_type(d.type));
    layout->setPaperSize(d.paper_width, d.paper_height);
    // The margins the layout already has are the fallback for values that no int holds, so they
    // are read before the call replaces them.
    layout->setMargins(whole_millimetres(d.left_margin, layout->getLeftMargin()),
                       whole_millimetres(d.right_margin, layout->getRightMargin()),
                       whole_millimetres(d.top_margin, layout->getTopMargin()),
                       whole_millimetres(d.bottom_margin, layout->getBottomMargin()));
    layout->setInnerMargins(d.left_inner, d.right_inner, d.top_inner, d.bottom_inner);
    layout->setUseInnerMargins(d.use_inner_margins);
    layout->setFussZeile(shown(d.footer));
    // Without a logo in use, the logo file and size of the layout are left as they are.
    if (const QPixmap* logo = d.logo.in_use()) {
        layout->setLogoFile(shown(d.logo_file));
        layout->setLogoSize(logo->width(), logo->height());
    }
    layout->setDateFlag(d.date_flag);
    layout->setDateText(d.date_text);
    layout->setPageFlag(d.page_flag);
    layout->setPageFormat(d.page_format);
    layout->setPageText(d.page_text);
    layout->setAsbNr(d.asb_number);
    layout->setArchivNr(d.archive_number);
    layout->setAdditionalHeaders(0);
    const bool ztv = d.type == Ztvk || d.type == ZtvIng;
    std::vector<QString> lines(d.all_header_texts);
    // The first six texts are written back with their empty places, so that the first of the
    // further texts comes to index 6 again.
    if (ztv) {
        lines.assign(std::begin(d.header_text), std::end(d.header_text));
        lines.insert(lines.end(), d.further_header_texts.begin(), d.further_header_texts.end());
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (!lines[index].isEmpty()) {
            layout->setKopfZeile(static_cast<int>(index), lines[index]);
        }
    }
}

QVX_G_LayoutStructure::HeadPoints QVX_G_LayoutStructure::head_points() {
    HeadPoints points{};
    const Data& d = *d_;
    // The page layout takes the margins as whole millimetres in an int and reckons the rest in floats.
    const float lengths[] = {d.paper_width, d.paper_height, d.left_inner, d.right_inner, d.top_inner, d.bottom_inner};
    const float margins[] = {d.left_margin, d.right_margin, d.top_margin, d.bottom_margin};
    // The outer margins have to fit an int and not just be finite: for one that does not,
    // getPageLayout() would fall back on the margin of the temporary layout, and the points would
    // belong to another page. Callers get empty picture rectangles for such a page and can tell it
    // by `measurable`.
    points.measurable = std::all_of(std::begin(lengths), std::end(lengths), [](float x) { return std::isfinite(x); }) &&
                        std::all_of(std::begin(margins), std::end(margins), in_whole_millimetres);
    if (!points.measurable) {
        return points;
    }
    // A temporary layout does the calculation, so the frame follows the same truncated margins
    // that getPageLayout() hands to any other layout, and no layout of a caller is changed.
    QVX_QT_PageLayout layout;
    getPageLayout(&layout);
    switch (d_->type) {
        case HeadBox:
        case NoLines:
        case FullFrame:
            layout.calcStandardPict(points.a, points.b, points.c, points.d, points.areas, 1);
            break;
        case Ztvk:
            layout.calcZtvkPict(points.a, points.b, points.c, points.d, points.areas, 3);
            break;
        case ZtvIng:
            layout.calcZtvINGPict(points.a, points.b, points.c, points.d, points.areas, 3);
            break;
    }
    return points;
}

void QVX_G_LayoutStructure::queryAvailableAreas(QRectF& area0, QRectF& area1, QRectF& area2) {
    const HeadPoints points = head_points();
    area0 = points.areas[0], area1 = points.areas[1], area2 = points.areas[2];
}

// `index` may be null. A negative result of the search means that no area was chosen; it is still
// written to `index`, and the rectangle returned is empty.
QRectF QVX_G_LayoutStructure::queryUsableArea(int* index) {
    QRectF areas[3];
    queryAvailableAreas(areas[0], areas[1], areas[2]);
    const int largest = qvx_qt_queryUsableArea(areas, 3);
    if (index) {
        *index = largest;
    }
    return largest >= 0 ? areas[largest] : QRectF();
}

// Works on its own copy of the text and takes out just these six markers, in upper or lower case:
// "<B>Head</b>" becomes "Head", while "<br>" or a tag with attributes stays.
QString QVX_G_LayoutStructure::stripRichTextMarkers(QString text) {
    for (const char* marker : {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"}) {
        text.remove(QLatin1String(marker), Qt::CaseInsensitive);
    }
    return text;
}
