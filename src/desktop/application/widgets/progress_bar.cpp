#include <qvx/qt/progress_bar.h>

#include <QLayout>
#include <algorithm>

namespace {

constexpr int status_bar_steps = 100;
constexpr int largest_status_height = 20;
constexpr int status_width = 100;
// What a status bar's frame takes of its height.
constexpr int frame_room = 2;

// The height the status bar `parent` hints at for its bars; none where there is no parent, or its layout holds
// nothing that shows yet (nothing at all, hidden widgets, stretches, empty rows), whose hint is then that of the
// layout's margins alone.
int hinted_status_height(const QWidget* parent) {
    if (parent == nullptr || (parent->layout() != nullptr && parent->layout()->isEmpty())) {
        return -1;
    }
    return parent->sizeHint().height();
}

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
    // A bar that has no status bar (yet), or a parent that hints at no height for it (none without a layout, nor with
    // one that holds nothing yet), is as high as one in a standard status bar.
    const int hinted = hinted_status_height(parentWidget());
    const int parent_height = hinted > frame_room ? hinted : largest_status_height;
    setMaximumHeight(std::min(parent_height, largest_status_height) - frame_room);
    setMaximumWidth(status_width);
}

bool QVX_QT_ProgressBar::statusBarMode() const {
    return status_bar_mode_;
}

void QVX_QT_ProgressBar::setCenterIndicator(bool) {}

void QVX_QT_ProgressBar::setIndicatorFollowsStyle(bool) {}
