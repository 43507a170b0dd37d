/*
 * Places a caption and a line edit side by side in one box, as a StructBoxedEdit describes them,
 * and passes reading and writing on to the line edit. set() creates both children; until it has
 * run with a description the pointers are null, so writing does nothing and reading gives an empty
 * or undefined result. getVal and getText first have the line edit read its field and hand out a
 * result only if that succeeds, while text() returns the field as it stands.
 */
#include "qvx/h/boxed_line_edit.h"

#include <QLabel>
#include <QLineEdit>

#include "qvx/h/line_edit.h"
#include "qvx/h/unit_label.h"

namespace {

constexpr int undefined = -99999;
// Positive like a failed reading, so a caller's test for a status above 0 covers a missing line
// edit too.
constexpr int no_line_edit = 3;
constexpr int caption_after = 2;

}  // namespace

/// The children, owned by the box through their parent.
struct QVX_H_BoxedLineEdit::Parts {
    // The Qt parent deletes both widgets; destroying Parts leaves them alone.
    QVX_H_LineEdit* lineEdit = nullptr;
    QLabel* label = nullptr;
};

QVX_H_BoxedLineEdit::QVX_H_BoxedLineEdit(QWidget* parent, StructBoxedEdit* edit, const char* name)
    : QVX_QT_HBox(parent, name), parts_(std::make_unique<Parts>()) {
    set(edit);
}

// Defined here because the unique_ptr can delete Parts only where that type is complete.
QVX_H_BoxedLineEdit::~QVX_H_BoxedLineEdit() = default;

// Meant for one call with a description: each such call adds new children and takes none away. A
// null description leaves the box as it is.
void QVX_H_BoxedLineEdit::set(StructBoxedEdit* edit) {
    if (!edit)
        return;
    // Decided by the label alone, before the unit is appended: an edit with a unit but an empty
    // label gets no caption.
    const bool captioned = !edit->label.isEmpty();
    QString caption = edit->label;
    if (edit->strcLe.kind > 0)
        caption += " " + QVX_H_UnitLabel::dimString(edit->strcLe.kind);
    // The order of the addWidget calls is the order in the row, so this step runs either before or
    // after the line edit is added.
    const auto addCaption = [&] {
        parts_->label = new QLabel(caption, this);
        addWidget(parts_->label);
    };
    if (captioned && edit->labelSide != caption_after)
        addCaption();

    // Kept in a named variable so that the pointer from constData() stays valid during the call
    // below. A box named "width" names its field "width_ed".
    const QByteArray name = (objectName() + "_ed").toUtf8();
    parts_->lineEdit = QVX_H_LineEdit::createLineEdit(this, name.constData(), edit->text, edit->inputMask,
                                                      &edit->strcLe, edit->toolTip, edit->label, true);
    addWidget(parts_->lineEdit);
    if (captioned && edit->labelSide == caption_after)
        addCaption();
}

QVX_H_LineEdit* QVX_H_BoxedLineEdit::lineEdit() const {
    return parts_->lineEdit;
}

QLabel* QVX_H_BoxedLineEdit::label() const {
    return parts_->label;
}

// Writes the status on both paths, so the pointer must not be null. A status of 0 or below returns
// the number, a status of 1 returns -99999.
double QVX_H_BoxedLineEdit::getVal(int* status) {
    if (!parts_->lineEdit) {
        *status = no_line_edit;
        return undefined;
    }
    *status = parts_->lineEdit->readVal(nullptr, false);
    return *status <= 0 ? parts_->lineEdit->getVal() : undefined;
}

double QVX_H_BoxedLineEdit::getVal() {
    int status = 0;
    return getVal(&status);
}

QString QVX_H_BoxedLineEdit::getText(int* status) {
    if (!parts_->lineEdit) {
        *status = no_line_edit;
        return QString();
    }
    *status = parts_->lineEdit->readVal(nullptr, false);
    return *status <= 0 ? parts_->lineEdit->QLineEdit::text() : QString();
}

QString QVX_H_BoxedLineEdit::getText() {
    int status = 0;
    return getText(&status);
}

QString QVX_H_BoxedLineEdit::text() const {
    return parts_->lineEdit ? parts_->lineEdit->QLineEdit::text() : QString("");
}

void QVX_H_BoxedLineEdit::setText(const QString& text) {
    if (parts_->lineEdit)
        parts_->lineEdit->setText(text);
}

void QVX_H_BoxedLineEdit::setVal(const QString& text) {
    if (parts_->lineEdit)
        parts_->lineEdit->setVal(text);
}

void QVX_H_BoxedLineEdit::setVal(double value) {
    if (parts_->lineEdit)
        parts_->lineEdit->setVal(value);
}

void QVX_H_BoxedLineEdit::readXMLstring(const QString& xml) {
    if (parts_->lineEdit)
        parts_->lineEdit->readXMLstring(xml);
}

QString QVX_H_BoxedLineEdit::writeXMLstring() const {
    return parts_->lineEdit ? parts_->lineEdit->writeXMLstring() : QString("");
}

// Acts on the two children and leaves the enabled state of the box itself alone.
void QVX_H_BoxedLineEdit::setEnabled(bool on) {
    if (parts_->lineEdit)
        parts_->lineEdit->setEnabled(on);
    if (parts_->label)
        parts_->label->setEnabled(on);
}

void QVX_H_BoxedLineEdit::setDisabled(bool off) {
    setEnabled(!off);
}

void QVX_H_BoxedLineEdit::setShown(bool on) {
    if (parts_->lineEdit)
        parts_->lineEdit->setVisible(on);
    if (parts_->label)
        parts_->label->setVisible(on);
}

void QVX_H_BoxedLineEdit::setHidden(bool off) {
    setShown(!off);
}
