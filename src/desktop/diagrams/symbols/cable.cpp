// The cross-section of a steel cable: a circle for every strand and for every wire inside a strand.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "qvx/g/base_draw.h"
#include "qvx/g/symbols.h"
#include "symbols/cable_layout.h"

namespace qvx::g::symbols {
namespace {

/// Words of the cable property record that the drawing reads.
constexpr std::size_t type_code_word = 2;
constexpr std::size_t diameter_word = 3;
constexpr std::size_t strand_count_word = 7;

constexpr int strand_layout_base = 1000;
constexpr int single_wire = 1;
constexpr int full_strand_kind = 6;
/// A cable of more circles than this comes only from a damaged strand count or layout code (a rope of a
/// hundred strands of 547 wires has some 55 000): drawing them would hold the program for hours, so such a
/// cable is not drawn.
constexpr double most_circles = 1e6;

template <class Value>
Value word_of(const void* record, std::size_t word) {
    Value value;
    std::memcpy(&value, static_cast<const char*>(record) + word * 4, sizeof value);
    return value;
}

/// Takes the layout, diameter, kind and strand code from the cable property record; false when its strand
/// count is no number of int range or below zero, which only a damaged record holds: added to the base it
/// would make another layout code, -1 a rope of 14 layers of strands.
bool take_from_record(tagDrawCable& cable) {
    const int type_code = word_of<int>(cable.cableRecord, type_code_word);
    const float strands = word_of<float>(cable.cableRecord, strand_count_word);
    if (!(strands > -1 && strands < static_cast<float>(std::numeric_limits<int>::max() - strand_layout_base))) {
        return false;
    }
    cable.kind = type_code % 16;
    cable.diameter = word_of<float>(cable.cableRecord, diameter_word) * cable.scale;
    int type = type_code / 256;
    ONDTYP_QKSC(type, cable.kind, cable.layoutCode);
    cable.strandCode = cable.layoutCode % 1024;
    cable.layoutCode = strand_layout_base + static_cast<int>(strands);
    return true;
}

/// The layout code of the elements of `layer` of the whole cable: a single wire for the centre of a rope,
/// unless its kind draws the centre as a strand too, else the strand code.
int element_code(const CableLayout& whole, const CableLayer& layer, const tagDrawCable& cable) {
    const bool single = layer.count == 1 && whole[1].count >= 1 && cable.kind != full_strand_kind;
    return single ? single_wire : cable.strandCode;
}

/// The circles the cable is drawn with: sheaths, strand outlines and wires.
double circle_count(const CableLayout& whole, const tagDrawCable& cable) {
    double circles = 0;
    for (const CableLayer& layer : whole) {
        if (layer.count == -1) {
            circles += 1;
        } else if (layer.count >= 1) {
            double wires = 0;
            for (const CableLayer& strand_layer : ONDTYP_QKSD(element_code(whole, layer, cable), 1)) {
                wires += std::max(strand_layer.count, 0);
            }
            circles += layer.count * (1 + wires);
        }
    }
    return circles;
}

/// The angle of element `index` of `count`, from the layer's phase.
float element_angle(int index, int count, float phase) {
    return static_cast<float>(index * 2.0 * std::numbers::pi / count) + phase;
}

void draw_strand(CQvxBaseDraw& drawer, const QVX_Point3d& centre, const CableLayer& strand, int code) {
    drawer.DrawCircleAsPolyline(centre, {0, 0, strand.wireRadius});
    for (const CableLayer& wires : ONDTYP_QKSD(code, 2 * strand.wireRadius)) {
        for (int m = 0; m < wires.count; ++m) {
            const float angle = element_angle(m, wires.count, wires.phase);
            drawer.Circle(
                {centre.x + std::cos(angle) * wires.pitchRadius, centre.y + std::sin(angle) * wires.pitchRadius, 0},
                {0, 0, wires.wireRadius});
        }
    }
}

}  // namespace
}  // namespace qvx::g::symbols

int qvx_DrawCable(tagDrawCable* cable, CQvxBaseDraw* drawer) {
    using namespace qvx::g::symbols;
    if (cable->cableRecord && !take_from_record(*cable)) {
        return 1;
    }
    // A diameter that is no positive finite number has no cable to draw.
    if (!(cable->diameter > 0) || !std::isfinite(cable->diameter)) {
        return 1;
    }
    const CableLayout whole = ONDTYP_QKSD(cable->layoutCode, cable->diameter);
    if (circle_count(whole, *cable) > most_circles) {
        return 1;
    }
    for (const CableLayer& layer : whole) {
        if (layer.count == -1) {
            drawer->DrawCircleAsPolyline({}, {0, 0, layer.wireRadius / 2 + layer.pitchRadius});
        }
        if (layer.count < 1) {
            continue;
        }
        const int code = element_code(whole, layer, *cable);
        cable->layoutCode = code;
        cable->diameter = 2 * layer.wireRadius;
        for (int i = 0; i < layer.count; ++i) {
            const float angle = element_angle(i, layer.count, layer.phase);
            draw_strand(*drawer, {std::cos(angle) * layer.pitchRadius, std::sin(angle) * layer.pitchRadius, 0}, layer,
                        code);
        }
    }
    return 0;
}
