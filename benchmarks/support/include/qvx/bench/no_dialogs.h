#pragma once

// Message boxes and file dialogs that nobody answers: a benchmark run must show none, so the first one ends it.

#include <cstdio>
#include <cstdlib>

#include "qvx/t/user_dialogs.h"

namespace qvx::bench {

/// Installed in place of the desktop's dialogs for as long as it lives.
class NoDialogs final : public QVX_T_UserDialogs {
  public:
    NoDialogs() : previous_(qvx_t_setUserDialogs(this)) {}
    ~NoDialogs() override { qvx_t_setUserDialogs(previous_); }
    NoDialogs(const NoDialogs&) = delete;
    NoDialogs& operator=(const NoDialogs&) = delete;

    Answer message(const QString& text, Buttons) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.toUtf8().constData());
        std::abort();
    }
    QStringList chooseFiles(const QVX_T_FileRequest&) override { return {}; }
    int choose(const QVX_T_ChoiceRequest&) override { return -1; }

  private:
    QVX_T_UserDialogs* previous_;
};

}  // namespace qvx::bench
