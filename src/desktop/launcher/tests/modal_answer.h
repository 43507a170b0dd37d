#pragma once
// Answers the next modal window of a test from the event loop: a key pressed in it, or a step of the test's own.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Runs `step` on the modal window as soon as it is shown (with a limit of 5 s).
inline void when_modal(std::function<void(QWidget*)> step) {
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, step]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            step(modal);
        } else if (++*waited > 500) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

/// Presses `key` in the next modal window.
inline void press_in_modal(Qt::Key key) {
    when_modal([key](QWidget* modal) { QTest::keyClick(modal, key); });
}

/// Runs `step` on the next pop-up menu as soon as it is shown (with a limit of 5 s).
inline void when_popup(std::function<void(QWidget*)> step) {
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, step]() {
        QWidget* popup = QApplication::activePopupWidget();
        if ((popup && popup->isVisible()) || ++*waited > 500) {
            poll->stop();
            poll->deleteLater();
            if (popup) step(popup);
        }
    });
    poll->start(10);
}

/// A picture of the widget under build/screenshots/, to be looked at after a change that shows.
inline bool save_screenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    return widget.grab().save(folder + "/" + name);
}
