// The logo, the report frame, the unprintable margin and the address line of the printed pages.

#include <qvx/qt/painter.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/picture_file.h>
#include <qvx/qt/printer.h>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <cmath>

#include "print_state.h"

using namespace qvx_t_print;

namespace {

// Draws what surrounds the contents of a printed page: the logo, the head with its name, page
// number and date, the foot lines, the outline of the printable area and a sideways address line.
// drawRpqFrame() calls drawLogo() and uses the size it returns to place the dividing line and the
// texts beside it. The methods share the painter, scales, font and line height in `d` and draw
// nothing without a painter. The logo is kept in `d` as well and is read again only when
// `logo_current` is false.
constexpr int builtin_logo = 0;
constexpr int builtin_logo_size = 256;
constexpr int centred_bottom = 68;  // Qt::AlignHCenter | Qt::AlignBottom

// The frame's font: "Arial" one pixel smaller than the fixed font, or at its point size.
QFont frame_font(const QFont& fixed) {
    QFont font(QStringLiteral("Arial"));
    // A font set in points has a pixel size of -1, so this test finds the unit to use. One pixel
    // stays one, as a size of 0 is not valid.
    if (fixed.pixelSize() > 0)
        font.setPixelSize(fixed.pixelSize() > 1 ? fixed.pixelSize() - 1 : fixed.pixelSize());
    else
        font.setPointSizeF(fixed.pointSizeF());
    return font;
}

// The picture in the file at `path`; null where it is no plain file by now, as another program may have put a pipe
// under the name since the layout took it, which would hold the print until something wrote into it, or where it
// claims more pixels than any logo has, which could take the machine's memory.
QImage read_logo(const QString& path) {
    QVX_QT_PictureRefusal refusal = QVX_QT_PictureRefusal::none;
    QImage logo = qvx_qt_readPictureFile(path, qvx_qt_largestIconPixels, &refusal);
    if (refusal == QVX_QT_PictureRefusal::tooLarge)
        qWarning("The logo \"%s\" claims more pixels than any logo has; the built-in logo is printed instead.",
                 qPrintable(path));
    return logo;
}

// The maker's address line of the build; empty when it names none.
QString address_line() {
    return QCoreApplication::translate("QVX_T_Print", QVX_MAKER_ADDRESS_LINE);
}

}  // namespace

// Returns the room kept for the logo, not the size of the picture; the size is invalid when none
// is drawn.
QSizeF QVX_T_Print::drawLogo() {
    if (!d->logo_current) {
        // Read once for each layout: a missing file is not looked for again until another layout comes.
        d->logo = QImage();
        const QString file = d->layout ? d->layout->getLogoFile() : QString();
        if (d->layout && d->layout->showLogo() && !file.isEmpty() && QFileInfo::exists(file)) {
            d->logo = read_logo(file);
            // A named file that is there but gives no picture is replaced by the built-in logo; a
            // file that is missing gives no logo.
            if (d->logo.isNull())
                d->logo = qvx_qt_pixmap(builtin_logo, builtin_logo_size).toImage();
        }
        d->logo_current = true;
    }
    if (d->logo.isNull() || !d->painter)
        return QSizeF();
    QRectF image = scaledRect(d->logo);
    // The box is as high as the head band of drawRpqFrame(), less one. The picture is fitted first
    // to that height and then to three times it in width: with a box of 60, 800 x 120 becomes 400
    // x 60 and then 180 x 27.
    const double box = 2 * d->inner_y * d->scale_y + 2 * d->line_height - 1;
    if (image.height() > box)
        image.setSize(image.size().scaled(image.width(), box, Qt::KeepAspectRatio));
    if (image.width() > 3 * box)
        image.setSize(image.size().scaled(3 * box, image.height(), Qt::KeepAspectRatio));
    const double shift = (d->flags & FullFrameFlag) ? d->scale_x * d->inner_x : d->scale_x * d->character_width;
    double left = marginLeft() + 1 + shift;
    if (image.width() < box)
        left += (box - image.width()) / 2;
    const double top = marginTop() + 1 + (image.height() < box ? (box - image.height()) / 2 : 0);
    d->painter->drawImage(QRectF(left, top, image.width(), image.height()), d->logo);
    // The room is either one box wide or three, so a picture 150 wide with a box of 60 gets 180
    // and stands at the left of it.
    const double box_width = image.width() < box ? box : 3 * box;
    return QSizeF(2 * shift + box_width, box);
}

