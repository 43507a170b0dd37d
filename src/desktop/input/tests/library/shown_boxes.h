#pragma once
// The texts of the message boxes shown while an object lives, each answered with OK.

#include <qvx/qt/message_box_answers.h>

#include <QMessageBox>
#include <QStringList>

struct ShownBoxes {
    QStringList texts;
    qvx::qt::ScopedMessageBoxAnswerer answerer{[this](const qvx::qt::ShownMessageBox& box) {
        texts << box.text;
        return int(QMessageBox::Ok);
    }};
};
