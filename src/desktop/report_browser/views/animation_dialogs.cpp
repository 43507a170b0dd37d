/*
 * Asks which pictures an animation should run through and how long it pauses between them.
 * AnimationSelectionDialog offers all pictures, a typed range or one entry of the document's
 * picture list; its choice is read after the dialog is accepted, through entry() and frames().
 * AnimationSettingsDialog edits just the pause. The two run functions at the end show the dialogs
 * modally and pass an accepted choice on, to the view or to pgrInit, while a cancelled dialog
 * changes nothing.
 */
#include "pgrview/animation_dialogs.h"

#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_proxy.h"
#include "qvx/qt/advanced_slider.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/group_box.h"
#include "qvx/qt/int_edit.h"
#include "qvx/qt/label.h"
#include "qvx/qt/layouts.h"
#include "qvx/qt/radio_button.h"

namespace {

// The slider's kind for whole numbers.
constexpr int integerSlider = 0;
constexpr int longestPause = 1000;
constexpr int pauseStep = 100;

// The row is a child of the dialog, which deletes it, but the caller still has to put it into a
// layout.
QVX_QT_Ok* addOkCancel(QVX_QT_Dialog* dialog) {
    auto* buttons = new QVX_QT_Ok(dialog, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    QObject::connect(buttons->cmdOk(), &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons->cmdCancel(), &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

/// The number typed in `edit`; one beyond int's range is held to it rather than read as no number (0).
int typedNumber(const QVX_QT_IntEdit& edit) {
    bool number = false;
    const double value = edit.text().trimmed().toDouble(&number);
    // Text that is no number, an empty field for example, falls back on the edit's own value().
    if (!number) return edit.value();
    // Converting a double outside int's range is undefined in C++, so the clamp must come before
    // the cast. A typed 99999999999 becomes 2147483647, and 2.9 is cut to 2.
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// Gives null when the view has no document or the document has no picture proxy. The list is not
// copied here but looked up again at each use, so callers check the pointer and the index each
// time.
const std::vector<RpqNode*>* pictureEntries(const JvxView& view) {
    RpqProxy* proxy = view.document() ? view.document()->rpqProxy() : nullptr;
    return proxy ? &proxy->pictureModules() : nullptr;
}

}  // namespace

AnimationSelectionDialog::AnimationSelectionDialog(JvxView& view, QWidget* parent)
    : QVX_QT_Dialog(parent, "dlg_animation"), view_(view) {
    setWindowTitle(tr("Animation Selection"));
    auto* layout = new QVX_QT_VBoxLayout(this, "layout_animation");
    auto* group = new QVX_QT_GroupBox(tr("Selection to do Animation"), this, "group_selection");
    auto* rows = new QVX_QT_VBoxLayout(group, "layout_selection");
    layout->addWidget(group);

    all_ = new QVX_QT_RadioButton(tr("All Pictures"), this, "radio_all");
    all_->setChecked(true);
    rows->addWidget(all_);

    auto* rangeRow = new QVX_QT_HBoxLayout();
    range_ = new QVX_QT_RadioButton(tr("from"), this, "radio_fromto");
    from_ = new QVX_QT_IntEdit(this, "edit_von");
    from_->setValue(1);
    to_ = new QVX_QT_IntEdit(this, "edit_bis");
    to_->setValue(view.pageCount());
    // The sample text makes the field wide enough for five digits with some room at the sides,
    // whatever the font.
    const int width = QFontMetrics(from_->font()).horizontalAdvance(QStringLiteral("_88888_"));
    from_->setFixedWidth(width);
    to_->setFixedWidth(width);
    rangeRow->addWidget(range_);
    rangeRow->addWidget(from_);
    rangeRow->addWidget(new QVX_QT_Label(tr("to"), this, "label_to", Qt::WindowFlags()));
    rangeRow->addWidget(to_);
    rangeRow->addStretch();
    rows->addLayout(rangeRow);
    for (QVX_QT_IntEdit* edit : {from_, to_})
        connect(edit, &QLineEdit::textEdited, range_, [this] { range_->setChecked(true); });

    auto* entryRow = new QVX_QT_HBoxLayout();
    entry_ = new QVX_QT_RadioButton(tr("Modul"), this, "radio_modul");
    entries_ = new QVX_QT4_ComboBox(this, "combo_modul");
    const std::vector<RpqNode*>* list = pictureEntries(view);
    // Items are added in list order, so the combo box index equals the index into the list;
    // frames() and entry() depend on that. The visible numbers start at 1.
    if (list)
        for (std::size_t i = 0; i < list->size(); ++i)
            entries_->addItem(QStringLiteral("%1.  %2").arg(i + 1).arg((*list)[i]->displayText()));
    // Without any picture entries the third choice is disabled, so it cannot be checked by the
    // user.
    const bool haveEntries = list && !list->empty();
    entry_->setEnabled(haveEntries);
    entries_->setEnabled(haveEntries);
    // The activated signal is sent when the user picks an item, not when items are added by code.
    // Filling the box above therefore leaves "All Pictures" checked; textEdited works the same way
    // for the range fields.
    connect(entries_, QOverload<int>::of(&QComboBox::activated), entry_, [this] { entry_->setChecked(true); });
    entryRow->addWidget(entry_);
    entryRow->addWidget(entries_);
    entryRow->addStretch();
    rows->addLayout(entryRow);
    rows->addStretch();

    layout->addWidget(addOkCancel(this));
}

// An empty result stands for all pictures, the choice left when neither of the other two buttons
// is checked. Typed numbers are passed on unchecked together with the page count, so the range
// function has to deal with reversed or too large ones.
std::vector<int> AnimationSelectionDialog::frames() const {
    if (range_->isChecked()) return animationRangeOfPictures(typedNumber(*from_), typedNumber(*to_), view_.pageCount());
    if (entry_->isChecked()) {
        const std::vector<RpqNode*>* list = pictureEntries(view_);
        const int index = entries_->currentIndex();
        if (list && index >= 0 && index < static_cast<int>(list->size()))
            return animationFramesOfEntry(view_, (*list)[index]);
        return animationRange(-1, -1);
    }
    return {};
}

// Gives null unless the entry choice is checked and its index still lies in the list.
// runAnimationSelection takes null as the sign to use frames() instead.
RpqNode* AnimationSelectionDialog::entry() const {
    const std::vector<RpqNode*>* list = pictureEntries(view_);
    const int index = entries_->currentIndex();
    if (!entry_->isChecked() || !list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

AnimationSettingsDialog::AnimationSettingsDialog(QWidget* parent) : QVX_QT_Dialog(parent, "dlg_animation") {
    setWindowTitle(tr("Animation Settings"));
    auto* grid = new QVX_QT_GridLayout(this, "layout_settings");
    pause_ = new QVX_QT_AdvancedSlider(this, integerSlider, "edit_pause");
    // The pause runs from 0 to 1000 ms in steps of 100. The range is set before the stored value
    // so that the slider takes the value against its final limits.
    pause_->setRange(0, longestPause, pauseStep);
    pause_->setRangeValue(pgrInit.animationPause());
    grid->addWidget(new QVX_QT_Label(tr("Interval between frames"), this, "label_pause", Qt::WindowFlags()), 0, 0);
    grid->addWidget(pause_, 0, 1);
    grid->addWidget(new QVX_QT_Label(tr("ms"), this, "label_ms", Qt::WindowFlags()), 0, 2);
    grid->addWidget(addOkCancel(this), 1, 0, 1, 3);
}

int AnimationSettingsDialog::pause() const { return pause_->getRangeValue(); }

void runAnimationSelection(JvxView& view, QWidget* parent) {
    AnimationSelectionDialog dialog(view, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // A chosen entry goes to the view as a node and not as a list of frames, so it has to be asked
    // for first; frames() covers the other choices.
    if (RpqNode* entry = dialog.entry())
        view.setAnimationEntry(entry);
    else
        view.setAnimationFrames(dialog.frames());
}

void runAnimationSettings(QWidget* parent) {
    AnimationSettingsDialog dialog(parent);
    if (dialog.exec() == QDialog::Accepted) pgrInit.setAnimationPause(dialog.pause());
}
