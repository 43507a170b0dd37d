#pragma once
// A model: the tree of segments and geometry that views show, with its portfolio of line pattern names.
// Free of OpenGL; a model can be built and inspected without a window.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qvx/kit3d/attributes.h"
#include "qvx/kit3d/key.h"

namespace qvx::kit3d {

/// The box that holds a set of points; empty until a point is added. Points that are not finite are left out,
/// and counted in `left_out`.
struct Bounds {
    Point min{1, 1, 1};
    Point max{-1, -1, -1};
    int left_out = 0;
    bool empty() const { return min.x > max.x; }
    void add(Point p);
};

/// A handle to a model; copies share it. A default handle, and every handle of a deleted model, is empty.
class Model {
public:
    Model() = default;
    static Model create(std::string_view name = {});

    bool empty() const;
    std::string name() const;
    /// The root segment; geometry is inserted into it or its subsegments.
    SegmentKey segment() const;
    /// Removes the model with all its geometry; every key into it becomes empty.
    void erase();

    /// Lets `name` stand for a built-in pattern in this model, replacing an earlier definition of it.
    void define_line_pattern(const std::string& name, BuiltInLinePattern pattern);
    /// The pattern that `name` draws in this model, if it is defined or built in.
    std::optional<BuiltInLinePattern> line_pattern(const std::string& name) const;

    /// The world box of all visible geometry, transformed by the modelling matrices (texts count by their
    /// anchor).
    Bounds bounds() const;
    /// Changes with every change of the model's content or attributes.
    std::uint64_t revision() const;

    friend bool operator==(const Model& a, const Model& b) { return a.data_ == b.data_; }
    const std::shared_ptr<detail::ModelData>& data() const { return data_; }

private:
    std::shared_ptr<detail::ModelData> data_;
};

}  // namespace qvx::kit3d
