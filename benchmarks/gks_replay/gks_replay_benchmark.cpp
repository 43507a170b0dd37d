// A million stored drawing items, 4-point polylines with a change of colour or line type at every tenth,
// replayed by the painter device on a 2000 × 2000 image, beside a bare QPainter loop that draws the same
// polylines with the same pens.

#include <QGuiApplication>
#include <QImage>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/g/gks_painter.h"
#include "qvx/q/gks_items.h"
#include "qvx/qt/painter.h"

namespace {

// Builds a repeatable picture in memory, paints it by two routes and exits with 0 when both cover
// a similar number of pixels and the timing stays within its limit. One route hands the stored
// items and their heads to the device; the other reads the same items and issues the QPainter
// calls itself. The pixel counts come first, on cleared images, so that a device which paints far
// too little cannot pass as a fast one. The timed runs then share one further image.
constexpr int item_count = 1'000'000;
constexpr int image_size = 2000;

// `heads[i]` belongs to `items[i]`: replay walks both with one index, so a change to the order or
// number of items must be made to the heads too.
struct Picture {
    std::vector<qvx::q::gks::Item> items;
    std::vector<qvx::q::gks::ItemHead> heads;
};

/// Short polylines spread over the unit window; every tenth item sets colour 1 to 14 or line type 1 to 10.
Picture make_picture() {
    Picture picture;
    picture.items.reserve(item_count);
    // The fixed seed makes the picture repeatable. The state wraps as unsigned arithmetic does,
    // and its bits 8 to 23 become a float from 0 to 1, both ends included.
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int index = 0; index < item_count; ++index) {
        if (index % 10 == 0) {
            // Items 0 and 10 set colour 1 and line type 1, items 20 and 30 colour 2 and type 2.
            // Item 210 returns to type 1 (210 / 20 = 10) and item 280 to colour 1 (280 / 20 = 14).
            const bool colour = (index / 10) % 2 == 0;
            picture.items.push_back({colour ? 24 : 22, 0, {colour ? 1 + (index / 20) % 14 : 1 + (index / 20) % 10}, {}});
            continue;
        }
        // The factor 0.98 leaves room for the offsets below: x ends at 0.99 at most and y at
        // 0.995, inside the unit window.
        const float x = next() * 0.98f;
        const float y = next() * 0.98f;
        picture.items.push_back({11, 0, {}, {{x, y, 0}, {x + 0.01f, y, 0}, {x + 0.01f, y + 0.01f, 0}, {x, y + 0.015f, 0}}});
    }
    for (const auto& item : picture.items) {
        picture.heads.push_back(qvx::q::gks::head_of(item));
    }
    return picture;
}

void replay(Picture& picture, QImage& image) {
    QVX_QT_Painter painter(&image);
    QVX_G_GksPainter device(&painter, 1);
    device.SetViewport(QPoint(0, 0), QPoint(image_size, image_size));
    for (std::size_t at = 0; at < picture.items.size(); ++at) {
        auto& item = picture.items[at];
        if (!device.InterpreteItem(picture.heads[at].data(), item.values.data(), item.points.data())) {
            qvx::bench::fail("replaying drawing items: the device does not take item " + std::to_string(at));
        }
    }
    // Detached while the painter it was given still exists.
    device.Detach();
}

/// The device's colours and dashes, written out for the bare loop.
const QRgb colours[15] = {qRgb(255, 255, 255), qRgb(0, 0, 0),    qRgb(255, 0, 0),   qRgb(0, 206, 0),
                          qRgb(0, 0, 255),     qRgb(183, 160, 0), qRgb(255, 0, 255), qRgb(0, 255, 255),
                          qRgb(140, 70, 35),   qRgb(64, 64, 64),  qRgb(185, 0, 185), qRgb(190, 0, 0),
                          qRgb(0, 160, 0),     qRgb(0, 0, 160),   qRgb(0, 185, 185)};
// Indexed by line type. Dash and gap lengths count in pen widths, here 1, so {4, 4} is 4 pixels
// drawn and 4 left out.
const QVector<qreal> dashes[11] = {{}, {}, {4, 4}, {2, 6}, {4, 6, 2, 6}, {2, 2}, {1, 3}, {2, 3, 1, 3}, {6, 6}, {2, 8}, {6, 8, 2, 8}};

void bare_loop(const Picture& picture, QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    int colour = 1;
    int type = 1;
    // Builds the pen afresh from both current values, so a new colour keeps the line type and the
    // other way round.
    const auto set_pen = [&] {
        QPen pen(QColor::fromRgb(colours[colour]));
        pen.setWidthF(1);
        pen.setCosmetic(true);
        if (type > 1) {
            pen.setDashPattern(dashes[type]);
        }
        painter.setPen(pen);
    };
    set_pen();
    QPointF points[4];
    for (const auto& item : picture.items) {
        if (item.code == 24 || item.code == 22) {
            (item.code == 24 ? colour : type) = item.values[0];
            set_pen();
            continue;
        }
        for (int corner = 0; corner < 4; ++corner) {
            // Image rows run downwards, so y is flipped: (0.25, 0.25) lands on pixel position
            // (500, 1500).
            points[corner] = QPointF(item.points[static_cast<std::size_t>(corner)].x * image_size,
                                     (1 - item.points[static_cast<std::size_t>(corner)].y) * image_size);
        }
        painter.drawPolyline(points, 4);
    }
}

/// The pixels that `draw` paints on a picture cleared to transparent.
template <class Draw>
long long painted_pixels(Draw&& draw) {
    QImage image(image_size, image_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    draw(image);
    long long painted = 0;
    for (int y = 0; y < image_size; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Opaque black still has its alpha bits set, so it differs from the transparent 0 and
        // counts as painted.
        painted += std::count_if(line, line + image_size, [](QRgb pixel) { return pixel != 0; });
    }
    return painted;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Has to precede the application object, which picks its platform when constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    Picture picture = make_picture();
    // Both draw the same polylines; the device may lay their pixels out a little differently at the edges.
    const long long replayed = painted_pixels([&](QImage& image) { replay(picture, image); });
    const long long drawn = painted_pixels([&](QImage& image) { bare_loop(picture, image); });
    // Without `drawn > 0` two blank images would agree.
    const bool same = qvx::bench::report_check("replayed drawing items: pixels painted", std::to_string(replayed),
                                               "within a tenth of the bare loop's " + std::to_string(drawn),
                                               drawn > 0 && std::abs(replayed - drawn) <= drawn / 10);
    QImage image(image_size, image_size, QImage::Format_ARGB32_Premultiplied);
    const auto comparison = qvx::bench::compare(
        "replaying 10^6 drawing items vs a bare QPainter loop", [&] { replay(picture, image); },
        [&] { bare_loop(picture, image); }, 5, 0.0);
    // The report stands before `same` so that the timing is still printed when the pixel check
    // failed.
    return qvx::bench::report(comparison, {1.5}) && same ? 0 : 1;
}
