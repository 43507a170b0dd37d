#pragma once
// Answers to the message boxes that the code under test opens, given before the box comes up.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <memory>

namespace pgrview_test {

/// Closes the next message box, 50 ms from now, by accepting it; the box's text, once it was closed.
inline std::shared_ptr<QString> answerMessage() {
    auto said = std::make_shared<QString>();
    QTimer::singleShot(50, [said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *said = box->text();
            box->accept();
        }
    });
    return said;
}

}  // namespace pgrview_test
