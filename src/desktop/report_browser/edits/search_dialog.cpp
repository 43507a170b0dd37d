/*
 * Builds the search dialog and reports what was chosen in it. initSearch prepares it with a
 * direction and a list of earlier texts; searchText, searchKind and searchFlags then read the
 * widgets directly, so they give the state at the moment of the call. The icons depend on the
 * direction and are refreshed by slotSetIcons.
 */
#include "pgrview/search_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "pgrview/text_search.h"
#include "qvx/qt/pictures.h"

namespace {

/// The icons of the kinds and of the direction, forward and backward.
struct IconPair {
    int forward;
    int backward;
};
// Indexed by the same number as kinds_ and kindIcons_, so the order of the rows has to agree with
// the SearchKind constants.
constexpr IconPair kind_icons[] = {{2724, 2725}, {2726, 2727}, {2728, 2729}};
constexpr IconPair direction_icon = {2722, 2723};
constexpr int icon_size = 16;

// The parent decides the grouping: radio buttons with the same parent exclude each other, so the
// kinds and the ranges stay independent through their group boxes.
QRadioButton* radio(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

SearchDlg::SearchDlg(QWidget* parent, const char* name) : QVX_QT_Dialog(parent, name, true) {
    setWindowTitle(tr("Search"));
    auto* grid = new QGridLayout(this);
    text_ = new QComboBox(this);
    text_->setObjectName(QStringLiteral("such_box"));
    text_->setEditable(true);
    // Applies to texts the user enters; items added by code, as in initSearch, are not checked for
    // duplicates.
    text_->setDuplicatesEnabled(false);
    grid->addWidget(text_, 0, 0, 1, 3);

    auto* lookFor = new QGroupBox(tr("Look for"), this);
    auto* kinds = new QGridLayout(lookFor);
    const char* kind_names[] = {"radio_text", "radio_errors", "radio_warnings"};
    const QString kind_texts[] = {tr("Text"), tr("Erros"), tr("Warnings")};
    for (int kind = 0; kind < 3; ++kind) {
        kindIcons_[kind] = new QLabel(lookFor);
        kinds_[kind] = radio(kind_texts[kind], kind_names[kind], lookFor);
        kinds->addWidget(kindIcons_[kind], kind, 0);
        kinds->addWidget(kinds_[kind], kind, 1);
    }
    kinds_[SearchKindText]->setChecked(true);
    grid->addWidget(lookFor, 1, 0);

    auto* range = new QGroupBox(tr("Range"), this);
    auto* ranges = new QGridLayout(range);
    // Not kept as a member, since searchFlags takes this range when neither of the other two is
    // checked.
    auto* cursor = radio(tr("From Cursor"), "radio_cursor", range);
    cursor->setChecked(true);
    around_ = radio(tr("Around"), "radio_around", range);
    full_ = radio(tr("Full Text"), "radio_full", range);
    ranges->addWidget(cursor, 0, 1);
    ranges->addWidget(around_, 1, 1);
    ranges->addWidget(full_, 2, 1);
    grid->addWidget(range, 1, 1);

    auto* buttons = new QGridLayout;
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("button_ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("button_cancel"));
    buttons->addWidget(ok, 0, 2);
    buttons->addWidget(cancel, 1, 2);
    buttons->setRowStretch(2, 1);
    directionIcon_ = new QLabel(this);
    backward_ = new QCheckBox(tr("Backwards"), this);
    backward_->setObjectName(QStringLiteral("check_back"));
    buttons->addWidget(directionIcon_, 3, 0);
    buttons->addWidget(backward_, 3, 1, 1, 2);
    grid->addLayout(buttons, 1, 2);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(backward_, &QCheckBox::toggled, this, &SearchDlg::slotSetIcons);
    // The check box has not toggled yet, so the first icons have to be set by hand.
    slotSetIcons();
}

// Replaces the texts of an earlier run. `history` may be null, which leaves the list empty, and it
// must not be this dialog's own box, which is cleared before the history is read.
void SearchDlg::initSearch(bool backward, QComboBox* history) {
    {
        // Keeps toggled from calling slotSetIcons here; the call below refreshes the icons once,
        // whether or not the state changed.
        const QSignalBlocker blocker(backward_);
        backward_->setChecked(backward);
    }
    slotSetIcons();
    text_->clear();
    if (history) {
        for (int at = 0; at < history->count(); ++at) text_->addItem(history->itemText(at));
        // Comes after the items, because the first item added to an empty box becomes current and
        // sets the edit text itself.
        text_->setEditText(history->currentText());
    }
    text_->setFocus();
    // With the text selected, typing replaces it at once.
    if (QLineEdit* edit = text_->lineEdit()) edit->selectAll();
}

// The range "From Cursor" has no flag: searching backward from the cursor gives SearchBackward
// alone.
int SearchDlg::searchFlags() const {
    int flags = around_->isChecked() ? SearchAround : full_->isChecked() ? SearchFullText : 0;
    if (backward_->isChecked()) flags |= SearchBackward;
    return flags;
}

int SearchDlg::searchKind() const {
    // Text is left out of the loop because it is the answer when neither of the others is checked.
    for (int kind = SearchKindErrors; kind <= SearchKindWarnings; ++kind)
        if (kinds_[kind]->isChecked()) return kind;
    return SearchKindText;
}

QString SearchDlg::searchText() const { return text_->currentText(); }

// Reads the check box instead of taking the signal's argument, so it can also be called directly.
void SearchDlg::slotSetIcons() {
    const bool back = backward_->isChecked();
    for (int kind = 0; kind < 3; ++kind)
        kindIcons_[kind]->setPixmap(
            qvx_qt_pixmap(back ? kind_icons[kind].backward : kind_icons[kind].forward, icon_size));
    directionIcon_->setPixmap(qvx_qt_pixmap(back ? direction_icon.backward : direction_icon.forward, icon_size));
}
