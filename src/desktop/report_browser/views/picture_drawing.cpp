// Drawing one picture of the report: an image scaled into its rectangle, or the stored drawing items handed to
// a GKS painter, with the texts that stand for the date and page replaced.

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "pgrview/base_view.h"
#include "pgrview/pgr_init.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_node.h"
#include "qvx/g/gks_painter.h"
#include "qvx/q/gks_items.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/print_dialog.h"
#include "qvx/qt/printer.h"

namespace {

// Drawing item kinds.
constexpr int kindEscape = 6;
constexpr int kindText = 13;
constexpr int kindViewport = 72;       ///< opens a picture with its workstation viewport
constexpr int kindViewportFill = 73;   ///< the same, its extent filling the device's viewport

// The scale (per mille) of a picture drawn at its natural size.
constexpr int fullScale = 1000;
// Picture alignment bit: no outline around an image.
constexpr int noImageOutline = 0x10;
// A text item holds at most this many characters.
constexpr int maxTextLength = 256;

bool printDialogActive() { return qobject_cast<QVX_QT_PrintDialog*>(QApplication::activeWindow()) != nullptr; }

bool quarterTurn(int rotation) { return rotation == 90 || rotation == 270; }

int drawImage(QVX_QT_Painter& painter, const QRectF& target, const RpqNode& picture) {
    if (!picture.image || picture.image->isNull()) return 0;
    const QImage image = *picture.image;
    painter.drawImage(target, image);
    if (!(picture.pictureAlign & noImageOutline)) painter.drawRect(target);
    return fullScale;
}

// The item's own text, at most its first 256 characters, read by code points as the devices draw it.
QString textOfItem(const RpqPrimitive& item) {
    const std::size_t count = std::min(item.integers.size(), static_cast<std::size_t>(maxTextLength));
    const std::u32string text = qvx::q::gks::text_of(std::span(item.integers.data(), count));
    return QString::fromUcs4(text.data(), static_cast<int>(text.size()));
}

// A text item holds one code point an integer, as the devices read it; the cut keeps a character beyond the 16-bit
// plane whole.
void setText(RpqPrimitive& item, const QString& text) {
    const int cut = text.size() > maxTextLength && text.at(maxTextLength).isLowSurrogate() ? maxTextLength - 1
                                                                                          : maxTextLength;
    item.integers.clear();
    for (const uint code : text.left(cut).toUcs4()) item.integers.push_back(static_cast<int>(code));
}

bool interpret(QVX_G_GksPainter& gks, const RpqPrimitive& item) {
    std::vector<int> integers = item.integers;
    std::vector<VDI_Koord> points(item.points.size() / 3);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].x = item.points[3 * i];
        points[i].y = item.points[3 * i + 1];
    }
    int head[6] = {item.kind, static_cast<int>(points.size()), 0, static_cast<int>(integers.size()), 0, item.value};
    return gks.InterpreteItem(head, integers.data(), points.data());
}

}  // namespace

QString placeholderText(int placeholder, const QString& text, const QString& date, const QString& page) {
    namespace P = PicturePlaceholder;
    switch (placeholder) {
    case P::empty: return QString();
    case P::date: return date;
    case P::labelAndDate: return text.left(text.lastIndexOf(QLatin1Char(' ')) + 1) + date;
    case P::textAndDate: return text + QStringLiteral("  ") + date;
    case P::page:
    case P::pageToo: return page;
    default: return text;
    }
}

int BaseView::drawPicture(QVX_QT_Painter& painter, QRectF target, RpqNode* picture, int page, bool keepTarget) {
    if (!picture) return 0;
    if (picture->is(RpqFlag::image)) return drawImage(painter, target, *picture);
    // A picture without extent would stretch nothing over the whole viewport.
    if (pictureWidthMM(*picture) <= 0 || pictureHeightMM(*picture) <= 0) return fullScale;

    QVX_G_GksPainter gks(&painter, 1);
    QVX_QT_Printer* printer = pgrInit.printer();
    if (printer && printer->printBlackWhite() && (painter.isPrinting() || printDialogActive())) gks.setBlackWhite(true);

    auto* layout = dynamic_cast<PrintLayout*>(print_);
    int result = fullScale;
    int pending = 0;
    for (RpqPrimitive item : picture->primitives) {
        if (item.kind == kindViewport) {
            const int rotation = drawnRotation(*picture, keepTarget);
            if (!keepTarget) result = naturalScale(target, *picture, rotation);
            gks.SetViewport(target.toRect());
            gks.SetDrehung(rotation);
            item.kind = kindViewportFill;
        } else if (item.kind == kindEscape) {
            const bool placeholder = item.value >= PicturePlaceholder::first && item.value <= PicturePlaceholder::last;
            pending = placeholder ? item.value : 0;
        } else if (item.kind == kindText && pending != 0) {
            const QString date = layout ? formattedDate(*layout) : QString();
            const QString pageText = layout ? formattedPage(*layout, page) : QString();
            setText(item, placeholderText(pending, textOfItem(item), date, pageText));
            pending = 0;
        }
        interpret(gks, item);
    }
    return result;
}

int BaseView::drawnRotation(const RpqNode& picture, bool keepTarget) const {
    if (!textMode_) return picture.graphicRotation;
    return picture.is(RpqFlag::turnedToFit) && !keepTarget ? 90 : picture.textRotation;
}

int BaseView::drawnScale(const QRectF& target, const RpqNode& picture) const {
    if (picture.is(RpqFlag::image) || pictureWidthMM(picture) <= 0 || pictureHeightMM(picture) <= 0) return fullScale;
    const bool opened = std::ranges::any_of(picture.primitives, [](const RpqPrimitive& item) {
        return item.kind == kindViewport;
    });
    return opened ? naturalScale(target, picture, drawnRotation(picture, false)) : fullScale;
}

int BaseView::naturalScale(const QRectF& target, const RpqNode& picture, int rotation) const {
    const double width = !print_ || picture.is(RpqFlag::noFrame) ? target.width() : print_->layoutWidth();
    const double height = target.height();
    const double widthMM = pictureWidthMM(picture);
    const double heightMM = pictureHeightMM(picture);
    const auto toX = [&](double mm) { return print_ ? print_->mmToX(mm) : mm; };
    const auto toY = [&](double mm) { return print_ ? print_->mmToY(mm) : mm; };
    const double across = quarterTurn(rotation) ? toY(heightMM) : toX(widthMM);
    const double down = quarterTurn(rotation) ? toX(widthMM) : toY(heightMM);
    int result = fullScale;
    if (across > width) result = static_cast<int>(std::lround(width * fullScale / across));
    if (down > height) result = std::min(result, static_cast<int>(std::lround(height * fullScale / down)));
    return result;
}
