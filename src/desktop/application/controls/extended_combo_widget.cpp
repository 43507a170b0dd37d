/*
 * Joins a combo box with two step buttons and a multi-select button, and keeps the list of
 * selected ids, since the box can show only one current entry. Picks in the box, steps and
 * callers' choices meet in setSelected, which moves the box, adjusts the states of the entries let
 * go and taken, and reports the new list. For two or more ids the box shows an extra multi entry,
 * whose id is chosen when filling ends, so filling has to be finished before a multi-selection is
 * set.
 */
#include <qvx/qt/blockers.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/extended_combo_widget.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/tool_button.h>

#include <QCoreApplication>
#include <QHash>
#include <QMessageBox>
#include <algorithm>

namespace {

constexpr int multi_entry_state = -999;

// The largest id + 1, wrapping from the largest int to the smallest as the stored files expect.
int next_id(int largest) {
    // Added as unsigned because signed overflow is undefined: 2147483647 becomes -2147483648.
    return static_cast<int>(static_cast<unsigned>(largest) + 1u);
}

// The first id after `largest` that no entry has: past the largest int the ids wrap to the smallest, which an entry
// may have.
int free_id_past(const QVX_QT4_ComboBox& combo, int largest) {
    int id = next_id(largest);
    while (combo.hasEntry(id)) {
        id = next_id(id);
    }
    return id;
}

}  // namespace

struct QVX_QT_ExtendedComboWidget::Impl {
    int multi_id = -1;
    // Ids and not rows, since a multi entry put into a sorted box shifts the rows after it.
    QList<int> selected;
    // Qt's parent ownership deletes the box and the buttons; these are plain pointers to them.
    QVX_QT4_ComboBox* combo = nullptr;
    QVX_QT_ToolButton* plus = nullptr;
    QVX_QT_ToolButton* minus = nullptr;
    QVX_QT_ToolButton* multiselect = nullptr;
    // True while setSelected runs, its signal included, so a slot that answers selectionChanged
    // directly with another setSelected changes nothing.
    bool busy = false;
};

QVX_QT_ExtendedComboWidget::QVX_QT_ExtendedComboWidget(QWidget* parent, int kind, Qt::WindowFlags flags)
    : QWidget(parent, flags), impl_(std::make_unique<Impl>()) {
    auto* row = new QVX_QT_HBoxLayout(this, nullptr);
    row->setContentsMargins(0, 0, 0, 0);
    impl_->minus = new QVX_QT_ToolButton(Qt::UpArrow, this, "MinusButton");
    impl_->combo = new QVX_QT4_ComboBox(this, "ComboBox");
    impl_->multiselect = new QVX_QT_ToolButton(this, "MultiselectButton");
    impl_->multiselect->setText("...");
    impl_->plus = new QVX_QT_ToolButton(Qt::DownArrow, this, "PlusButton");
    for (QWidget* part : std::initializer_list<QWidget*>{impl_->minus, impl_->combo, impl_->multiselect, impl_->plus}) {
        row->addWidget(part);
    }
    connect(impl_->minus, SIGNAL(clicked()), this, SLOT(slotDown()));
    connect(impl_->plus, SIGNAL(clicked()), this, SLOT(slotUp()));
    // Qt emits activated for a user's choice only, so the setCurrentIndex calls in setSelected do
    // not come back here.
    connect(impl_->combo, SIGNAL(activated(int)), this, SLOT(slotThis()));
    if (kind == 0) {
        connect(impl_->multiselect, SIGNAL(clicked()), this, SLOT(slotOpenMultiselectDlg()));
    } else if (kind == 1) {
        connect(impl_->multiselect, SIGNAL(clicked()), this, SIGNAL(requestMultiselectDlg()));
    }
    updateButtons();
}

QVX_QT_ExtendedComboWidget::~QVX_QT_ExtendedComboWidget() = default;

void QVX_QT_ExtendedComboWidget::setData(const QList<ComboList>& entries) {
    // Dropped without lowering any state: the ids belong to the old entries, and the next
    // setSelected would otherwise take 1 off new entries that have the same ids.
    impl_->selected.clear();
    impl_->combo->clear();
    impl_->combo->addItems(entries);
    finishFilling();
}

