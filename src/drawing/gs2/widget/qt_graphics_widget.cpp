/*
 * Connects a Qt widget to the kit's canvas. Mouse, wheel, key and focus-loss events are translated
 * into kit events and injected, and they are dropped while the canvas is empty. Painting and
 * continuous rendering are passed on to the private part. Scene, view and draw are made at the
 * first request and handed out again after that; view and draw share one model view data, which is
 * how a fit asked of the view finds what was drawn.
 */
#include "qvx/gs/v2/qt_graphics_widget.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "widget/widget_impl.h"

namespace qvx::gs::v2 {
namespace {

// Takes the keys from the application's current state, not from the event being handled. Shift and
// Control add up when both are held; other modifiers, such as Alt, are left out.
kit3d::ModifierKeys current_modifiers() {
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    kit3d::ModifierKeys modifiers = kit3d::ModifierKeys::None;
    if (held & Qt::ShiftModifier)
        modifiers = modifiers | kit3d::ModifierKeys::Shift;
    if (held & Qt::ControlModifier)
        modifiers = modifiers | kit3d::ModifierKeys::Control;
    return modifiers;
}

kit3d::MouseButtons kit_button(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return kit3d::MouseButtons::Left;
        case Qt::RightButton: return kit3d::MouseButtons::Right;
        case Qt::MiddleButton: return kit3d::MouseButtons::Middle;
        // Also the case of every move, for which Qt reports `NoButton`: during a drag the kit
        // knows the button only from the press before it.
        default: return kit3d::MouseButtons::None;
    }
}

/// A mouse event of the kit at a pixel of the widget.
kit3d::MouseEvent kit_mouse(const kit3d::Canvas& canvas, kit3d::MouseAction action, int x, int y,
                            kit3d::MouseButtons button, int click_count) {
    kit3d::MouseEvent event;
    event.action = action;
    // Qt counts in pixels of the widget, while the kit's events carry window coordinates.
    event.location = canvas.convert(kit3d::Space::Pixel, {float(x), float(y), 0}, kit3d::Space::Window);
    event.button = button;
    event.modifiers = current_modifiers();
    event.click_count = click_count;
    return event;
}

void inject_mouse(const kit3d::Canvas& canvas, kit3d::MouseAction action, const QMouseEvent& event, int clicks) {
    kit3d::Canvas target = canvas;
    target.inject(kit_mouse(canvas, action, event.x(), event.y(), kit_button(event.button()), clicks));
}

void inject_key(const kit3d::Canvas& canvas, kit3d::KeyAction action, const QKeyEvent& event) {
    kit3d::KeyboardEvent key;
    key.action = action;
    // Qt's key code goes through as it is, without a translation table.
    key.keys = {event.key()};
    key.modifiers = current_modifiers();
    kit3d::Canvas target = canvas;
    target.inject(key);
}

}  // namespace

QtGraphicsWidget::QtGraphicsWidget(Kind kind, QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {
    // Together with the null `paintEngine` this keeps Qt's own painting off the widget, so that
    // the canvas can draw straight onto the native window. The next two attributes stop Qt from
    // filling the background first, which would flicker.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setBackgroundRole(QPalette::NoRole);
    setAcceptDrops(true);
    // Key events go to the widget with the focus; this policy lets it take the focus by click, Tab
    // and wheel.
    setFocusPolicy(Qt::StrongFocus);
    // Stored before `initialize` runs, because the event handlers use `impl_` without checking it
    // for null.
    impl_ = std::make_unique<Impl>(this, kind);
    impl_->initialize();
    set_continuous_rendering(true);
}

// The private part goes first: its canvas draws on the native window that the QWidget part owns.
QtGraphicsWidget::~QtGraphicsWidget() {
    impl_.reset();
}

std::shared_ptr<Scene> QtGraphicsWidget::scene() {
    if (!impl_->scene)
        impl_->scene = std::make_shared<Scene>();
    return impl_->scene;
}

std::shared_ptr<View> QtGraphicsWidget::view() {
    if (!impl_->view)
        impl_->view = std::make_shared<View>(impl_->model_view_data);
    return impl_->view;
}

std::shared_ptr<Draw> QtGraphicsWidget::draw() {
    if (!impl_->draw)
        impl_->draw = std::make_shared<Draw>(impl_->model_view_data);
    return impl_->draw;
}

void QtGraphicsWidget::set_continuous_rendering(bool on) {
    impl_->set_continuous_rendering(on);
}

QPaintEngine* QtGraphicsWidget::paintEngine() const {
    // Qt asks for this engine when a `QPainter` is opened on the widget; with null there is none
    // to paint with.
    return nullptr;
}

void QtGraphicsWidget::mousePressEvent(QMouseEvent* event) {
    if (!impl_->canvas.empty())
        inject_mouse(impl_->canvas, kit3d::MouseAction::ButtonDown, *event, 1);
}

void QtGraphicsWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!impl_->canvas.empty())
        inject_mouse(impl_->canvas, kit3d::MouseAction::ButtonUp, *event, 0);
}

void QtGraphicsWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click as press, release, double click, release. The kit thus gets a button
    // down with a count of 1, then one with 2, each followed by its button up.
    if (!impl_->canvas.empty())
        inject_mouse(impl_->canvas, kit3d::MouseAction::ButtonDown, *event, 2);
}

void QtGraphicsWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!impl_->canvas.empty())
        inject_mouse(impl_->canvas, kit3d::MouseAction::Move, *event, 0);
}

void QtGraphicsWidget::wheelEvent(QWheelEvent* event) {
    if (impl_->canvas.empty())
        return;
    const QPointF at = event->position();
    // The position is cut to whole pixels: 200.7 becomes 200.
    kit3d::MouseEvent wheel = kit_mouse(impl_->canvas, kit3d::MouseAction::Scroll, int(at.x()), int(at.y()),
                                        kit3d::MouseButtons::None, 0);
    // The wheel's turn, 120 a notch; a wheel that turns only sideways gives its sideways turn.
    const QPoint turn = event->angleDelta();
    // A turn of (0, 120) gives 120 and one of (-120, 0) gives -120; of a slanted (40, 120) only
    // the 120 counts.
    wheel.wheel_delta = float(turn.y() != 0 ? turn.y() : turn.x());
    impl_->canvas.inject(wheel);
}

void QtGraphicsWidget::keyPressEvent(QKeyEvent* event) {
    if (!impl_->canvas.empty())
        inject_key(impl_->canvas, kit3d::KeyAction::Down, *event);
}

void QtGraphicsWidget::keyReleaseEvent(QKeyEvent* event) {
    if (!impl_->canvas.empty())
        inject_key(impl_->canvas, kit3d::KeyAction::Up, *event);
}

void QtGraphicsWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
}

void QtGraphicsWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Keys released while another widget has the focus are not reported here, so the kit has to
    // hear that the input broke off.
    if (!impl_->canvas.empty())
        impl_->canvas.inject(kit3d::FocusLostEvent{});
}

void QtGraphicsWidget::paintEvent(QPaintEvent*) {
    impl_->paint_frame();
}

void QtGraphicsWidget::resizeEvent(QResizeEvent*) {
    if (!impl_->canvas.empty())
        impl_->canvas.update(kit3d::UpdateType::Refresh, -1);
}

}  // namespace qvx::gs::v2
