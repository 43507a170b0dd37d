#include "qvx/kit3d/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "qvx/kit3d/events.h"
#include "qvx/kit3d/view.h"

namespace qvx::kit3d {
namespace {

void expect_near(Point a, Point b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

Camera looking_down_z_with_y_down() {
    Camera camera;
    camera.position = {0, 0, -10};
    camera.target = {0, 0, 0};
    camera.up = {0, -1, 0};
    camera.field_width = 4;
    camera.field_height = 4;
    camera.projection = Projection::Orthographic;
    return camera;
}

TEST(Kit3dProjector, ConvertsBetweenSpacesBothWays) {
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic, Projection::Stretched}) {
        SCOPED_TRACE(int(projection));
        Camera camera;
        camera.position = {3, -4, 5};
        camera.target = {0.5f, 0.5f, 0};
        camera.projection = projection;
        const Projector projector(camera, 640, 480);
        for (const Point p : {Point{0, 0, 0}, Point{1, 2, -1}, Point{-2, 0.5f, 0.25f}}) {
            const Point pixel = projector.convert(Space::World, p, Space::Pixel);
            expect_near(projector.convert(Space::Pixel, pixel, Space::World), p, 1e-4f);
            const Point window = projector.convert(Space::World, p, Space::Window);
            expect_near(projector.convert(Space::Window, window, Space::Pixel), pixel, 1e-3f);
        }
        expect_near(projector.convert(Space::World, camera.target, Space::Pixel), Point{320, 240, 0}, 1e-3f);
    }
}

TEST(Kit3dProjector, ShowsTheFieldInTheWindowsShape) {
    const Camera camera = looking_down_z_with_y_down();
    const Projector wide(camera, 800, 400);
    EXPECT_FLOAT_EQ(wide.visible_width(), 8);
    EXPECT_FLOAT_EQ(wide.visible_height(), 4);
    const Projector tall(camera, 200, 400);
    EXPECT_FLOAT_EQ(tall.visible_width(), 4);
    EXPECT_FLOAT_EQ(tall.visible_height(), 8);
    Camera stretched = camera;
    stretched.projection = Projection::Stretched;
    EXPECT_FLOAT_EQ(Projector(stretched, 800, 400).visible_width(), 4);
    // Looking along +z with up -y: +x is to the right, +y downward on the screen.
    expect_near(wide.convert(Space::World, {1, 1, 0}, Space::Pixel), Point{500, 300, 0}, 1e-3f);
    // One pixel to the right is the visible width over the window's width.
    const Point pixel = wide.convert(Space::World, {1, 1, 0}, Space::Pixel);
    const Point next = wide.convert(Space::Pixel, {pixel.x + 1, pixel.y, pixel.z}, Space::World);
    EXPECT_NEAR(length(next - Point{1, 1, 0}), 8.0 / 800, 1e-6);
}

// The length of a pixel step agrees with the step converted to pixels and back, and stays a positive length
// with fields and distances far below what the conversion through window space can take.
TEST(Kit3dProjector, MeasuresAPixelAtAnyScale) {
    const struct {
        Projection projection;
        float field;
        float depth;     // of the measured point, a multiple of the camera's distance to its target
        double length;   // a pixel at that point, over the field's width
    } cases[] = {
        {Projection::Orthographic, 4, 1, 2.0 / 800},  // the wide window shows twice the field's width
        {Projection::Orthographic, 4e-37f, 3, 2.0 / 800},
        {Projection::Stretched, 4e-30f, 1, 1.0 / 800},
        {Projection::Perspective, 4, 1, 2.0 / 800},
        {Projection::Perspective, 4, 2.5f, 2.5 * 2 / 800},
        {Projection::Perspective, 4e-37f, 0.5f, 0.5 * 2 / 800},
        {Projection::Perspective, 4, -1, 1e-6 * 2 / 800},  // behind the eye: as just in front of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.projection)) + ", field " + std::to_string(c.field) + ", depth " +
                     std::to_string(c.depth));
        Camera camera = looking_down_z_with_y_down();
        camera.projection = c.projection;
        camera.field_width = camera.field_height = c.field;
        const float distance = camera.distance();
        const Point p = camera.position + camera.forward() * (distance * c.depth) + camera.right() * 0.5f;
        const double expected = c.length * c.field;
        EXPECT_NEAR(Projector(camera, 800, 400).pixel_length(p), expected, expected * 1e-5);
    }
    const Projector wide(looking_down_z_with_y_down(), 800, 400);
    const Point pixel = wide.convert(Space::World, {1, 1, 0}, Space::Pixel);
    const Point next = wide.convert(Space::Pixel, {pixel.x + 1, pixel.y, pixel.z}, Space::World);
    EXPECT_NEAR(wide.pixel_length({1, 1, 0}), length(next - Point{1, 1, 0}), 1e-6);
}

