/*
 * Implements the buttons of the task bar: a TaskButton stands for one window, a DockButton shows
 * or hides one. A TaskButton keeps the full text and shortens it to the width it has while
 * painting. Its context menu and clicks end in slots that act on the target or, for the group
 * entries, on the targets of the buttons beside it. Targets may vanish at any time, so the slots
 * test them before use.
 */
#include "frame/task_buttons.h"

#include <qvx/qt/desktop_links.h>
#include <qvx/qt/document.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/formatting.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/task_bar.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStyle>
#include <QUrl>

#include "files/names.h"

namespace qvx::qt::frame {

namespace {

// The menu's texts are translated as the task button's, whatever namespace the class lives in.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TaskButton)
};

// Room between the text and the button's edges.
constexpr int text_margin = 4;
const QString ellipsis = "...";

// The name of the file that `text` names, or `text` itself when it is no path. A "\\" is a character of the name where
// the name as written is an existing file, else a separator, as Windows writes it; only then is the file looked for.
QString file_part(const QString& text) {
    // A text without a backslash is split as it stands, which spares the disk a lookup at each
    // paint.
    const files::NameParts parts = text.contains('\\') ? files::existing_parts(text) : files::parts_as_written(text);
    // Shorter than the text where a separator came before the name.
    if (parts.name.size() < text.size()) {
        return parts.name;
    }
    // With no separator, a drive prefix is still taken off: "C:plan.dat" gives "plan.dat".
    return text.size() >= 2 && text[1] == ':' ? text.mid(2) : text;
}

// A sub-window without a document has nobody to ask and counts as agreeing.
bool agrees_to_close(QVX_QT_MdiSubWindow& sub) {
    return sub.getDocument() == nullptr || sub.getDocument()->canCloseFrame();
}

}  // namespace

QString task_button_text(const QString& full_text, const QFontMetrics& metrics, int width, int margin) {
    QString text = file_part(full_text);
    // The name fits while its width plus both margins stays below the button's width: at width 100
    // and margin 20, 75 pixels fit (99) and 76 do not (100). Stopping at the bare ellipsis ends
    // the loop on buttons too narrow for anything.
    while (text != ellipsis && metrics.horizontalAdvance(text) + text_margin + margin >= width) {
        // Four characters go and three dots come, so each round is one shorter: "Neubau.dat"
        // becomes "Neubau...", then "Neuba...". From the second round on, the four include the old
        // dots.
        text = text.left(qvx_qt_wholeCharacterCut(text, static_cast<int>(text.size()) - 4)) + ellipsis;
    }
    return text;
}

TaskButton::TaskButton(const QIcon& icon, const QString& text, QWidget* target, QVX_QT_TaskBar* parent,
                       const char* name)
    : QVX_QT_ToolButton(parent, name), full_text(text), target(target) {
    setAutoRaise(true);
    setIcon(icon);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMinimumWidth(QVX_QT_TaskBar::minimumButtonWidth());
    setCheckable(true);
    connect(this, SIGNAL(clicked()), this, SLOT(slotActivate()));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, SIGNAL(customContextMenuRequested(const QPoint&)), this, SLOT(slotContextMenu(const QPoint&)));
}

void TaskButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    // Covers one edge and the icon; task_button_text adds the margin of the other edge. A 16 pixel
    // icon gives 20 here and 24 in all.
    int margin = text_margin;
    if (!icon().isNull()) {
        const QList<QSize> sizes = icon().availableSizes(QIcon::Normal, QIcon::Off);
        margin += sizes.isEmpty() ? 0 : sizes.first().width();
    }
    const QString shown = qvx_qt_entryText(task_button_text(full_text, fontMetrics(), width(), margin));
    // Setting the text asks for another paint, so doing it without this test would repaint without
    // end.
    if (shown != text()) {
        setText(shown);
    }
}

QSize TaskButton::sizeHint() const {
    // The width does not depend on the text shown; otherwise shortening the text would shrink the
    // button, which would shorten it again.
    return {minimumWidth(), QVX_QT_ToolButton::sizeHint().height()};
}

// Includes this button. The order is that of the parent's children, which the left and right
// entries take as the order on the bar.
QList<TaskButton*> TaskButton::siblings() const {
    QList<TaskButton*> buttons;
    if (parent() != nullptr) {
        for (QObject* child : parent()->children()) {
            if (auto* button = qobject_cast<TaskButton*>(child)) {
                buttons << button;
            }
        }
    }
    return buttons;
}

void TaskButton::closeSubWindows(const QList<TaskButton*>& buttons) {
    // Each close takes a button off the bar, so the sub-windows are gathered first.
    QList<QPointer<QVX_QT_MdiSubWindow>> subs;
    for (TaskButton* button : buttons) {
        if (auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(button->target.data())) {
            subs << sub;
        }
    }
    for (const QPointer<QVX_QT_MdiSubWindow>& sub : subs) {
        // One close may destroy other sub-windows, hence the guarded pointers. A document that
        // refuses keeps its own window open, and the loop goes on with the rest.
        if (sub != nullptr && agrees_to_close(*sub)) {
            sub->close();
        }
    }
}

