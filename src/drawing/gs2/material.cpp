/*
 * Collects what a caller sets on a material and writes it to the kit segment in one go. The
 * setters record a value and mark the material dirty; `Impl::apply` later writes the recorded
 * values and clears the mark. A line pattern, weight or switch that was not given is left alone in
 * the segment.
 */
#include "qvx/gs/v2/material.h"

#include "material_impl.h"
#include "qvx/kit3d/key.h"

namespace qvx::gs::v2 {

namespace {

kit3d::Visibility kit_switch(Material::Visibility v) {
    switch (v) {
        case Material::Visibility::Lines:
            return kit3d::Visibility::Lines;
        case Material::Visibility::Faces:
            return kit3d::Visibility::Faces;
        case Material::Visibility::Edges:
            return kit3d::Visibility::Edges;
        case Material::Visibility::CuttingSections:
            return kit3d::Visibility::CuttingSections;
        case Material::Visibility::CutGeometry:
            return kit3d::Visibility::CutGeometry;
    }
    // Reached by a value that no case above names; it then switches the lines.
    return kit3d::Visibility::Lines;
}

}  // namespace

void Material::Impl::apply(kit3d::SegmentKey& segment) {
    if (!dirty) {
        return;
    }
    dirty = false;
    if (linetype) {
        segment.set_line_pattern(*linetype);
    }
    if (weight) {
        segment.set_line_weight({static_cast<float>(*weight), kit3d::SizeUnit::ScaleFactor});
    }
    for (const auto& [which, on] : visibility) {
        segment.set_visibility(kit_switch(which), on);
    }
}

Material::Material() : impl_(std::make_unique<Impl>()) {}
Material::~Material() = default;

Material::LineOptions Material::lines() {
    return LineOptions(*this);
}

void Material::set_visible(Visibility switch_, bool on) {
    // A later call for the same switch replaces the earlier value, so just the last one reaches
    // the segment.
    impl_->visibility[switch_] = on;
    impl_->dirty = true;
}

Material::LineOptions& Material::LineOptions::set_linetype(const std::string& name) {
    material_->impl_->linetype = name;
    material_->impl_->dirty = true;
    return *this;
}

Material::LineOptions& Material::LineOptions::set_weight(double factor) {
    material_->impl_->weight = factor;
    material_->impl_->dirty = true;
    return *this;
}

}  // namespace qvx::gs::v2
