// The symbols of connecting elements at the ends of a bar picture: strokes across or along the bar's axis and
// the letter of the end beyond it.

#include <cmath>

#include "bending/bending_list.h"
#include "bending/shape_picture.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "export/dxf_context.h"
#include "reader/record_fields.h"

namespace {

// BuildConnectionSymbol fills a record of nine points, 0 to 7 as the start and end of four strokes
// and 8 as the letter's place, and DrawConnectionSymbol plots them in that pairing. Offsets are
// measured from the bar's end, along the axis into the bar and across it. Building comes first,
// since drawing takes the coordinates as they stand and does not test the type.
constexpr int outlineLayer = 16;
constexpr int degenerateAxisMessage = 108;
/// Where the letter stands beyond the bar's end, and how far the strokes reach, in list units at scale 1.
constexpr float letterDistance = 0.25f;
constexpr float threadReach = 0.1f, threadGap = 0.01f;
constexpr float collarLength = 0.25f;
constexpr float collarOffsets[] = {0.02f, -0.02f, 0.04f, -0.04f};
constexpr float anchorReach = 0.15f;
constexpr float anchorSteps[] = {0, 0.01f, 0.02f, 0.03f};

struct Vector {
    float x = 0, y = 0;
};

}  // namespace

void CKoltDoc::BuildConnectionSymbol(ConnectionSymbol& record, int end, int neighbour, const QString& text) {
    // Set ahead of the checks, so a record that gets no strokes still has its letter; its
    // coordinates then stay as they were.
    record.letter = kolt::firstCharacter(text);
    const auto& points = m_Geometry.table.points;
    // The larger index alone would let end -1 with neighbour 5 pass, so negatives are ruled out
    // separately.
    if (record.type == 0 || end < 0 || neighbour < 0 || std::size_t(std::max(end, neighbour)) >= points.size())
        return;
    const float scale = m_Geometry.fit.scale;
    const float ex = points[std::size_t(end)].x + points[std::size_t(end)].offsetX;
    const float ey = points[std::size_t(end)].y + points[std::size_t(end)].offsetY;
    float nx = points[std::size_t(neighbour)].x + points[std::size_t(neighbour)].offsetX;
    float ny = points[std::size_t(neighbour)].y + points[std::size_t(neighbour)].offsetY;
    // Coinciding points would leave a length of 0 to divide by, so the neighbour is taken 1 higher
    // and the axis runs along y.
    if (std::abs(nx - ex) <= 0.001f && std::abs(ny - ey) <= 0.001f) {
        ny += 1;
        if (QVX_KoltGlobals* globals = QVX_KoltGlobals::instance(); globals && !globals->message108Shown) {
            globals->message108Shown = true;
            kolt::fields::showMessage(degenerateAxisMessage);
        }
    }
    const float length = std::hypot(nx - ex, ny - ey);
    const Vector u{(nx - ex) / length, (ny - ey) / length};  // into the bar
    const Vector w{-u.y, u.x};                               // across it
    // Offsets shrink as the fit's scale grows, to offset the later multiplication by a scale: at
    // scale 2 the letter's 0.25 is stored as 0.125.
    const auto put = [&](int k, float along, float across) {
        record.x[std::size_t(k)] = ex + (along * u.x + across * w.x) / scale;
        record.y[std::size_t(k)] = ey + (along * u.y + across * w.y) / scale;
    };
    switch (record.type) {
    case 1:
        // Two pairs of strokes at 45 and -45 degrees, each pair on both sides of the end.
        for (int pair = 0; pair < 2; ++pair) {
            const float lean = pair == 0 ? 1.0f : -1.0f;
            for (int stroke = 0; stroke < 2; ++stroke) {
                const float at = stroke == 0 ? -threadGap : threadGap;
                // Gives 0, 2, 4 and 6. The first stroke runs from -0.11 along, -0.1 across to 0.09
                // along, 0.1 across.
                const int k = 4 * pair + 2 * stroke;
                put(k, at - lean * threadReach, -threadReach);
                put(k + 1, at + lean * threadReach, threadReach);
            }
        }
        break;
    case 2:
        for (int stroke = 0; stroke < 4; ++stroke) {
            put(2 * stroke, 0, collarOffsets[stroke]);
            put(2 * stroke + 1, collarLength, collarOffsets[stroke]);
        }
        break;
    // Any type but 0, 1 and 2 gets these strokes across the bar.
    default:
        for (int stroke = 0; stroke < 4; ++stroke) {
            put(2 * stroke, anchorSteps[stroke], -anchorReach);
            put(2 * stroke + 1, anchorSteps[stroke], anchorReach);
        }
        break;
    }
    // Negative along lies beyond the end, away from the neighbour.
    put(8, -letterDistance, 0);
}

namespace kolt {

void ShapePicture::DrawConnectionSymbol(const ConnectionSymbol& symbol) {
    koltDxf().g_DxfLayer = outlineLayer;
    doc_.SetLineWidth(true);
    const float toDisplay = 100.0f * scale_;
    for (std::size_t k = 0; k < 8; k += 2) {
        plot(PictureEntry::move, symbol.x[k] * toDisplay, symbol.y[k] * toDisplay);
        plot(PictureEntry::draw, symbol.x[k + 1] * toDisplay, symbol.y[k + 1] * toDisplay);
    }
    drawAt(symbol.x[8] * toDisplay, symbol.y[8] * toDisplay, symbol.letter, 2, 4);
}

}  // namespace kolt
