#include <qvx/qt/application.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/task_bar.h>

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPainter>

#include "frame/task_buttons.h"

using qvx::qt::frame::DockButton;
using qvx::qt::frame::TaskButton;

namespace {

// Every task button makes room for a name this long, so that ordinary names are not cut.
const QString sample_button_text = "Neue Datei Neue Datei.dat";
const QString task_button_prefix = "taskbutton_";
// Object names of task buttons stay within the length that older programs searched by.
constexpr int max_task_button_name = 63;
constexpr int new_file_picture = 1001;

int minimum_button_width = 0;
bool activating = false;

// The button of `w`, or, for null, the pressed one.
TaskButton* find_task_button(const QObject& bar, const QWidget* w) {
    for (QObject* child : bar.children()) {
        auto* button = qobject_cast<TaskButton*>(child);
        if (button == nullptr) {
            continue;
        }
        if (w == nullptr ? button->isChecked() : (button->target != nullptr && button->target == w)) {
            return button;
        }
    }
    return nullptr;
}

// Clears the flag however the activation ends.
struct ActivationScope {
    ActivationScope() { activating = true; }
    ~ActivationScope() { activating = false; }
};

}  // namespace

QVX_QT_TaskBar* qvx::qt::frame::task_bar_of(const QWidget* window) {
    return window != nullptr ? window->findChild<QVX_QT_TaskBar*>("taskbar", Qt::FindDirectChildrenOnly) : nullptr;
}

QVX_QT_TaskBar::QVX_QT_TaskBar(QMainWindow* mainWindow, const char* name)
    : QVX_QT_ToolBar(mainWindow, name), group_(std::make_unique<QButtonGroup>()) {
    mainWindow->addToolBar(Qt::BottomToolBarArea, this);
    setMovable(false);
    group_->setExclusive(true);
    minimum_button_width = fontMetrics().horizontalAdvance(sample_button_text);
}

QVX_QT_TaskBar::~QVX_QT_TaskBar() = default;

int QVX_QT_TaskBar::minimumButtonWidth() {
    return minimum_button_width;
}

void QVX_QT_TaskBar::addTaskButton(QWidget* w) {
    addTaskButton(w, w->windowTitle());
}

void QVX_QT_TaskBar::addTaskButton(QWidget* w, const QIcon& icon) {
    addTaskButton(w, w->windowTitle(), icon);
}

void QVX_QT_TaskBar::addTaskButton(QWidget* w, const QString& text) {
    const QIcon icon = w->windowIcon();
    addTaskButton(w, text, icon.isNull() ? qvx_qt_icon(new_file_picture, 16) : icon);
}

void QVX_QT_TaskBar::addTaskButton(QWidget* w, const QString& text, const QIcon& icon) {
    // One byte a character: the name is read back as Latin-1, as it was made.
    const QByteArray name = (task_button_prefix + text).toLatin1().left(max_task_button_name);
    auto* button = new TaskButton(icon, text, w, this, nullptr);
    button->setObjectName(QString::fromLatin1(name));
    group_->addButton(button);
    button->setChecked(true);
    button->show();
    addWidget(button);
    button->setToolTip(qvx_qt_tipText(text));
}

void QVX_QT_TaskBar::addDockButton(QWidget* w, const QIcon& icon, const char* name) {
    addDockButton(w, w->windowTitle(), icon, name);
}

void QVX_QT_TaskBar::addDockButton(QWidget* w, const QString& text, const QIcon& icon, const char* name) {
    auto* button = new DockButton(icon, w, this, name);
    addWidget(button);
    button->setChecked(w->isVisible());
    button->setToolTip(text);
}

void QVX_QT_TaskBar::removeTaskButton(QWidget* w) {
    TaskButton* button = w != nullptr ? find_task_button(*this, w) : nullptr;
    if (button == nullptr) {
        return;
    }
    group_->removeButton(button);
    button->close();
    // Taking the button's action off the bar takes the button out of the bar's children at once; it is
    // deleted later, since this may run inside one of its own slots.
    for (QAction* action : actions()) {
        if (widgetForAction(action) == button) {
            removeAction(action);
            action->deleteLater();
        }
    }
    button->setParent(nullptr);
    button->deleteLater();
}

void QVX_QT_TaskBar::activateTaskButton(QWidget* w) {
    if (activating || w == nullptr) {
        return;
    }
    TaskButton* button = find_task_button(*this, w);
    if (button == nullptr) {
        return;
    }
    // The area hands the focus to a sub-window before it reports the activation, so the button is pressed
    // even then; only the request to activate it again is left out.
    button->setChecked(true);
    if (w->hasFocus()) {
        return;
    }
    const ActivationScope scope;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        if (QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow()) {
            window->slotActivateMdiArea();
        }
        emit signalSetActiveSubWindow(sub);
    }
}

void QVX_QT_TaskBar::setText(QWidget* w, const QString& fileName) {
    if (TaskButton* button = find_task_button(*this, w)) {
        button->full_text = fileName;
        button->update();
    }
}

void QVX_QT_TaskBar::addSeparator() {
    for (int index = 0; index < 3; ++index) {
        auto* line = new QLabel(this);
        line->setFixedSize(2, height() - 2);
        if (index == 1) {
            line->setFrameShape(QFrame::WinPanel);
            line->setFrameShadow(QFrame::Sunken);
        }
    }
}

void QVX_QT_TaskBar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::darkGray, 1, Qt::SolidLine));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