struct CameraCounter : EventHandler {
    int changes = 0;
    CameraCounter() { subscribe(*this, EventType::CameraChanged); }
    HandleResult handle_camera_changed(const CameraChangedEvent&) override {
        ++changes;
        return HandleResult::Handled;
    }
};

View view_of_box(Projection projection) {
    Model model = Model::create();
    model.segment().insert_line(Point{2, 3, 0}, Point{12, 8, 0});
    model.segment().insert_line(Point{2, 8, 1}, Point{12, 3, -1});
    View view = View::create();
    view.attach_model(model);
    Camera camera = looking_down_z_with_y_down();
    camera.projection = projection;
    if (projection == Projection::Perspective)
        camera.position = {-3, 2, -10};
    view.set_camera(camera);
    view.set_projector(Projector(camera, 640, 480));
    return view;
}

TEST(Kit3dView, FitsTheWholeWorldIntoTheWindow) {
    for (const Projection projection : {Projection::Orthographic, Projection::Perspective}) {
        SCOPED_TRACE(int(projection));
        View view = view_of_box(projection);
        // Deep along the line of sight, so that in perspective the near corners look largest.
        view.model().segment().insert_line(Point{5, 5, -6}, Point{6, 6, 6});
        const Vector direction = view.camera().forward();
        view.fit_world();
        const Projector projector(view.camera(), 640, 480);
        const Bounds bounds = view.model().bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Point p{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                          corner & 4 ? bounds.max.z : bounds.min.z};
            const Point window = projector.convert(Space::World, p, Space::Window);
            EXPECT_LE(std::abs(window.x), 1.0f);
            EXPECT_LE(std::abs(window.y), 1.0f);
            EXPECT_GT(window.z, -1.0f) << "in front of the camera";
        }
        expect_near(Point{} + view.camera().forward(), Point{} + direction, 1e-5f);
        EXPECT_EQ(view.camera().up, (Vector{0, -1, 0}));
    }
}

// A fit shows a world of any size as it shows the same world ten units across: the corners reach as far into
// the window, and a second fit leaves the camera where the first put it.
TEST(Kit3dView, FitsAWorldOfAnySizeAsOneOfTenUnits) {
    const auto fill_at = [](Projection projection, float size) {
        Model model = Model::create();
        const Point low{2 * size, 3 * size, -size};
        const Point high{12 * size, 8 * size, size};
        model.segment().insert_line(low, high);
        View view = View::create();
        view.attach_model(model);
        Camera camera;
        camera.projection = projection;
        camera.position = {size, 2 * size, 30 * size};
        view.set_camera(camera);
        view.fit_world();
        const Camera first = view.camera();
        view.fit_world();
        EXPECT_NEAR(view.camera().distance(), first.distance(), 1e-4f * first.distance());
        EXPECT_NEAR(view.camera().field_width, first.field_width, 1e-4f * first.field_width);
        const Projector projector(view.camera(), 600, 600);
        float fill = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Point p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
            const Point window = projector.convert(Space::World, p, Space::Window);
            fill = std::max({fill, std::abs(window.x), std::abs(window.y)});
        }
        return fill;
    };
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic}) {
        const float ten_units = fill_at(projection, 1);
        ASSERT_GT(ten_units, 0.9f);
        for (const float size : {1e-4f, 1e-6f, 1e-9f, 1e-12f}) {
            SCOPED_TRACE(::testing::Message() << size << (projection == Projection::Perspective ? ", perspective" : ""));
            EXPECT_NEAR(fill_at(projection, size), ten_units, 0.01f);
        }
    }
}

