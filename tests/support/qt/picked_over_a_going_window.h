#pragma once
// Picking a context menu's entry whose dialog shows while another handler deletes the window under the menu.

#include <modal_answer.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>

namespace qvx::testing {

/// What became of the menu: whether it still lived as its window went, and whether it had gone once the pick
/// returned. Qt still writes to a menu once its chosen entry's handler returns, so it must outlive its window.
struct MenuOverAGoneWindow {
    bool outlived_window = false;
    bool gone_after = false;
};

/// Opens the context menu of `target` at `at` (in its coordinates), picks the entry `entry` with Return and, as the
/// modal dialog that entry shows comes, runs `delete_window`.
inline MenuOverAGoneWindow pick_while_window_goes(QWidget& target, const QPoint& at, const QString& entry,
                                                  const std::function<void()>& delete_window) {
    QPointer<QWidget> menu_shown;
    MenuOverAGoneWindow result;
    {
        const ModalAnswer deleting([&](QWidget*) {
            delete_window();
            result.outlived_window = !menu_shown.isNull();
        });
        const auto picking = ModalAnswer::popup(answer_as<QMenu>([&](QMenu& menu) {
            menu_shown = &menu;
            for (QAction* action : menu.actions()) {
                if (action->text() == entry)
                    menu.setActiveAction(action);
            }
            QTest::keyClick(&menu, Qt::Key_Return);
        }));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
        QApplication::sendEvent(&target, &event);
    }
    result.gone_after = menu_shown.isNull();
    return result;
}

}  // namespace qvx::testing