void QVX_T_Print::drawRpqFrame(int page) {
    if (!d->painter || !d->printer)
        return;
    QVX_QT_Painter& painter = *d->painter;
    painter.save();
    painter.setClipping(false);
    const QFont font = frame_font(d->font);
    painter.setFont(font);
    const double sx = d->scale_x;
    const double sy = d->scale_y;
    const double width = std::round(layoutWidth());
    const QPointF p0(marginLeft(), marginTop());
    const QPointF p1 = p0 + QPointF(width, 0);
    const double foot = footHeight();
    const QPointF p3(p0.x(), p0.y() + layoutHeight() - foot);
    const QPointF p4(p1.x(), p3.y());
    const QPointF head(p0.x(), p0.y() + 2 * d->inner_y * sy + 2 * d->line_height);
    const QPointF head_right(p1.x(), head.y());
    const bool full = d->flags & FullFrameFlag;

    const QSizeF logo = drawLogo();
    if (logo.width() > 0) {
        const double x = marginLeft() + 1 + logo.width();
        painter.drawLine(QPointF(x, p0.y()), QPointF(x, head.y()));
    }
    double left = p0.x() + d->inner_x * sx;
    double right = left;
    if (!full) {
        left += d->character_width * sx;
        right -= d->character_width * sx;
    }
    left += logo.width();
    double y = p0.y() + d->inner_y * sy - d->descent + d->line_height;
    if (!d->name_line.isEmpty())
        painter.drawText(QPointF(left, y), d->name_line, Qt::AlignLeft | Qt::AlignBottom);
    if (!d->module_line.isEmpty())
        painter.drawText(QPointF(left, y + d->line_height), d->module_line, Qt::AlignLeft | Qt::AlignBottom);

    QString page_text;
    QString date_text;
    if (d->layout) {
        // The value 1 shows the page text, 2 takes it as it is, and 4 puts the number in place of
        // the first "#" of the format, winning over 2. Page 3 with an offset of 5 gives 7.
        const int page_flag = d->layout->getPageFlag();
        if (page_flag & 2)
            page_text = d->layout->getPageText();
        if (page_flag & 4)
            page_text = d->layout->getPageFormat().replace(d->layout->getPageFormat().indexOf(QLatin1Char('#')), 1,
                                                           QString::number(page + d->layout->getPageOffset() - 1));
        const int date_flag = d->layout->getDateFlag();
        // Without 1 there is no date; of the sources, 2 comes before 4 and 4 before 8.
        if (date_flag & 1) {
            if (date_flag & 2)
                date_text = d->date_string;
            else if (date_flag & 4)
                date_text = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
            else if (date_flag & 8)
                date_text = d->layout->getDateText();
        }
        const QFontMetricsF metrics(font, painter.device());
        // Both texts start at the same place, so that the wider one ends at the right edge: with
        // texts 60 and 40 wide in a useable width of 500, both begin 440 further on.
        right += useableWidth() - std::max(metrics.horizontalAdvance(page_text), metrics.horizontalAdvance(date_text));
        if (page_flag & 1)
            painter.drawText(QPointF(right, y), page_text, Qt::AlignLeft | Qt::AlignBottom);
        if (!date_text.isEmpty())
            painter.drawText(QPointF(right, y + d->line_height), date_text, Qt::AlignLeft | Qt::AlignBottom);
    }

    if (!d->foot_lines.isEmpty() && !(d->flags & NoFootFlag)) {
        QFont foot_font = font;
        double size = foot_font.pixelSize() > 0 ? foot_font.pixelSize() : foot_font.pointSizeF();
        const auto set_size = [&](double value) {
            if (foot_font.pixelSize() > 0)
                foot_font.setPixelSize(static_cast<int>(value));
            else
                foot_font.setPointSizeF(value);
        };
        double widest = 0;
        // The lines share one font that only shrinks. `size` runs ahead of the font: a first line
        // too wide at 10 is tried at 9, 8 and so on down to 2, when `size` reaches 1 and the loop
        // stops.
        for (const QString& line : d->foot_lines) {
            if (size <= 1)
                break;
            if (QFontMetricsF(foot_font, d->printer).horizontalAdvance(line) > width)
                --size;
            while (size > 1 && QFontMetricsF(foot_font, d->printer).horizontalAdvance(line) > width) {
                set_size(size);
                --size;
            }
        }
        for (const QString& line : d->foot_lines)
            widest = std::max(widest, QFontMetricsF(foot_font, d->printer).horizontalAdvance(line));
        painter.setFont(foot_font);
        painter.save();
        const double centre = (p0.x() + p1.x()) / 2;
        double foot_y = p3.y() + d->inner_y * sy - d->descent + d->line_height + (full ? 0 : d->line_height / 2);
        double scale = 1;
        if (size <= 1 && widest > 0) {
            // What the font could not do is left to a horizontal scale: a width of 400 and a
            // widest line of 500 give 0.8. The painter scales positions too, so `centre` is
            // divided by it below to stay in place.
            scale = width / widest;
            painter.scale(scale, 1);
        }
        for (const QString& line : d->foot_lines) {
            painter.drawText(QPointF(centre / scale, foot_y), line, Qt::Alignment(centred_bottom));
            foot_y += d->line_height;
        }
        painter.restore();
    }

    // The inner restore() does not undo the foot font, which was set before its save(), so the
    // head lines need the fixed font set here.
    painter.setFont(d->font);
    double head_y = head.y() + d->inner_y * sy - d->descent + d->line_height;
    for (const QString& line : d->head_lines) {
        painter.drawText(QPointF(p0.x() + d->inner_x * sx, head_y), line, Qt::AlignLeft | Qt::AlignBottom);
        head_y += d->line_height;
    }

    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(p0, p1);
    // Without the full frame only the head band gets its sides; the line below it is drawn either
    // way.
    if (full) {
        painter.drawLine(p1, p4);
        painter.drawLine(p4, p3);
        painter.drawLine(p3, p0);
    } else {
        painter.drawLine(p0, head);
        painter.drawLine(p1, head_right);
    }
    painter.drawLine(head, head_right);
    painter.restore();
}

