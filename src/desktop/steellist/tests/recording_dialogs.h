#pragma once
// Message boxes and file dialogs that a test answers: it reads the texts shown and chooses the answers.

#include <QStringList>

#include "qvx/t/user_dialogs.h"

class RecordingDialogs final : public QVX_T_UserDialogs {
  public:
    RecordingDialogs() : previous_(qvx_t_setUserDialogs(this)) {}
    ~RecordingDialogs() override { qvx_t_setUserDialogs(previous_); }

    Answer message(const QString& text, Buttons) override {
        messages << text;
        return answer;
    }
    QStringList chooseFiles(const QVX_T_FileRequest&) override { return chosenFiles; }

    QStringList messages;
    Answer answer = Accepted;
    QStringList chosenFiles;

  private:
    QVX_T_UserDialogs* previous_;
};