void TaskButton::slotCopyPath() {
    QApplication::clipboard()->setText(full_text);
}

void TaskButton::slotOpenFolder() {
    const QString file = files::existing_file(full_text);
    if (!file.isEmpty()) {
        qvx_qt_openOnDesktop(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
    }
}

void TaskButton::slotActivate() {
    if (auto* bar = qobject_cast<QVX_QT_TaskBar*>(parent()); bar != nullptr && target != nullptr) {
        bar->activateTaskButton(target);
    }
}

void TaskButton::slotClose() {
    if (target == nullptr) {
        return;
    }
    // Only a QVX_QT_MdiSubWindow has a document to ask; other targets are closed directly.
    if (auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(target.data()); sub != nullptr && !agrees_to_close(*sub)) {
        return;
    }
    target->close();
}

void TaskButton::slotCloseAll() {
    closeSubWindows(siblings());
}

void TaskButton::slotCloseAllButThis() {
    QList<TaskButton*> others = siblings();
    others.removeAll(this);
    closeSubWindows(others);
}

void TaskButton::slotCloseAllLeft() {
    const QList<TaskButton*> buttons = siblings();
    // For the second of three buttons the index is 1, so mid(0, 1) takes the first. A button not
    // in the list has index -1, which becomes 0 and closes nothing.
    closeSubWindows(buttons.mid(0, std::max(0, static_cast<int>(buttons.indexOf(this)))));
}

void TaskButton::slotCloseAllRight() {
    const QList<TaskButton*> buttons = siblings();
    const int at = buttons.indexOf(this);
    // Without the test, an index of -1 would make this mid(0) and close every sub-window.
    closeSubWindows(at < 0 ? QList<TaskButton*>() : buttons.mid(at + 1));
}

void TaskButton::slotContextMenu(const QPoint& pos) {
    const int count = siblings().size();
    // Given the bar as parent rather than this button, so the menu does not depend on the button's
    // life.
    auto& menu = *new QVX_QT_Menu(parentWidget(), "menu_taskbutton");
    // The entries act once the menu has closed, from the event loop, so that a button whose sub-window
    // closes is not deleted while its menu still runs.
    const auto add = [this, &menu](const QIcon& icon, const QString& text, void (TaskButton::*slot)()) {
        QAction* entry = menu.addAction(icon, text);
        connect(entry, &QAction::triggered, this, slot, Qt::QueuedConnection);
    };
    add(qvx_qt_icon(1101, 16), Texts::tr("Copy Path"), &TaskButton::slotCopyPath);
    add(qvx_qt_icon(2005, 16), Texts::tr("Explorer"), &TaskButton::slotOpenFolder);
    menu.addSeparator();
    add(style()->standardIcon(QStyle::SP_TitleBarNormalButton), Texts::tr("Activate"), &TaskButton::slotActivate);
    menu.addSeparator();
    if (count > 1) {
        add(QIcon(qvx_qt_pixmap(1005, 16)), Texts::tr("Close all"), &TaskButton::slotCloseAll);
        add(QIcon(), Texts::tr("Close all but this"), &TaskButton::slotCloseAllButThis);
    }
    // With two buttons, left and right could offer nothing beyond "Close all but this".
    if (count > 2) {
        add(QIcon(), Texts::tr("Close all left"), &TaskButton::slotCloseAllLeft);
        add(QIcon(), Texts::tr("Close all right"), &TaskButton::slotCloseAllRight);
    }
    add(style()->standardIcon(QStyle::SP_TitleBarCloseButton), Texts::tr("Close"), &TaskButton::slotClose);
    const QPoint global = mapToGlobal(pos);
    // Opens the menu upwards, as the bar lies at the bottom. For a height of 200 and a click at y
    // 900 the top is at 710 and the bottom at 910, so the pointer is just inside the lower left
    // corner.
    const int y = static_cast<int>(global.y() - 0.95 * menu.sizeHint().height());
    qvx::qt::runPopup(&menu, QPoint(global.x() - 12, y));
}

DockButton::DockButton(const QIcon& icon, QWidget* target, QVX_QT_TaskBar* parent, const char* name)
    : QVX_QT_ToolButton(parent, name), target(target) {
    setIcon(icon);
    setAutoRaise(true);
    setCheckable(true);
    connect(this, SIGNAL(clicked()), this, SLOT(slotActivate()));
    // The target may be any widget, and not every class has this signal. Where it exists, the
    // button also follows changes made elsewhere, such as the window being closed by its own
    // controls.
    if (target->metaObject()->indexOfSignal("visibilityChanged(bool)") >= 0) {
        connect(target, SIGNAL(visibilityChanged(bool)), this, SLOT(slotShow(bool)));
    }
}

void DockButton::slotActivate() {
    if (target != nullptr) {
        // Decided by the target's real visibility, not by whether the button is pressed.
        target->setVisible(!target->isVisible());
    }
}

void DockButton::slotShow(bool bShow) {
    setChecked(bShow);
}

}  // namespace qvx::qt::frame