void QVX_T_Print::drawNotPrintableMargin() {
    if (!d->painter || !d->printer)
        return;
    const bool full = d->printer->fullPage();
    // In full-page mode Qt gives the whole paper as the page, so the mode is turned off to measure
    // the printable area and set back before drawing.
    d->printer->setFullPage(false);
    const QRectF page = d->printer->pageRect(QPrinter::DevicePixel);
    const QRectF paper = d->printer->paperRect(QPrinter::DevicePixel);
    d->printer->setFullPage(full);
    const QRectF printable(QPointF((page.left() - paper.left()) * d->scale_x, (page.top() - paper.top()) * d->scale_y),
                           QSizeF(page.width() * d->scale_x, page.height() * d->scale_y));
    d->painter->save();
    d->painter->setClipping(false);
    d->painter->setPen(QPen(Qt::lightGray, 0, Qt::DashLine));
    d->painter->setBrush(Qt::NoBrush);
    d->painter->drawRect(printable);
    d->painter->restore();
}

void QVX_T_Print::drawWWWQuorvex() {
    const QString text = address_line();
    if (!(d->flags & AddressLineFlag) || text.isEmpty() || !d->painter)
        return;
    QFont font(QStringLiteral("Arial"));
    QVX_T_PageLayout::setScaledSize(font, d->font, 0.7);
    const QFontMetricsF metrics(font, d->painter->device());
    d->painter->save();
    d->painter->setFont(font);
    d->painter->setPen(Qt::black);
    // The origin moves to the start of the text before the turn, so the text runs upwards, centred
    // on the useable height: a top of 100, a height of 800 and a text 300 wide put its start at
    // 650 and its end at 350.
    d->painter->translate(useableLeft() - metrics.height() - metrics.ascent(),
                          useableTop() + useableHeight() / 2 + metrics.horizontalAdvance(text) / 2);
    d->painter->rotate(-90);
    d->painter->drawText(QPointF(0, 0), text);
    d->painter->restore();
}
