// The device-context device: stored drawing items. Where this device reads an item otherwise than the
// painter device, the difference is in ContextItems (see docs/graphics-library.md).

#include <QRect>
#include <cmath>

#include "gks/context_state.h"
#include "gks/item_interpreter.h"
#include "qvx/g/gks_dc.h"

using namespace qvx::g::gks;

namespace {

class ContextItems : public ItemTarget {
  public:
    ContextItems(CGksDC& device, CGksDC::State& state) : device_(device), state_(state) {}

    bool polyline(std::span<const VDI_Koord> points) override {
        return device_.Polyline(const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size())) != 0;
    }
    bool polymarker(std::span<const VDI_Koord> points) override {
        return device_.Polymarker(const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size())) != 0;
    }
    bool text(const VDI_Koord& position, const QString& text) override {
        return device_.Text(tagKoord2D{position.x, position.y}, text, nullptr) != 0;
    }
    bool fill_area(std::span<const VDI_Koord> points) override {
        return device_.Fillarea(const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size())) != 0;
    }
    bool gdp(int identifier, std::span<const VDI_Koord> points) override {
        return device_.GDP(identifier, const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size())) != 0;
    }

    void line_type(int value) override { state_.line_type = normalised_line_type(value); }
    void line_width(float factor) override { state_.line_width = factor; }
    void line_colour(std::int32_t word) override {
        state_.line_colour = context_colour_index(word);
        state_.exclusive_or = word & colour_flag::exclusive_or;
    }
    void marker_type(int value) override { state_.marker_type = normalised_marker_type(value); }
    void marker_scale(float scale) override { state_.marker_scale = scale; }
    void marker_colour(std::int32_t word) override {
        state_.marker_colour = context_colour_index(word);
        state_.marker_exclusive_or = word & colour_flag::exclusive_or;
    }
    void char_expansion(float value) override { state_.char_expansion = value; }
    void char_spacing(float value) override { state_.char_spacing = value; }
    void text_colour(std::int32_t word) override {
        state_.text_colour = context_colour_index(word);
        state_.text_flags = static_cast<std::uint32_t>(word) & ~0xFFu;
    }
    void char_vectors(const VDI_Koord& height, const VDI_Koord&) override {
        device_.SetCharacterHeight(std::hypot(height.x, height.y));
    }
    void text_path(int path) override { state_.text_path = path; }
    void text_alignment(int horizontal, int vertical) override {
        state_.align_horizontal = horizontal;
        state_.align_vertical = vertical;
    }
    void fill_style(int style) override { state_.fill_style = style; }
    void fill_style_index(int index) override { state_.fill_index = index; }
    void fill_colour(std::int32_t word) override { state_.fill_colour = context_colour_index(word); }
    bool line_width_mm(float) override { return false; }
    void colour_representation(std::span<const std::int32_t> values) override {
        const auto component = [](std::int32_t thousandths) { return static_cast<float>(thousandths) / 1000; };
        device_.SetColor(values[0], component(values[1]), component(values[2]), component(values[3]));
    }
    bool window(const VDI_Koord& min, const VDI_Koord& max) override {
        return device_.SetWindow(min.x, max.x, min.y, max.y);
    }
    void viewport(const std::array<std::int32_t, 4>& mm) override {
        const auto pixels = [](std::int32_t millimetres, float mm_per_pixel) {
            return static_cast<int>(static_cast<float>(millimetres) / mm_per_pixel);
        };
        const int x = pixels(mm[0], state_.mm_per_pixel_x);
        const int top = pixels(mm[3], state_.mm_per_pixel_y);
        const int bottom = state_.clip_box.isNull() ? 0 : state_.clip_box.bottom();
        device_.SetViewport(QPoint(x, bottom - top), QSize(pixels(mm[1], state_.mm_per_pixel_x) - x,
                                                           top - pixels(mm[2], state_.mm_per_pixel_y)));
    }
    bool picture_size(const std::array<std::int32_t, 4>&) override { return false; }

  protected:
    CGksDC& device_;
    CGksDC::State& state_;
};

/// The extended device turns texts by the character vectors and draws at most 1023 characters of an item.
class ExtendedContextItems final : public ContextItems {
  public:
    ExtendedContextItems(CGksDCX& device, CGksDC::State& state) : ContextItems(device, state), extended_(device) {}

    bool text(const VDI_Koord& position, const QString& text) override {
        QString cut = text;
        if (cut.size() > longest_text) {
            cut.truncate(QChar::isLowSurrogate(cut[longest_text].unicode()) ? longest_text - 1 : longest_text);
        }
        return ContextItems::text(position, cut);
    }
    void char_vectors(const VDI_Koord& height, const VDI_Koord& width) override {
        extended_.SetCharacterUp(height.x, height.y, width.x, width.y);
        ContextItems::char_vectors(height, width);
    }

  private:
    CGksDCX& extended_;
};

}  // namespace

int CGksDC::InterpreteItem(int* head, int* values, VDI_Koord* points) {
    ContextItems items(*this, *state_);
    return interpret_item(items, head, values, points) ? 1 : 0;
}

int CGksDCX::InterpreteItem(int* head, int* values, VDI_Koord* points) {
    ExtendedContextItems items(*this, *state_);
    return interpret_item(items, head, values, points) ? 1 : 0;
}
