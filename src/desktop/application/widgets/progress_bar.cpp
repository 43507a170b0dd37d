#include <qvx/qt/progress_bar.h>

#include <algorithm>

namespace {

constexpr int status_bar_steps = 100;
constexpr int largest_status_height = 20;
constexpr int status_width = 100;
// What a status bar's frame takes of its height.
constexpr int frame_room = 2;

}  // namespace

QVX_QT_ProgressBar::QVX_QT_ProgressBar(int totalSteps, QWidget* parent, const char* name) : QProgressBar(parent) {
    setObjectName(QString::fromUtf8(name));
    setRange(0, totalSteps);
}

QVX_QT_ProgressBar::QVX_QT_ProgressBar(QWidget* parent, const char* name) : QProgressBar(parent) {
    setObjectName(QString::fromUtf8(name));
}

void QVX_QT_ProgressBar::setProgress(int value) {
    setValue(value);
}

void QVX_QT_ProgressBar::setTotalSteps(int steps) {
    setMaximum(steps);
}

int QVX_QT_ProgressBar::totalSteps() const {
    return maximum();
}

void QVX_QT_ProgressBar::setStatusBarMode(bool on) {
    status_bar_mode_ = on;
    setTextVisible(false);
    setMaximum(status_bar_steps);
    // A bar that has no status bar (yet), or a parent whose size hint leaves it no height (none without a layout, or
    // that of a layout that holds nothing yet), is as high as one in a standard status bar.
    const QSize parent_hint = parentWidget() != nullptr ? parentWidget()->sizeHint() : QSize();
    const int parent_height = parent_hint.height() > frame_room ? parent_hint.height() : largest_status_height;
    setMaximumHeight(std::min(parent_height, largest_status_height) - frame_room);
    setMaximumWidth(status_width);
}

bool QVX_QT_ProgressBar::statusBarMode() const {
    return status_bar_mode_;
}

void QVX_QT_ProgressBar::setCenterIndicator(bool) {}

void QVX_QT_ProgressBar::setIndicatorFollowsStyle(bool) {}