void QVX_QT_ExtendedComboWidget::setDataEnd() {
    finishFilling();
}

void QVX_QT_ExtendedComboWidget::clear() {
    impl_->selected.clear();
    impl_->combo->clear();
    finishFilling();
}

void QVX_QT_ExtendedComboWidget::finishFilling() {
    // With 7 as the largest id this gives 8. An empty box reports the largest int, so there the
    // search starts at the smallest.
    impl_->multi_id = free_id_past(*impl_->combo, impl_->combo->getMaxId());
    // Qt makes the first entry put into an empty box current; filling ends with none chosen.
    impl_->combo->setCurrentIndex(-1);
    removeMultiEntry();
    updateButtons();
}

void QVX_QT_ExtendedComboWidget::removeMultiEntry() {
    impl_->combo->removeItemWithId(impl_->multi_id);
}

bool QVX_QT_ExtendedComboWidget::multiEntryIsCurrent() const {
    const int current = impl_->combo->currentIndex();
    return current >= 0 && impl_->combo->getId(current) == impl_->multi_id;
}

// The multi entry stands last, or anywhere in a sorted box; while it is current both buttons leave the
// multi-selection, wherever it stands, as long as there is an entry to step to.
void QVX_QT_ExtendedComboWidget::updateButtons() {
    const int current = impl_->combo->currentIndex();
    const int last = impl_->combo->count() - 1;
    if (multiEntryIsCurrent()) {
        impl_->plus->setEnabled(last > 0);
        impl_->minus->setEnabled(last > 0);
        return;
    }
    // With entries but none current, at -1, both buttons are on, and upDown takes either step to
    // row 0.
    impl_->plus->setEnabled(last >= 0 && current != last);
    impl_->minus->setEnabled(current != 0);
}

void QVX_QT_ExtendedComboWidget::setSelected(int id) {
    setSelected(QList<int>{id});
}

void QVX_QT_ExtendedComboWidget::setSelected(const QList<int>& ids) {
    if (impl_->busy) {
        return;
    }
    impl_->busy = true;
    // The old selection is lowered before its list is replaced and the new one raised at the end,
    // so an entry of state 4 has 5 while selected and 4 again afterwards.
    changeSelectedItemState(-1);
    impl_->selected.clear();
    QVX_QT4_ComboBox& combo = *impl_->combo;
    if (ids.size() <= 1) {
        // An id that no entry has gives -1: the box shows no entry and the selection reported is
        // empty.
        const int index = ids.isEmpty() ? -1 : combo.getIndexOfId(ids.first());
        combo.setCurrentIndex(index);
        if (index >= 0) {
            impl_->selected = ids;
        }
        // The box drops the entry itself when its current item changes; this covers the case where
        // the current item stays the same.
        removeMultiEntry();
    } else {
        // Two or more ids are kept as given, even those that no entry has.
        impl_->selected = ids;
        if (!combo.hasEntry(impl_->multi_id)) {
            // The text is that of the box's own various item, by which the box finds it: closing
            // the popup leaves it in while it is current and removes it otherwise.
            combo.addItem(QCoreApplication::translate("QVX_QT4_ComboBox", "*VARIES*"), impl_->multi_id,
                          multi_entry_state);
        }
        // Quietly: the box takes its various item away whenever its current item changes.
        const QVX_QT_SignalBlocker quiet(&combo);
        combo.setCurrentIndex(combo.getIndexOfId(impl_->multi_id));
    }
    updateButtons();
    changeSelectedItemState(+1);
    emit selectionChanged(impl_->selected);
    impl_->busy = false;
}

QList<int> QVX_QT_ExtendedComboWidget::getSelected() const {
    return impl_->selected;
}

