// The painter device: stored drawing items.

#include <QRect>
#include <cmath>

#include "gks/item_interpreter.h"
#include "gks/painter_state.h"
#include "qvx/g/gks_painter.h"
#include "qvx/qt/painter.h"

using namespace qvx::g::gks;

namespace {

/// The items' reading on the painter device: the attribute items of the table write the state directly,
/// colours and widths go through the device's setters.
class PainterItems final : public ItemTarget {
  public:
    PainterItems(QVX_G_GksPainter& device, QVX_G_GksPainter::State& state) : device_(device), state_(state) {}

    bool polyline(std::span<const VDI_Koord> points) override {
        return device_.Polyline(const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size()));
    }
    bool polymarker(std::span<const VDI_Koord> points) override {
        return device_.Polymarker(const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size()));
    }
    bool text(const VDI_Koord& position, const QString& text) override { return device_.Text(position, text); }
    bool fill_area(std::span<const VDI_Koord> points) override {
        return device_.Fillarea(const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size()));
    }
    bool gdp(int identifier, std::span<const VDI_Koord> points) override {
        return device_.GDP(identifier, const_cast<VDI_Koord*>(points.data()), static_cast<int>(points.size()));
    }

    void line_type(int value) override { state_.line_type = normalised_line_type(value); }
    void line_width(float factor) override { device_.SetPolylineWidth(factor); }
    void line_colour(std::int32_t word) override { device_.SetPolylineColor(word); }
    void marker_type(int value) override { state_.marker_type = normalised_marker_type(value); }
    void marker_scale(float scale) override { state_.marker_scale = scale; }
    void marker_colour(std::int32_t word) override { device_.SetPolymarkerColor(word); }
    void char_expansion(float value) override { state_.char_expansion = value; }
    void char_spacing(float value) override { state_.char_spacing = value; }
    void text_colour(std::int32_t word) override { device_.SetTextColor(word); }
    void char_vectors(const VDI_Koord& height, const VDI_Koord& width) override {
        state_.char_height = std::hypot(height.x, height.y);
        device_.SetCharacterUp(height.x, height.y, width.x, width.y);
    }
    void text_path(int) override {}
    void text_alignment(int horizontal, int vertical) override {
        state_.align_horizontal = horizontal;
        state_.align_vertical = vertical;
    }
    void fill_style(int style) override { state_.fill_style = style; }
    void fill_style_index(int index) override { state_.fill_index = index; }
    void fill_colour(std::int32_t word) override { device_.SetFillareaColor(word); }
    bool line_width_mm(float millimetres) override {
        device_.SetPolylineWidth_mm(millimetres);
        return true;
    }
    void colour_representation(std::span<const std::int32_t> values) override {
        constexpr std::size_t with_alpha = 5;
        const auto component = [](std::int32_t thousandths) { return static_cast<float>(thousandths) / 1000; };
        const float alpha = values.size() >= with_alpha ? component(values[4]) : 1.0f;
        device_.SetColor(values[0], component(values[1]), component(values[2]), component(values[3]), alpha);
    }
    bool window(const VDI_Koord& min, const VDI_Koord& max) override {
        return device_.SetWindow(min.x, max.x, min.y, max.y);
    }
    void viewport(const std::array<std::int32_t, 4>& mm) override {
        const auto pixels = [](std::int32_t millimetres, float mm_per_pixel) {
            return static_cast<int>(static_cast<float>(millimetres) / mm_per_pixel);
        };
        device_.SetViewport(QPoint(pixels(mm[0], state_.mm_per_pixel_x), pixels(mm[2], state_.mm_per_pixel_y)),
                            QPoint(pixels(mm[1], state_.mm_per_pixel_x), pixels(mm[3], state_.mm_per_pixel_y)));
    }
    bool picture_size(const std::array<std::int32_t, 4>& mm) override {
        state_.picture_size = QSizeF(mm[1] - mm[0], mm[3] - mm[2]);
        return true;
    }

  private:
    QVX_G_GksPainter& device_;
    QVX_G_GksPainter::State& state_;
};

}  // namespace

bool QVX_G_GksPainter::InterpreteItem(int* head, int* values, VDI_Koord* points) {
    PainterItems items(*this, *state_);
    return interpret_item(items, head, values, points);
}
