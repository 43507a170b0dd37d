// "Input Text", the dialog of an inserted text, and what the entry commands ask the user.

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "pgrview/entry_commands.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/line_edit.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/text_edit.h"
#include "qvx/t/file_pick.h"

// Puts the questions of the entry commands to the user: yes/no boxes, error messages, the picture
// file picker and the "Input Text" dialog. One dialog class serves both inserting and editing: the
// command builds it, presets it through its setters, runs it through the prompts and reads title,
// text and place only after it was accepted. OK is refused while the title is empty, so an
// accepted dialog has one.
bool EntryPrompts::ask(QWidget* parent, const QString& caption, const QString& text) {
    return QVX_QT_MessageBox::question(parent, caption, text, QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

void EntryPrompts::error(QWidget* parent, const QString& text) {
    qvx_qt_errorMessage(parent, text);
}

bool EntryPrompts::pickPictureFile(QWidget* parent, QString& name, bool open) {
    QVX_T_FilePick* pick = GetFilePick();
    // The filter list belongs to a picker that others use too, so it is saved here and restored
    // after the prompt, also when the user cancels.
    pick->SaveFilterList();
    pick->ClearFilterList();
    pick->AppendFilter(QVX_T_FilterPictures);
    pick->SetFilterIndex(0);
    pick->SetOfnFlags(QVX_T_KeepCurrentFolder);
    // Only saving passes a default extension, ".png"; for opening it is empty.
    const bool chosen = pick->PromptFileName(name, open, open ? QString() : QStringLiteral(".png"), parent);
    pick->ResetSavedFilterList();
    return chosen;
}

int EntryPrompts::run(QDialog& dialog) {
    return dialog.exec();
}

EntryPrompts& userPrompts() {
    // Made at the first call and shared by all callers until the program ends.
    static EntryPrompts prompts;
    return prompts;
}

InputDlg::InputDlg(QWidget* parent, const QString& current) : QVX_QT_Dialog(parent, "input_dlg", true) {
    setWindowTitle(tr("Input Text"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Title"), this), 0, 0);
    title_ = new QVX_QT_LineEdit(this, "title");
    grid->addWidget(title_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Text"), this), 1, 0);
    text_ = new QVX_QT_TextEdit(this, "inputtext");
    // Room for about 80 digits: eight times the width of ten. At 7 pixels a digit that is 560
    // pixels.
    text_->setMinimumWidth(8 * text_->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")));
    grid->addWidget(text_, 2, 0, 1, 4);
    after_ = new QCheckBox(tr("Insert after: \"%1\"").arg(current), this);
    after_->setObjectName(QStringLiteral("check_after"));
    grid->addWidget(after_, 3, 0, 1, 3);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    grid->addWidget(buttons, 3, 3);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &InputDlg::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    title_->setFocus();
}

// A preset title means that an existing text is edited. Its place does not change, so the box for
// the place is hidden.
void InputDlg::setTitle(const QString& title) {
    title_->setText(title);
    after_->hide();
}

void InputDlg::setText(const QString& text) {
    text_->setPlainText(text);
}

// Switching off only unlocks the box; a tick set before stays.
void InputDlg::forceInsertAfter(bool on) {
    if (on) after_->setChecked(true);
    after_->setEnabled(!on);
}

QString InputDlg::title() const {
    return title_->text();
}

QString InputDlg::text() const {
    return text_->toPlainText();
}

bool InputDlg::insertAfter() const {
    return after_->isChecked();
}

void InputDlg::slotOk() {
    // The dialog stays open with its text intact and the cursor back in the title field.
    if (title_->text().isEmpty()) {
        userPrompts().error(this, tr("There is no title defined. Please input a title first."));
        title_->setFocus();
        return;
    }
    accept();
}