// The entries are found by one walk over the box, so that a selection of all its entries takes time in
// proportion to their number; an id that several entries have stands for the first of them.
void QVX_QT_ExtendedComboWidget::changeSelectedItemState(int delta) {
    QVX_QT4_ComboBox& combo = *impl_->combo;
    QHash<int, int> index_of_id;
    // From the last row to the first, so that the earliest entry overwrites later ones: with id 5
    // in rows 1 and 4, row 1 remains, the one getIndexOfId finds too.
    for (int index = combo.count() - 1; index >= 0; --index) {
        bool has_id = false;
        const int id = combo.getId(index, &has_id);
        if (has_id) {
            index_of_id.insert(id, index);
        }
    }
    // An id listed twice moves its entry by 2, and back by 2 when that list is let go.
    for (const int id : impl_->selected) {
        const auto found = index_of_id.constFind(id);
        bool has_state = false;
        const int state = found != index_of_id.constEnd() ? combo.getState(*found, &has_state) : 0;
        if (has_state) {
            combo.setState(*found, state + delta);
        }
    }
}

void QVX_QT_ExtendedComboWidget::slotThis() {
    if (multiEntryIsCurrent()) {
        return;
    }
    // With nothing current, the first entry is taken.
    setSelected(impl_->combo->getId(std::max(impl_->combo->currentIndex(), 0)));
}

void QVX_QT_ExtendedComboWidget::slotDown() {
    upDown(-1);
}

void QVX_QT_ExtendedComboWidget::slotUp() {
    upDown(+1);
}

void QVX_QT_ExtendedComboWidget::upDown(int step) {
    int start = impl_->combo->currentIndex();
    if (multiEntryIsCurrent()) {
        const int answer = QVX_QT_MessageBox::warning(this, tr("Warning"), tr("Delete current multi-selection?"),
                                                      QMessageBox::Ok, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) {
            return;
        }
        // Out first, so that the step lands on an entry and not on the multi entry that stood beside it.
        {
            // Qt makes another entry current when the current one is removed, which is no choice
            // of the user's.
            const QVX_QT_SignalBlocker quiet(impl_->combo);
            removeMultiEntry();
        }
        const QList<int>& selected = impl_->selected;
        // Steps from the entry with the lowest id, looked up after the removal because rows may
        // have shifted. With ids 9 and 4 selected and id 4 in row 2, plus leads to row 3.
        start =
            selected.isEmpty() ? 0 : impl_->combo->getIndexOfId(*std::min_element(selected.begin(), selected.end()));
    }
    // Stops at either end: in three entries, 2 + 1 is held at 2. The inner max keeps the upper
    // bound from being -1 in an empty box, which std::clamp does not allow.
    const int target = std::clamp(start + step, 0, std::max(impl_->combo->count() - 1, 0));
    setSelected(impl_->combo->getId(target));
}

void QVX_QT_ExtendedComboWidget::slotUpdate_List() {
    removeMultiEntry();
    updateButtons();
}

void QVX_QT_ExtendedComboWidget::slotOpenMultiselectDlg() {}

// Rows are counted as the box stands now, with the multi entry while it is in.
int QVX_QT_ExtendedComboWidget::getId(int index) const {
    return impl_->combo->getId(index);
}

int QVX_QT_ExtendedComboWidget::getIndexOfId(int id) const {
    return impl_->combo->getIndexOfId(id);
}

// The smallest int where no entry has an id; a multi entry in the box counts too.
int QVX_QT_ExtendedComboWidget::getMinId() const {
    return impl_->combo->getMinId();
}

QString QVX_QT_ExtendedComboWidget::itemText(int index) const {
    return impl_->combo->itemText(index);
}

// A selected entry has its state raised by 1, so state 0 needs a picture for 1 as well; without
// one its icon stays as it was.
void QVX_QT_ExtendedComboWidget::setItemPixmap(const QPixmap& pixmap, int state) {
    impl_->combo->setItemPixmap(pixmap, state);
}

// The box stays owned by this widget. After putting entries into it directly, call setDataEnd, so
// that the multi id is none of theirs.
QVX_QT4_ComboBox* QVX_QT_ExtendedComboWidget::getComboBox() const {
    return impl_->combo;
}

void QVX_QT_ExtendedComboWidget::setMultiselectDlgEnabled(bool enabled) {
    if (impl_->multiselect->isEnabled() != enabled) {
        impl_->multiselect->setEnabled(enabled);
    }
}
