#include "qvx/h/new_number_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/message_box.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"

namespace {

/// The largest number the field takes. Below 1 no largest number is given, and the numbers stay those an int
/// holds: the lower limit of 1 must hold either way, and limits from 1 to below 1 would be none.
int largest_number(int maxNumber) {
    return maxNumber >= 1 ? maxNumber : std::numeric_limits<int>::max();
}

}  // namespace

QVX_H_NewNumberDialog::QVX_H_NewNumberDialog(const QString& caption, const std::set<int>& usedNumbers, int maxNumber,
                                             int proposed, QWidget* parent)
    : QVX_QT_Dialog(parent), usedNumbers_(usedNumbers) {
    setCaption(caption);
    StructLineEdit rec;
    rec.kind = 0;
    rec.minVal = 1.0;
    rec.maxVal = largest_number(maxNumber);
    rec.val = proposed == qvx::h::no_value ? proposal(usedNumbers, largest_number(maxNumber)) : proposed;
    edit_ = new QVX_H_LineEdit(this, &rec, "name1", QString(""), QString(""), true);

    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "buttons");
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QVX_H_NewNumberDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("New number:"), this));
    row->addWidget(edit_);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(buttons);

    edit_->setFocus();
    edit_->selectAll();
}

QVX_H_NewNumberDialog::QVX_H_NewNumberDialog(const QString& caption, const std::set<int>& usedNumbers, int maxNumber,
                                             QWidget* parent)
    : QVX_H_NewNumberDialog(caption, usedNumbers, maxNumber, static_cast<int>(qvx::h::no_value), parent) {}

QVX_H_NewNumberDialog::~QVX_H_NewNumberDialog() = default;

int QVX_H_NewNumberDialog::proposal(const std::set<int>& usedNumbers, int maxNumber) {
    int number = 1;
    for (auto used = usedNumbers.lower_bound(number); used != usedNumbers.end() && *used == number; ++used)
        ++number;
    return number <= maxNumber ? number : 1;
}

int QVX_H_NewNumberDialog::getNumber() const {
    return static_cast<int>(std::trunc(edit_->getVal()));
}

void QVX_H_NewNumberDialog::accept() {
    // A number out of range is no answer (the last accepted one would be taken silently): the field shows its
    // own message, once. It has already shown it when Return or a lost focus read the input just before; a
    // box of the dialog's own would take the focus from the field and make it read and show it again.
    bool showMessage = true;
    edit_->readVal(&showMessage, false);
    if (edit_->getErrorState() > 0) {
        edit_->setFocus();
        return;
    }
    // A cleared field is no number either, though its read leaves the number it held before: it is refused as a
    // finished input is, with the field's message.
    if (const int finished = edit_->finishedState(); finished > 0) {
        edit_->setErrorState(finished, StructLineEditErrorValues());
        edit_->setRed();
        qvx_qt_errorMessage(edit_->lineErrorMessage(finished), true);
        edit_->setFocus();
        return;
    }
    if (usedNumbers_.count(getNumber())) {
        QVX_QT_MessageBox::critical(this, tr("Already used"),
                                    tr("This number is already used! Please choose another one."), QString());
        return;
    }
    QDialog::accept();
}

int QVX_H_NewNumberDialog::getNewNumber(const QString& caption, const std::set<int>& usedNumbers, int maxNumber,
                                        int proposed, QWidget* parent) {
    QVX_H_NewNumberDialog dialog(caption, usedNumbers, maxNumber, proposed, parent);
    if (dialog.exec() != QDialog::Accepted)
        return static_cast<int>(qvx::h::no_value);
    return dialog.getNumber();
}

int QVX_H_NewNumberDialog::getNewNumber(const QString& caption, const std::set<int>& usedNumbers, int maxNumber,
                                        QWidget* parent) {
    return getNewNumber(caption, usedNumbers, maxNumber, static_cast<int>(qvx::h::no_value), parent);
}
