/*
 * Files each primitive in the kit segment of the current material: an insertion looks that segment
 * up, converts its points to the kit's type and passes the returned key to the listeners. A
 * material has to come from `create_material` and be made current before the first insertion.
 * Apart from the defaults set at creation, its attributes reach the segment in `end`.
 */
#include "qvx/gs/v2/draw.h"

#include <stdexcept>

#include "draw_impl.h"
#include "material_impl.h"
#include "qvx/gs/v2/model_view_data.h"
#include "qvx/kit3d/model.h"

namespace qvx::gs::v2 {

namespace {

/// Material segments are drawn above the geometry of the model's root.
constexpr int material_priority = 3;

template <typename Point>
std::vector<kit3d::Point> kit_points(const std::vector<Point>& points) {
    std::vector<kit3d::Point> result;
    result.reserve(points.size());
    for (const auto& p : points) {
        result.push_back(kit_point(p));
    }
    return result;
}

kit3d::Model& model_of(const std::shared_ptr<detail::ModelViewData>& data) {
    if (!data || !data->model) {
        throw std::runtime_error("Draw has no model to draw into");
    }
    return *data->model;
}

}  // namespace

kit3d::SegmentKey& Draw::Impl::current_segment() {
    // `create_material` files no null address, so an unset current material fails here just like
    // one made by an unrelated `Draw`.
    const auto found = segments.find(current_material.get());
    if (found == segments.end()) {
        throw std::out_of_range("invalid map<K, T> key");
    }
    // The reference stays valid while more materials are created, since a `std::map` does not move
    // its nodes.
    return found->second.segment;
}

// Accepts missing data or a missing model; `create_material` is then the call that throws.
Draw::Draw(const std::shared_ptr<detail::ModelViewData>& data) : data_(data), impl_(std::make_shared<Impl>()) {
    if (data_ && data_->model) {
        data_->model->define_line_pattern("dashed", kit3d::BuiltInLinePattern::Dashed);
    }
}

Draw::~Draw() = default;

std::shared_ptr<Material> Draw::create_material() {
    auto segment = model_of(data_).segment().subsegment();
    segment.set_line_weight({1.0f, kit3d::SizeUnit::ScaleFactor});
    segment.set_priority(material_priority);
    auto material = std::make_shared<Material>();
    // Holding the material also keeps its address from being reused by another one while it serves
    // as the key.
    impl_->segments[material.get()] = {material, segment};
    return material;
}

void Draw::set_current_material(const std::shared_ptr<Material>& material) {
    impl_->current_material = material;
}

void Draw::line(const geo::Point2d& a, const geo::Point2d& b) {
    auto& segment = impl_->current_segment();
    impl_->inserted(segment.insert_line(kit_point(a), kit_point(b)));
}

void Draw::polyline(const std::vector<geo::Point2d>& points) {
    auto& segment = impl_->current_segment();
    impl_->inserted(segment.insert_line(kit_points(points)));
}

void Draw::polygon(const std::vector<geo::Point2d>& points) {
    auto& segment = impl_->current_segment();
    impl_->inserted(segment.insert_polygon(kit_points(points)));
}

void Draw::polyline3d(const std::vector<geo::Point3d>& points) {
    auto& segment = impl_->current_segment();
    impl_->inserted(segment.insert_line(kit_points(points)));
}

void Draw::circle(const geo::Point2d& centre, double radius) {
    auto& segment = impl_->current_segment();
    segment.set_visibility(kit3d::Visibility::Edges, true);
    segment.set_edge_weight({1.0f, kit3d::SizeUnit::ScaleFactor});
    impl_->inserted(segment.insert_circle(kit_point(centre), static_cast<float>(radius), {0, 0, 1}));
}

double Draw::pixel_size(const geo::Point2d& p) {
    // An empty `pixel_size` function marks the time outside a frame; calling it would throw
    // `std::bad_function_call` instead.
    if (!data_ || !data_->pixel_size) {
        throw std::runtime_error("Draw::pixel_size() is only valid during rendering a frame");
    }
    return data_->pixel_size(kit_point(p));
}

void Draw::end() {
    for (auto& [address, entry] : impl_->segments) {
        entry.material->impl_->apply(entry.segment);
    }
}

// Listeners run inside the insertion, before the drawing method returns. Dropping the returned
// connection does not disconnect the listener; the caller has to close it.
boost::signals2::connection Draw::listen_to_insertions(std::function<void(const kit3d::Key&)> listener) {
    return impl_->key_inserted.connect(std::move(listener));
}

}  // namespace qvx::gs::v2
