#pragma once
// A back end that draws nothing: it records the groups it is given and measures every text as a box of a
// fixed size, anchored as the drawing back ends anchor texts.

#include <cmath>
#include <vector>

#include "qvx/gs/vg/renderer.h"

namespace qvx::gs::vg::testing {

class RecordingRenderer : public RendererBase {
  public:
    float text_width = 20;
    float text_height = 10;

    std::vector<Group> groups;
    int begins = 0;
    int ends = 0;
    int measured = 0;

    void begin(const Viewport&, const Xform&) override { ++begins; }
    void render(const Group& group) override {
        groups.push_back(group);
        for (const Path& path : group.paths) {
            const bool plain = path.polygon || path.line || path.circle || path.arc || path.segments || path.polyline ||
                               path.rect || path.text;
            if (!plain) {
                render_builtin_composites(*this, group, path);
            }
        }
    }
    OBB text_extents(const Text& text) override {
        ++measured;
        const float left = text.halign == 0 ? 0 : text.halign == 2 ? -text_width : -text_width / 2;
        const float top = -text_height / 2;
        const float c = std::cos(text.angle);
        const float s = std::sin(text.angle);
        return OBB{{text.position.x + c * left - s * top, text.position.y + s * left + c * top},
                   {c * text_width, s * text_width},
                   {-s * text_height, c * text_height}};
    }
    void end() override { ++ends; }
};

}  // namespace qvx::gs::vg::testing
