#pragma once
// Answering the system's message boxes without showing them: a test installs an answerer, and every static
// call of QVX_QT_MessageBox (`information`, `question`, `yesNo`...) hands its box to it and answers what it
// answers, as the call would have for the user's choice.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace qvx::qt {

/// A box as it would have been shown.
struct ShownMessageBox {
    QMessageBox::Icon icon;
    QString title;  ///< with the product prefix
    QString text;
};

/// Answers a box in place of the user: a button code for the calls by codes (QMessageBox::Yes for `yesNo`), the
/// number of a button for the calls by texts.
using MessageBoxAnswerer = std::function<int(const ShownMessageBox&)>;

/// Installs `answerer` and answers the one it replaces; an empty answerer shows the boxes again.
MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer);

/// Installs an answerer for the life of the object and puts the previous one back at its end.
class ScopedMessageBoxAnswerer {
  public:
    explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
        : previous_(setMessageBoxAnswerer(std::move(answerer))) {}
    ScopedMessageBoxAnswerer(const ScopedMessageBoxAnswerer&) = delete;
    ScopedMessageBoxAnswerer& operator=(const ScopedMessageBoxAnswerer&) = delete;
    ~ScopedMessageBoxAnswerer() { setMessageBoxAnswerer(std::move(previous_)); }

  private:
    MessageBoxAnswerer previous_;
};

}  // namespace qvx::qt
