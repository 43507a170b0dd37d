#pragma once
// Answers the next modal window of a test from the event loop: a key pressed in it, or a step of the test's own.

#include <QApplication>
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
