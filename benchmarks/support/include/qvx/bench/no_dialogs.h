#pragma once

// Message boxes and file dialogs that nobody answers: a benchmark run must show none, so the first one ends it
// with its text as the reason.

#include "qvx/bench/side_by_side.h"
#include "qvx/t/user_dialogs.h"

namespace qvx::bench {

/// Installed in place of the desktop's dialogs for as long as it lives.
class NoDialogs final : public QVX_T_UserDialogs {
  public:
    NoDialogs() : previous_(qvx_t_setUserDialogs(this)) {}
    ~NoDialogs() override { qvx_t_setUserDialogs(previous_); }
    NoDialogs(const NoDialogs&) = delete;
    NoDialogs& operator=(const NoDialogs&) = delete;

    /// Ends the run through fail(), with the program's name and the message as the reason.
    Answer message(const QString& text, Buttons) override {
        fail(this_benchmark() + " showed a message that nobody answers: " + text.toStdString());
    }
    QStringList chooseFiles(const QVX_T_FileRequest&) override { return {}; }
    int choose(const QVX_T_ChoiceRequest&) override { return -1; }

  private:
    QVX_T_UserDialogs* previous_;
};

}  // namespace qvx::bench
