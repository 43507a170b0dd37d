/*
 * Builds a window with fixed test geometry and runs it. The materials come first, since the later
 * steps look them up by key. The fixed lines go straight into the model, while the figure and the
 * curves are added to the scene and draw at its next frame.
 */
#include "test_window.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

#include "qvx/geo/classes/alignment_curve3d.h"
#include "qvx/gs/v2/curve3d.h"
#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/material.h"
#include "qvx/gs/v2/qt_graphics_widget.h"
#include "qvx/gs/v2/scene.h"
#include "qvx/gs/v2/view.h"

namespace qvx::gs::v2::test_scene {

namespace {

/// The main point records of the test alignment: a start at the origin heading along x, then elements given
/// by their length and radii.
using AlignmentRecords = geo::AlignmentCurve3dMaker;

/// The plane of the alignment: x-y.
constexpr int xy_plane = 3;

}  // namespace

LinearDimension::LinearDimension(const geo::Point2d& a, const geo::Point2d& b, std::shared_ptr<Material> material)
    : material_(std::move(material)), a_(a), b_(b) {}

void LinearDimension::move_left() {
    a_.x() -= 0.5;
    // Without the flag the scene would skip the figure and keep showing its old lines.
    set_modified(true);
}

void LinearDimension::sub_render_world(Draw& draw) {
    draw.set_current_material(material_);
    const geo::Vector2d d = b_ - a_;
    // (-y, x) is `d` turned by a quarter: for the points (-3, -2) and (-1, -3), `d` is (2, -1) and
    // the turned vector (1, 2).
    const geo::Vector2d o = geo::Vector2d(-d.y(), d.x()) * (d.length() / 2);
    draw.line(a_, a_ + o);
    draw.line(b_, b_ + o);
    const geo::Vector2d t = o.normal() * 0.2;
    draw.line(a_ + o - t, b_ + o - t);
}

TestWindow::TestWindow()
    : graphics_(new QtGraphicsWidget(QtGraphicsWidget::Kind::View2d, this)), update_(new QPushButton("Update", this)) {
    auto* layout = new QVBoxLayout(this);
    graphics_->setMinimumSize(640, 480);
    // Stretch 1 against 0 gives spare height to the graphics widget, not to the button.
    layout->addWidget(graphics_, 1);
    layout->addWidget(update_, 0);

    create_materials();
    draw_fixed_lines();
    dimension_ = std::make_shared<LinearDimension>(geo::Point2d(-3, -2), geo::Point2d(-1, -3), materials_.at(solid));
    // The handler below holds its own share of the figure, so the figure lives at least as long as
    // the connection, which ends with the button.
    graphics_->scene()->add_renderable(dimension_);
    connect(
        update_, &QPushButton::clicked, update_, [figure = dimension_] { figure->move_left(); }, Qt::DirectConnection);
    add_curves();
    graphics_->view()->fit();
}

TestWindow::~TestWindow() = default;

void TestWindow::create_materials() {
    const auto draw = graphics_->draw();
    const auto solid_lines = draw->create_material();
    solid_lines->set_visible(Material::Visibility::Lines, true);
    solid_lines->set_visible(Material::Visibility::Faces, true);
    solid_lines->lines().set_linetype("solid").set_weight(3);
    materials_[solid] = solid_lines;

    const auto dashed_lines = draw->create_material();
    dashed_lines->set_visible(Material::Visibility::Lines, true);
    // No weight is given, so the segment keeps the one it has.
    dashed_lines->lines().set_linetype("dashed");
    materials_[dashed] = dashed_lines;
}

void TestWindow::draw_fixed_lines() {
    Draw& draw = *graphics_->draw();
    draw.set_current_material(materials_.at(solid));
    draw.line({0, 1}, {2, 5});
    draw.set_current_material(materials_.at(dashed));
    draw.line({0, -1}, {2, -5});
    draw.polyline({{0, 0}, {1, 0.5}, {1, -0.5}});
}

void TestWindow::add_curves() {
    std::shared_ptr<geo::Curve3d> alignment = AlignmentRecords().arc(10, 20).bloss(20, 10, 30).create(xy_plane);

    auto full = std::make_shared<Curve3d>();
    full->set_curve(alignment);
    full->set_material(materials_.at(dashed));
    graphics_->scene()->add_renderable(full);

    auto start = std::make_shared<Curve3d>();
    // The alignment may be null, and is then passed on as a null curve. Otherwise the shared
    // pointer takes ownership of the trimmed curve.
    start->set_curve(alignment ? std::shared_ptr<geo::Curve3d>(alignment->trim(geo::Interval(0, 10))) : nullptr);
    start->set_material(materials_.at(solid));
    graphics_->scene()->add_renderable(start);
}

void run_until_closed(const QWidget& window) {
    // The window must be shown before the call, or the loop ends at once. The sleep keeps an idle
    // loop from taking a whole processor core.
    while (window.isVisible()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace qvx::gs::v2::test_scene
