#pragma once
// The drawing layer: the current drawing attributes and the output primitives of the programs' pictures.
//
// Every setter and output becomes one drawing item (qvx/q/gks_items.h), handed to each attached sink in the
// order of attaching; with no sink attached (the default) a call only changes the attributes. The attributes
// answer their inquiries whether or not anything is attached. Workstations, windows and viewports, pictures
// and their files sit on this layer elsewhere; the layer only keeps the current window, which sizes markers.
//
// The layer is process-wide and, like the painting it feeds, used from one thread.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "qvx/q/drawing_types.h"
#include "qvx/q/gks_items.h"

namespace qvx::q::gks {

/// Horizontal: 0 normal, 1 left, 2 centre, 3 right. Vertical: 0 normal, 2 top, 3 half, 4 base line.
struct TextAlignment {
    int horizontal = 0;
    int vertical = 0;
};

/// A colour representation: red, green, blue and alpha from 0 to 1.
using Rgba = std::array<float, 4>;

/// The current attributes; a fresh process starts with these values.
struct Attributes {
    int line_colour = 1;
    int line_type = 1;
    float line_width = 1.0f;                  ///< scale factor of the nominal width
    std::optional<float> line_width_mm;       ///< set when the width was last given in millimetres
    int marker_colour = 1;
    int marker_type = 3;
    float marker_size = 0.005f;               ///< world units; scale 1 on the unit window
    int text_colour = 1;
    TextAlignment text_alignment;
    float char_height = 0.01f;                ///< world units
    std::array<float, 2> char_up{0.0f, 1.0f};  ///< as last set, (0, 0) included
    int fill_style = 0;
    int fill_colour = 1;
};

/// The world window: x from xmin to xmax, y from ymin to ymax.
struct Window {
    float xmin = 0, xmax = 1, ymin = 0, ymax = 1;
};

class Layer {
  public:
    using Sink = std::function<void(const Item&)>;

    const Attributes& attributes() const { return attributes_; }

    void set_line_colour(int index);
    void set_line_type(int type);
    void set_line_width(float factor);
    void set_line_width_mm(float millimetres);
    void set_marker_colour(int index);
    void set_marker_type(int type);
    /// The marker's size in world units; it travels as a scale of 0.005 window widths.
    void set_marker_size(float size);
    void set_text_colour(int index);
    /// A vertical 2 (top) travels as 1, the top line of the devices.
    void set_text_alignment(TextAlignment alignment);
    /// A negative height is taken as it is; the item carries the up and base vectors scaled by it.
    void set_char_height(float height);
    /// The up vector need not be of unit length; (0, 0) keeps the item's previous direction.
    void set_char_up(float x, float y);
    void set_fill_style(int style);
    void set_fill_colour(int index);
    /// Defines colour `index` of `workstation`; the item carries the workstation as its identifier.
    void set_colour_representation(int workstation, int index, const Rgba& colour);

    /// Outputs; z is dropped. An empty list still makes its item.
    void polyline(std::span<const QVX_Point3d> points);
    void polymarker(std::span<const QVX_Point3d> points);
    void fill_area(std::span<const QVX_Point3d> points);
    /// `text` is UTF-8; bytes that are no character become U+FFFD.
    void text(const QVX_Point3d& position, std::string_view text);
    void escape(int function);

    const Window& window() const { return window_; }
    void set_window(const Window& window) { window_ = window; }

    /// The current attributes as items, colour representations included: what a new picture starts with.
    std::vector<Item> attribute_items() const;

    /// Attaches a sink and answers its id for `detach`. A sink must not attach or detach sinks while it is
    /// called.
    int attach(Sink sink);
    void detach(int id);

    /// The state of a fresh process: default attributes and window, no colour representations, no sinks.
    void reset();

  private:
    void send_to_sinks(const Item& item) const;
    Item line_width_item() const;
    Item marker_size_item() const;
    Item text_alignment_item() const;
    Item char_vectors_item() const;

    Attributes attributes_;
    Window window_;
    std::array<float, 2> item_up_{0.0f, 1.0f};  ///< the last non-zero up direction, of unit length
    std::map<std::pair<int, int>, Rgba> colours_;
    std::vector<std::pair<int, Sink>> sinks_;
    int next_sink_id_ = 1;
};

/// The process's drawing layer, which the exported gks_* calls use.
Layer& layer();

}  // namespace qvx::q::gks
