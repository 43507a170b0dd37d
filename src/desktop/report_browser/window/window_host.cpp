/*
 * Answers the page views' requests for status labels, the zoom slider, the picture box and actions
 * by returning PgrView's static pointers. The value is read at the time of the call, so a view
 * gets whatever the pointer holds then, and all hosts hand out the same objects. Ownership does
 * not pass to the caller.
 */
#include "window_host.h"

#include "qvx/qt/action.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/slider.h"
#include "qvx/qt/status_label.h"

// The class name in front is needed here and in the accessors below: the bare name would find the
// method itself, not the static member.
QLabel* WindowHost::zoomStatus() const {
    return PgrView::zoomStatus;
}
QSlider* WindowHost::zoomSlider() const {
    return PgrView::zoomSlider;
}
QLabel* WindowHost::pageStatus() const {
    return PgrView::pageStatus;
}
QLabel* WindowHost::pictStatus() const {
    return PgrView::pictStatus;
}
QLabel* WindowHost::formatStatus() const {
    return PgrView::formatStatus;
}
QComboBox* WindowHost::boxPictures() const {
    return PgrView::boxPictures;
}
QActionGroup* WindowHost::actionGroupRpq() const {
    return PgrView::actionGroupRpq;
}
QAction* WindowHost::actionZoom() const {
    return PgrView::actionZoom;
}
QAction* WindowHost::actionViewRegister() const {
    return PgrView::actionViewRegister;
}
QAction* WindowHost::actionViewContents() const {
    return PgrView::actionViewContents;
}
QAction* WindowHost::actionZoomBack() const {
    return PgrView::actionZoomBack;
}
QAction* WindowHost::actionZoomPage() const {
    return PgrView::actionZoomPage;
}
QAction* WindowHost::actionRotateLeft() const {
    return PgrView::actionRotateLeft;
}
QAction* WindowHost::actionRotateRight() const {
    return PgrView::actionRotateRight;
}
QAction* WindowHost::actionEditCopy() const {
    return PgrView::actionEditCopy;
}
QAction* WindowHost::actionAnimationStart() const {
    return PgrView::actionAnimationStart;
}
QAction* WindowHost::actionAnimationStop() const {
    return PgrView::actionAnimationStop;
}
