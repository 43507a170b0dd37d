#pragma once
// Answers to the message boxes that the code under test opens, given before the box comes up.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <memory>

namespace pgrview_test {

/// Accepts the next message box as soon as it shows, however long the code under test takes to open it;
/// the box's text, once it was closed. Nothing is answered once the text is no longer kept.
inline std::shared_ptr<QString> answerMessage() {
    auto said = std::make_shared<QString>();
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, kept = std::weak_ptr<QString>(said)] {
        const std::shared_ptr<QString> text = kept.lock();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (text && box == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (text) {
            *text = box->text();
            box->accept();
        }
    });
    poll->start();
    return said;
}

}  // namespace pgrview_test
