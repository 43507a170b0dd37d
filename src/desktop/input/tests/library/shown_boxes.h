#pragma once
// The texts of the message boxes shown while an object lives, each answered with the same button.

#include <qvx/qt/message_box_answers.h>

#include <QMessageBox>
#include <QStringList>

struct ShownBoxes {
    explicit ShownBoxes(int answer = QMessageBox::Ok)
        : answerer([this, answer](const qvx::qt::ShownMessageBox& box) {
              texts << box.text;
              return answer;
          }) {}

    QStringList texts;
    qvx::qt::ScopedMessageBoxAnswerer answerer;
};
