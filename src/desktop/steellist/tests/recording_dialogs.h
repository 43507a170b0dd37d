#pragma once
// Message boxes and file dialogs that a test answers: it reads the texts shown and chooses the answers.

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "qvx/t/user_dialogs.h"

class RecordingDialogs final : public QVX_T_UserDialogs {
  public:
    RecordingDialogs() : previous_(qvx_t_setUserDialogs(this)) {}
    ~RecordingDialogs() override { qvx_t_setUserDialogs(previous_); }

    Answer message(const QString& text, Buttons) override {
        messages << text;
        if (onMessage) onMessage(text);
        return answer;
    }
    /// The next of `fileAnswers`, else `chosenFiles`.
    QStringList chooseFiles(const QVX_T_FileRequest& request) override {
        requests << request;
        return fileAnswers.isEmpty() ? chosenFiles : fileAnswers.takeFirst();
    }

    /// `choice`, or the choice proposed while it is unset.
    int choose(const QVX_T_ChoiceRequest& request) override {
        choiceRequests << request;
        if (onChoice) onChoice(request);
        return choice.value_or(request.proposed);
    }

    QStringList messages;
    Answer answer = Accepted;
    QStringList chosenFiles;
    QList<QStringList> fileAnswers;
    QList<QVX_T_FileRequest> requests;
    std::optional<int> choice;
    QList<QVX_T_ChoiceRequest> choiceRequests;
    /// Runs when a message is shown, as the user would act while it is open.
    std::function<void(const QString&)> onMessage;
    /// Runs when a choice is asked, as another program may act while it is open.
    std::function<void(const QVX_T_ChoiceRequest&)> onChoice;

  private:
    QVX_T_UserDialogs* previous_;
};
