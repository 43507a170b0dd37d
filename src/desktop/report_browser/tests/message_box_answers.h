#pragma once
// Answers to the message boxes that the code under test opens, given before the box comes up.

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

namespace pgrview_test {

/// Answers the next message box that shows while it lives with `button`, or as its Escape key would where the
/// box has no such button, and keeps the box's text. Fails the test at the line that made it when no message box
/// shows, or when the window that shows is another.
class BoxAnswer {
  public:
    explicit BoxAnswer(QMessageBox::StandardButton button = QMessageBox::Ok,
                       qvx::testing::CallSite where = qvx::testing::CallSite::here())
        : answer_(qvx::testing::answer_as<QMessageBox>([this, button](QMessageBox& box) {
                      said_ = box.text();
                      if (QAbstractButton* chosen = box.button(button)) {
                          chosen->click();
                      } else {
                          box.reject();
                      }
                  }),
                  where) {}

    /// The text of the box answered; empty until then.
    const QString& said() const { return said_; }

  private:
    QString said_;
    qvx::testing::ModalAnswer answer_;
};

}  // namespace pgrview_test
