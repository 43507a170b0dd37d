#pragma once
// Acting on the modal windows that a call under test opens: `onNextModal` runs an action on the next modal
// window that is not `outer`, as soon as it shows.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void onNextModal(std::function<void(QWidget*)> action, QWidget* outer = nullptr) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, outer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == outer)
            return;
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start();
}