// A world whose fitted camera would stand beyond the floats cannot be fitted, and neither can one whose every point
// lies beyond them: the view says so and keeps its camera, where it used to keep it without a word. One the floats
// can hold is fitted without a warning, also far out, and an empty world keeps the camera without one. A world only
// partly within the floats is fitted to that part and says that some of it was left out.
TEST(Kit3dView, SaysSoWhenAWorldIsTooLargeToFit) {
    struct Warnings : EventHandler {
        int count = 0;
        HandleResult handle_warning(const WarningEvent&) override {
            ++count;
            return HandleResult::Handled;
        }
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto across = [](float size) {
        return std::vector<Point>{{-size, -size / 2, 0}, {size, size / 2, size / 4}};
    };
    const struct {
        const char* world;
        Projection projection;
        std::vector<Point> line;
        bool fits;
        bool warns;
    } cases[] = {
        {"1e38 across", Projection::Perspective, across(1e38f), false, true},
        {"3e38 across", Projection::Perspective, across(3e38f), false, true},
        {"3e38 across", Projection::Orthographic, across(3e38f), false, true},
        {"1e30 across", Projection::Perspective, across(1e30f), true, false},
        {"1e38 across", Projection::Orthographic, across(1e38f), true, false},
        // A line drawn from doubles beyond the floats arrives as endless.
        {"beyond the floats", Projection::Perspective, {{-inf, 0, 0}, {inf, 0, 0}}, false, true},
        {"beyond the floats", Projection::Orthographic, {{inf, 1, 0}, {1, -inf, 0}}, false, true},
        {"of NaN", Projection::Orthographic, {{nan, 0, 0}, {0, nan, nan}}, false, true},
        // Its middle lies beyond the floats when the corners are added first.
        {"1e37 across 2e38 out", Projection::Perspective, {{1.9e38f, 0, 0}, {2e38f, 1e37f, 0}}, true, false},
        {"1e37 across 2e38 out", Projection::Orthographic, {{-2e38f, 0, 0}, {-1.9e38f, 1e37f, 0}}, true, false},
        {"empty", Projection::Perspective, {}, false, false},
        {"partly beyond the floats", Projection::Perspective, {{-1, 0, 0}, {1, 1, 0}, {inf, 0, 0}}, true, true},
        {"partly at NaN", Projection::Orthographic, {{-1, 0, 0}, {nan, 1, 0}, {1, 1, 0}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.world << (c.projection == Projection::Perspective ? ", perspective" : ""));
        Warnings warnings;
        subscribe(warnings, EventType::Warning);
        Model model = Model::create();
        if (!c.line.empty())
            model.segment().insert_line(c.line);
        View view = View::create();
        view.attach_model(model);
        Camera camera;
        camera.projection = c.projection;
        view.set_camera(camera);
        const Camera before = view.camera();
        view.fit_world();
        EXPECT_EQ(warnings.count, c.warns ? 1 : 0);
        EXPECT_EQ(view.camera() == before, !c.fits);
    }
}

TEST(Kit3dView, ReportsEachCameraChangeOnce) {
    View view = view_of_box(Projection::Orthographic);
    CameraCounter counter;
    view.set_camera(view.camera());
    EXPECT_EQ(counter.changes, 0);
    view.fit_world();
    EXPECT_EQ(counter.changes, 1);
    counter.shutdown();
    view.fit_world();
    Camera moved = view.camera();
    moved.field_width *= 2;
    view.set_camera(moved);
    EXPECT_EQ(counter.changes, 1);
}

MouseEvent mouse(MouseAction action, Point at, MouseButtons button = MouseButtons::None,
                 ModifierKeys modifiers = ModifierKeys::None) {
    MouseEvent event;
    event.action = action;
    event.location = at;
    event.button = button;
    event.modifiers = modifiers;
    return event;
}

TEST(Kit3dOperators, PanKeepsTheGrabbedPointUnderTheMouse) {
    View view = view_of_box(Projection::Orthographic);
    view.push_operator(std::make_shared<PanOperator>(), 1);
    const Projector before(view.camera(), 640, 480);
    const Point grabbed = before.convert(Space::Window, {-0.5f, 0.25f, 0}, Space::World);
    view.handle(mouse(MouseAction::ButtonDown, {-0.5f, 0.25f, 0}, MouseButtons::Right), before);
    view.handle(mouse(MouseAction::Move, {0.1f, -0.3f, 0}), before);
    view.handle(mouse(MouseAction::Move, {0.3f, 0.5f, 0}), before);
    view.handle(mouse(MouseAction::ButtonUp, {0.3f, 0.5f, 0}, MouseButtons::Right), before);
    const Projector after(view.camera(), 640, 480);
    expect_near(after.convert(Space::World, grabbed, Space::Window), Point{0.3f, 0.5f, 0}, 1e-5f);
    // Moves after the button went up change nothing.
    const Camera settled = view.camera();
    view.handle(mouse(MouseAction::Move, {0.9f, 0.9f, 0}), after);
    EXPECT_EQ(view.camera(), settled);
}

TEST(Kit3dOperators, StartOnlyOnTheirButtonAndModifiers) {
    View view = view_of_box(Projection::Orthographic);
    view.push_operator(std::make_shared<OrbitOperator>(), 1);
    const Camera start = view.camera();
    const Projector projector(start, 640, 480);
    view.handle(mouse(MouseAction::ButtonDown, {0, 0, 0}, MouseButtons::Left, ModifierKeys::Shift), projector);
    view.handle(mouse(MouseAction::Move, {0.5f, 0, 0}), projector);
    EXPECT_EQ(view.camera(), start);
    view.handle(mouse(MouseAction::ButtonDown, {0, 0, 0}, MouseButtons::Left), projector);
    view.handle(mouse(MouseAction::Move, {0.5f, 0.2f, 0}), projector);
    EXPECT_NE(view.camera(), start);
    EXPECT_NEAR(view.camera().distance(), start.distance(), 1e-3);
    expect_near(view.camera().target, start.target, 1e-5f);
    view.handle(FocusLostEvent{});
    const Camera let_go = view.camera();
    view.handle(mouse(MouseAction::Move, {-0.5f, 0.2f, 0}), projector);
    EXPECT_EQ(view.camera(), let_go);
}

TEST(Kit3dOperators, ZoomInUpwardAndByTheWheel) {
    View view = view_of_box(Projection::Orthographic);
    view.push_operator(std::make_shared<MouseWheelOperator>(WheelZoom::TowardsCursor, ModifierKeys::Control), 0);
    view.push_operator(std::make_shared<ZoomOperator>(), 1);
    const Camera start = view.camera();
    const Projector projector(start, 640, 480);
    view.handle(mouse(MouseAction::ButtonDown, {0, -0.5f, 0}, MouseButtons::Middle), projector);
    view.handle(mouse(MouseAction::Move, {0, 0.5f, 0}), projector);
    view.handle(mouse(MouseAction::ButtonUp, {0, 0.5f, 0}, MouseButtons::Middle), projector);
    EXPECT_NEAR(view.camera().field_width, start.field_width / 2, 1e-4) << "half the window's height is a factor 2";

    // A notch away from the user zooms in 1.25 times, keeping the point under the cursor.
    const Camera before = view.camera();
    const Point cursor{0.6f, -0.4f, 0};
    const Point under = Projector(before, 640, 480).convert(Space::Window, cursor, Space::World);
    MouseEvent wheel = mouse(MouseAction::Scroll, cursor);
    wheel.wheel_delta = 120;
    view.handle(wheel, projector);
    EXPECT_NEAR(view.camera().field_width, before.field_width / 1.25f, 1e-4);
    expect_near(Projector(view.camera(), 640, 480).convert(Space::World, under, Space::Window), cursor, 1e-4f);
    // With Control the middle stays.
    const Camera middle_before = view.camera();
    wheel.modifiers = ModifierKeys::Control;
    wheel.wheel_delta = -120;
    view.handle(wheel, projector);
    expect_near(view.camera().target, middle_before.target, 1e-5f);
    EXPECT_NEAR(view.camera().field_width, middle_before.field_width * 1.25f, 1e-4);
}

// A zoom or fit beyond what floats hold is not taken: the camera stays one that shows the world, and the next
// notch the other way zooms by its factor again.
TEST(Kit3dOperators, StopAtTheEndsOfTheFloatsAndZoomBackFromThere) {
    const auto notches = [](int count, float each) {
        return [count, each](View& view, const Projector& projector) {
            MouseEvent wheel = mouse(MouseAction::Scroll, {0.6f, -0.4f, 0});
            wheel.wheel_delta = each;
            for (int notch = 0; notch < count; ++notch)
                view.handle(wheel, projector);
        };
    };
    const auto fit_beyond = [](View& view, const Projector&) {
        view.model().segment().insert_line(Point{-3e38f, 0, 0}, Point{3e38f, 1, 0});
        view.fit_world();
    };
    const struct {
        const char* what;
        std::function<void(View&, const Projector&)> act;
        float back;  // the wheel delta of the notch that zooms the other way
    } cases[] = {
        {"1,000 notches in", notches(1000, 120), -120},
        {"1,000 notches out", notches(1000, -120), 120},
        {"one turn of a billion in", notches(1, 1e9f), -120},
        {"one turn of a billion out", notches(1, -1e9f), 120},
        {"a fit to a world wider than the floats", fit_beyond, 120},
    };
    for (const auto& c : cases) {
        for (const Projection projection : {Projection::Orthographic, Projection::Perspective}) {
            SCOPED_TRACE(std::string(c.what) + (projection == Projection::Perspective ? ", perspective" : ""));
            View view = view_of_box(projection);
            view.push_operator(std::make_shared<MouseWheelOperator>(WheelZoom::TowardsCursor), 0);
            const Projector projector(view.camera(), 640, 480);
            c.act(view, projector);
            const Camera reached = view.camera();
            for (const float value : {reached.position.x, reached.position.y, reached.position.z, reached.target.x,
                                      reached.target.y, reached.target.z, reached.field_width, reached.field_height})
                EXPECT_TRUE(std::isfinite(value)) << value;
            EXPECT_GE(reached.field_width, std::numeric_limits<float>::min());
            notches(1, c.back)(view, projector);
            const float factor = c.back < 0 ? 1.25f : 1 / 1.25f;
            EXPECT_NEAR(view.camera().field_width / reached.field_width, factor, 1e-4f);
        }
    }
}

// Far out, a pan or a zoom towards the cursor moves the camera by more than the floats can hold of its distance
// to the target. Such a move is not taken: the camera keeps looking along its line of sight, and a fit shows the
// world again.
TEST(Kit3dOperators, KeepTheLineOfSightWhereAMoveFarOutWouldLoseIt) {
    const auto drag = [](MouseButtons button) {
        return [button](View& view, const Projector& projector) {
            view.handle(mouse(MouseAction::ButtonDown, {-0.9f, -0.9f, 0}, button), projector);
            view.handle(mouse(MouseAction::Move, {0.9f, 0.9f, 0}, button), projector);
            view.handle(mouse(MouseAction::ButtonUp, {0.9f, 0.9f, 0}, button), projector);
        };
    };
    const auto notch_at_corner = [](View& view, const Projector& projector) {
        MouseEvent wheel = mouse(MouseAction::Scroll, {0.9f, 0.9f, 0});
        wheel.wheel_delta = 120;
        view.handle(wheel, projector);
    };
    const struct {
        const char* what;
        std::function<void(View&, const Projector&)> act;
    } cases[] = {{"a pan", drag(MouseButtons::Right)}, {"a notch towards the cursor", notch_at_corner}};
    for (const auto& c : cases) {
        for (const Projection projection : {Projection::Orthographic, Projection::Perspective}) {
            for (const int notches_out : {100, 200, 330}) {
                SCOPED_TRACE(std::string(c.what) + (projection == Projection::Perspective ? ", perspective, " : ", ") +
                             std::to_string(notches_out) + " notches out");
                View view = view_of_box(projection);
                Camera oblique = view.camera();
                oblique.position = {-40, 50, -60};
                view.set_camera(oblique);
                view.fit_world();
                view.push_operator(std::make_shared<MouseWheelOperator>(WheelZoom::TowardsCursor), 0);
                view.push_operator(std::make_shared<PanOperator>(), 0);
                const Projector projector(view.camera(), 640, 480);
                MouseEvent out = mouse(MouseAction::Scroll, {0, 0, 0});
                out.wheel_delta = -120;
                for (int notch = 0; notch < notches_out; ++notch)
                    view.handle(out, projector);
                const Camera before = view.camera();
                c.act(view, projector);
                const Camera after = view.camera();
                EXPECT_NEAR(after.distance(), before.distance(), 1e-3f * before.distance());
                EXPECT_GT(dot(after.forward(), before.forward()), 0.9999f);
                view.fit_world();
                const Projector fitted(view.camera(), 640, 480);
                const Point middle = fitted.convert(Space::World, {7, 5.5f, 0}, Space::Window);
                EXPECT_LE(std::abs(middle.x), 0.5f);
                EXPECT_LE(std::abs(middle.y), 0.5f);
                EXPECT_LT(view.camera().field_width, 100.0f);
            }
        }
    }
}

// Zoomed far in, a perspective camera's angle of view is so narrow that standing back far enough to see the whole
// world with it would put the camera where the floats can no longer tell the world's points apart. A fit then
// stands back no further than they can, and widens the angle to fit the world there.
TEST(Kit3dView, FitsAPerspectiveViewZoomedFarInSoThatTheWorldIsSeen) {
    for (const int notches_in : {0, 40, 100, 200, 400}) {
        SCOPED_TRACE(std::to_string(notches_in) + " notches in");
        View view = view_of_box(Projection::Perspective);
        Camera oblique = view.camera();
        oblique.position = {-40, 50, -60};
        view.set_camera(oblique);
        view.fit_world();
        view.push_operator(std::make_shared<MouseWheelOperator>(), 0);
        const Projector projector(view.camera(), 640, 480);
        MouseEvent in = mouse(MouseAction::Scroll, {0, 0, 0});
        in.wheel_delta = 120;
        for (int notch = 0; notch < notches_in; ++notch)
            view.handle(in, projector);
        view.fit_world();
        const Projector fitted(view.camera(), 640, 480);
        // The box's middle in the middle of the window, its corners inside it and apart.
        const Point middle = fitted.convert(Space::World, {7, 5.5f, 0}, Space::Window);
        EXPECT_NEAR(middle.x, 0, 0.01f);
        EXPECT_NEAR(middle.y, 0, 0.01f);
        for (const Point corner : {Point{2, 3, 0}, Point{12, 8, 0}, Point{2, 8, 1}, Point{12, 3, -1}}) {
            const Point shown = fitted.convert(Space::World, corner, Space::Window);
            EXPECT_LE(std::abs(shown.x), 1.0f);
            EXPECT_LE(std::abs(shown.y), 1.0f);
            EXPECT_GT(std::hypot(shown.x - middle.x, shown.y - middle.y), 0.2f);
        }
    }
}

}  // namespace
}  // namespace qvx::kit3d
