#include <qvx/qt/blockers.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/xml_string.h>

#include <QApplication>
#include <QCompleter>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int various_id = 1234;
constexpr int last_own_role = QVX_QT4_ComboBox::idRole + 10;
constexpr int default_arrow_width = 18;
const QString expansion = QStringLiteral(" - ");

// Looked up once, when the first box is made, and shared by all.
const QString& various_text() {
    static const QString text = QCoreApplication::translate("QVX_QT4_ComboBox", "*VARIES*");
    return text;
}

class InternalListView : public QListView {};

// Draws the popup's items right-aligned while its flag is on.
class MyStyledDelegate : public QStyledItemDelegate {
  public:
    explicit MyStyledDelegate(QComboBox* box) : QStyledItemDelegate(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem aligned(option);
        if (align_right) {
            aligned.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        QStyledItemDelegate::paint(painter, aligned, index);
    }

    bool align_right = true;
};

// The text meant where the box shows an inline completion after the name typed, in a rule regardless of case; nothing
// where it shows none. The completion is the selected rest of the text after the completer's own prefix, so that a
// part the user selected by hand is none. Where the text shown is an entry as it stands, that entry is meant; else,
// where the name typed is one, that name: the completer would take its own entry in other letters, "MNx" after "mN",
// or, where the entries changed since, one never shown.
std::optional<QString> text_meant_beside_completion(const QLineEdit& edit, const QComboBox& box) {
    const QCompleter* completer = edit.completer();
    if (completer == nullptr || completer->caseSensitivity() == Qt::CaseSensitive ||
        completer->completionMode() != QCompleter::InlineCompletion || !edit.hasSelectedText()) {
        return std::nullopt;
    }
    const QString text = edit.text();
    const QString typed = text.left(edit.selectionStart());
    const bool completed =
        edit.selectionStart() + edit.selectedText().size() == text.size() && completer->completionPrefix() == typed;
    if (!completed) {
        return std::nullopt;
    }
    const auto stands = [&box](const QString& name) {
        return box.findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
    };
    if (stands(text)) {
        return text;
    }
    if (stands(typed)) {
        return typed;
    }
    return std::nullopt;
}

// Puts the text meant in place of such a completion, so that Return or leaving the box takes that entry, not the
// completer's.
void put_meant_for_completion(QLineEdit& edit, const QComboBox& box) {
    if (const std::optional<QString> meant = text_meant_beside_completion(edit, box)) {
        edit.setText(*meant);
    }
}

// An editable box takes a typed name on Return or on leaving it by matching it in its completer's letter case rule:
// regardless of case, the first entry of the name in any letters, "MN" where "mN" was typed beside it. For this one
// ending the rule is letter case, and after it what it was.
void prefer_exact_name(QComboBox& box) {
    QCompleter* completer = box.completer();
    if (box.lineEdit() == nullptr || completer == nullptr || completer->caseSensitivity() == Qt::CaseSensitive) {
        return;
    }
    put_meant_for_completion(*box.lineEdit(), box);
    const QString text = box.lineEdit()->text();
    const int exact = box.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (exact < 0 || box.findText(text, Qt::MatchFixedString) == exact) {
        return;
    }
    completer->setCaseSensitivity(Qt::CaseSensitive);
    QTimer::singleShot(0, completer, [completer] { completer->setCaseSensitivity(Qt::CaseInsensitive); });
}

}  // namespace

struct QVX_QT4_ComboBox::Impl {
    bool width_text_enabled = true;
    bool sorting = false;
    bool expanded_text = false;
    bool popup_shown = false;
    bool remember_popup_size = true;
    int remembered_count = 0;
    int remembered_box_width = 0;
    int popup_height = 0;
    int popup_width = 0;
    int arrow_width = default_arrow_width;
    bool align_right = false;
    MyStyledDelegate* delegate = nullptr;
    std::map<int, QPixmap> state_pixmaps;
};

QVX_QT4_ComboBox::QVX_QT4_ComboBox(QWidget* parent, const char* name)
    : QComboBox(parent), impl_(std::make_unique<Impl>()) {
    various_text();  // looked up once, by the first box
    setView(new InternalListView);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).width();
    if (arrow > 0) {
        impl_->arrow_width = arrow;
    }
    if (name != nullptr) {
        setObjectName(QString::fromUtf8(name));
    }
    // An entry or a paste cut to the edit field's maximum length can leave half of a character: once the change is
    // through, the field keeps whole ones.
    connect(
        this, &QComboBox::editTextChanged, this,
        [this] {
            if (lineEdit() != nullptr) {
                qvx::qt::drop_half_characters(*lineEdit());
            }
        },
        Qt::QueuedConnection);
    connect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(slotIndexChanged()));
}

QVX_QT4_ComboBox::~QVX_QT4_ComboBox() = default;

void QVX_QT4_ComboBox::insertOne(int asked, const QString& text, const QPixmap* pixmap, int id, int state) {
    const QVX_QT_SignalBlocker quiet(this);
    // Where Qt puts it: past the end last, before the start first. Its id and state go there with it.
    const int index = std::clamp(asked, 0, count());
    if (pixmap != nullptr) {
        QComboBox::insertItem(index, QIcon(*pixmap), text);
        setIconSize(pixmap->size());
    } else {
        QComboBox::insertItem(index, text);
    }
    if (id != undefinedValue) {
        QComboBox::setItemData(index, id, idRole);
    }
    if (state != undefinedValue) {
        QComboBox::setItemData(index, state, stateRole);
    }
    // The first item becomes current as it goes in, before it has its id: the validator of an editable box's field
    // checked its text then, without the id, as typed text, and checks it again as the item it is.
    if (count() == 1 && lineEdit() != nullptr && lineEdit()->validator() != nullptr) {
        QString shown = lineEdit()->text();
        int cursor = lineEdit()->cursorPosition();
        lineEdit()->validator()->validate(shown, cursor);
    }
}

// Before the first item whose text is greater, so equal texts keep the order in which they came.
int QVX_QT4_ComboBox::sortedIndex(const QString& text) const {
    if (!impl_->sorting) {
        return count();
    }
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) > text) {
            return i;
        }
    }
    return count();
}

// The same for items in order, found by halving from `low` on.
int QVX_QT4_ComboBox::firstGreaterFrom(const QString& text, int low) const {
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (itemText(middle) > text) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Items inserted at an index of the caller's choice may stand out of order.
bool QVX_QT4_ComboBox::textsInOrder() const {
    for (int i = 1; i < count(); ++i) {
        if (itemText(i - 1) > itemText(i)) {
            return false;
        }
    }
    return true;
}

void QVX_QT4_ComboBox::insertSorted(const QString& text, const QPixmap* pixmap, int id, int state) {
    insertOne(sortedIndex(text), text, pixmap, id, state);
}

const QPixmap* QVX_QT4_ComboBox::statePixmap(int state) const {
    const auto picture = impl_->state_pixmaps.find(state);
    return picture != impl_->state_pixmaps.end() ? &picture->second : nullptr;
}

void QVX_QT4_ComboBox::addItem(const QString& text, int id) {
    insertSorted(text, nullptr, id, undefinedValue);
}

void QVX_QT4_ComboBox::addItem(const QPixmap& pixmap, const QString& text, int id) {
    insertSorted(text, &pixmap, id, undefinedValue);
}

void QVX_QT4_ComboBox::addItem(const QPixmap& pixmap, const QString& text, int id, int state) {
    insertSorted(text, &pixmap, id, state);
}

void QVX_QT4_ComboBox::addItem(const QString& text, int id, int state) {
    insertSorted(text, statePixmap(state), id, state);
}

void QVX_QT4_ComboBox::addItem(const ComboList& item) {
    addItem(item.text, item.value, item.state);
}

// Each item goes before the first greater one. Into a box in order the items go in the order of a stable sort of their
// texts, each found from where the one before went: that places them as one by one would, in n log n whatever their
// order, and each new item where it stays, which Qt's own lookup of an item's row relies on to be quick.
void QVX_QT4_ComboBox::addItems(const QList<ComboList>& items) {
    if (!impl_->sorting || !textsInOrder()) {
        for (const ComboList& item : items) {
            addItem(item);
        }
        return;
    }
    std::vector<const ComboList*> in_order;
    in_order.reserve(static_cast<std::size_t>(items.size()));
    for (const ComboList& item : items) {
        in_order.push_back(&item);
    }
    std::stable_sort(in_order.begin(), in_order.end(),
                     [](const ComboList* a, const ComboList* b) { return a->text < b->text; });
    const bool was_empty = count() == 0;
    QPersistentModelIndex first_of_list;
    int index = 0;
    for (const ComboList* item : in_order) {
        index = firstGreaterFrom(item->text, index);
        insertOne(index, item->text, statePixmap(item->state), item->value, item->state);
        if (item == &items.front()) {
            first_of_list = model()->index(index, modelColumn());
        }
        ++index;
    }
    // Qt makes the first item put into an empty box current; one by one that is the first of the list.
    if (was_empty && currentIndex() != -1 && first_of_list.isValid()) {
        const QVX_QT_SignalBlocker quiet(this);
        setCurrentIndex(first_of_list.row());
    }
}

void QVX_QT4_ComboBox::insertItem(int index, const QString& text, const QPixmap& pixmap, int id, int state) {
    insertOne(index, text, &pixmap, id, state);
}

void QVX_QT4_ComboBox::insertItem(int index, const QString& text, int id, int state) {
    insertOne(index, text, nullptr, id, state);
}

void QVX_QT4_ComboBox::setItemData(int index, const QVariant& value, int role) {
    if (role < idRole || role > last_own_role) {
        QComboBox::setItemData(index, value, role);
    }
}

void QVX_QT4_ComboBox::setState(int index, int state) {
    if (state == undefinedValue) {
        return;
    }
    QComboBox::setItemData(index, state, stateRole);
    const auto picture = impl_->state_pixmaps.find(state);
    if (picture != impl_->state_pixmaps.end()) {
        setItemIcon(index, QIcon(picture->second));
    }
}

int QVX_QT4_ComboBox::getState(int index, bool* ok) const {
    const QVariant state = itemData(index, stateRole);
    if (ok != nullptr) {
        *ok = state.isValid();
    }
    return state.isValid() ? state.toInt() : undefinedValue;
}

void QVX_QT4_ComboBox::setItemPixmap(const QPixmap& pixmap, int state) {
    if (state == undefinedValue) {
        return;
    }
    const auto stored = impl_->state_pixmaps.find(state);
    if (stored != impl_->state_pixmaps.end() && stored->second.cacheKey() == pixmap.cacheKey()) {
        return;
    }
    impl_->state_pixmaps[state] = pixmap;
    // The items with a state lead the list; the first without one ends the walk.
    for (int i = 0; i < count(); ++i) {
        bool has_state = false;
        const int item_state = getState(i, &has_state);
        if (!has_state) {
            break;
        }
        if (item_state == state) {
            setItemIcon(i, QIcon(pixmap));
        }
    }
}

QPixmap QVX_QT4_ComboBox::getItemPixmap(int state) const {
    const auto stored = impl_->state_pixmaps.find(state);
    return stored != impl_->state_pixmaps.end() ? stored->second : QPixmap();
}

int QVX_QT4_ComboBox::getCurrentId() const {
    if (count() == 0) {
        return undefinedValue;
    }
    const int index = isEditable() ? findText(currentText()) : currentIndex();
    return getId(index);
}

int QVX_QT4_ComboBox::setCurrentId(int id) {
    if (id == undefinedValue) {
        return -1;
    }
    if (id == various_id) {
        // Quietly, since any change of the current item takes the various item away again.
        const QVX_QT_SignalBlocker quiet(this);
        const int index = getIndexOfId(id);
        if (index >= 0) {
            setCurrentIndex(index);
        }
        return index;
    }
    const bool various_was_current = variousIndex() >= 0 && variousIndex() == currentIndex();
    removeVariousQuietly();
    const int index = getIndexOfId(id);
    if (index >= 0 && index != currentIndex()) {
        setCurrentIndex(index);
    } else if (index >= 0 && isEditable() && currentText() != itemText(index)) {
        // Typed text shown over the entry: the entry is current once it shows its own text.
        setEditText(itemText(index));
        emit currentIdChanged(id);
    } else if (various_was_current) {
        // Removing the various item made another item current without a signal.
        emit currentIdChanged(getCurrentId());
    }
    return index;
}

int QVX_QT4_ComboBox::getId(int index, bool* ok) const {
    const QVariant id = index >= 0 ? itemData(index, idRole) : QVariant();
    if (ok != nullptr) {
        *ok = id.isValid();
    }
    return id.isValid() ? id.toInt() : undefinedValue;
}

int QVX_QT4_ComboBox::getId(const QString& text, bool* ok) const {
    return getId(findText(text), ok);
}

int QVX_QT4_ComboBox::getIndexOfId(int id) const {
    return findData(id, idRole, Qt::MatchExactly);
}

bool QVX_QT4_ComboBox::hasEntry(int id) const {
    return id != undefinedValue && getIndexOfId(id) >= 0;
}

void QVX_QT4_ComboBox::removeItemWithId(int id) {
    const int index = getIndexOfId(id);
    if (index >= 0) {
        removeItem(index);
    }
}

std::vector<int> QVX_QT4_ComboBox::ids() const {
    std::vector<int> found;
    for (int i = 0; i < count(); ++i) {
        bool has_id = false;
        const int id = getId(i, &has_id);
        if (has_id) {
            found.push_back(id);
        }
    }
    return found;
}

int QVX_QT4_ComboBox::getMinId() const {
    const std::vector<int> all = ids();
    return all.empty() ? std::numeric_limits<int>::min() : *std::min_element(all.begin(), all.end());
}

int QVX_QT4_ComboBox::getMaxId() const {
    const std::vector<int> all = ids();
    return all.empty() ? std::numeric_limits<int>::max() : *std::max_element(all.begin(), all.end());
}

QStringList QVX_QT4_ComboBox::getStringList() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        texts << itemText(i);
    }
    return texts;
}

int QVX_QT4_ComboBox::findText(const QString& text, Qt::MatchFlags flags) const {
    const int index = QComboBox::findText(text, flags);
    if (index >= 0 || !impl_->expanded_text) {
        return index;
    }
    return QComboBox::findText(text + expansion, Qt::MatchStartsWith);
}

QString QVX_QT4_ComboBox::typedText() const {
    if (lineEdit() == nullptr) {
        return currentText();
    }
    return text_meant_beside_completion(*lineEdit(), *this).value_or(lineEdit()->text());
}

void QVX_QT4_ComboBox::setCurrentText(const QString& text) {
    const int index = findText(text);
    if (index >= 0) {
        setCurrentIndex(index);
    } else if (isEditable() && lineEdit() != nullptr) {
        qvx::qt::set_whole_text(*lineEdit(), text);
    } else {
        setItemText(currentIndex(), text);
    }
}

int QVX_QT4_ComboBox::variousIndex() const {
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        if (text.compare(various_text(), Qt::CaseInsensitive) == 0 ||
            (impl_->expanded_text && text.startsWith(various_text() + expansion, Qt::CaseInsensitive))) {
            return i;
        }
    }
    return -1;
}

void QVX_QT4_ComboBox::addVarious(bool select) {
    const QVX_QT_SignalBlocker quiet(this);
    if (variousIndex() < 0) {
        insertSorted(various_text(), nullptr, various_id, undefinedValue);
    }
    if (select) {
        setCurrentId(various_id);
    }
}

void QVX_QT4_ComboBox::removeVarious() {
    const int index = variousIndex();
    if (index >= 0) {
        removeItem(index);
    }
}

void QVX_QT4_ComboBox::removeVariousQuietly() {
    const QVX_QT_SignalBlocker quiet(this);
    removeVarious();
}

int QVX_QT4_ComboBox::getVariousId() {
    return various_id;
}

void QVX_QT4_ComboBox::setSorting(bool sorting) {
    impl_->sorting = sorting;
}

void QVX_QT4_ComboBox::setExpandedTextEnabled(bool enabled) {
    impl_->expanded_text = enabled;
}

void QVX_QT4_ComboBox::setSizeGripEnabled(bool enabled) {
    impl_->remember_popup_size = enabled;
}

void QVX_QT4_ComboBox::setWidthTextEnabled(bool enabled) {
    impl_->width_text_enabled = enabled;
}

void QVX_QT4_ComboBox::setTextAlignRight(bool right) {
    impl_->align_right = right;
    if (impl_->delegate != nullptr) {
        impl_->delegate->align_right = right;
    } else if (right) {
        impl_->delegate = new MyStyledDelegate(this);
        setItemDelegate(impl_->delegate);
    }
    update();
}

void QVX_QT4_ComboBox::setLineEdit(QLineEdit* edit) {
    QComboBox::setLineEdit(edit);
    if (edit != nullptr) {
        connect(edit, SIGNAL(editingFinished()), this, SLOT(slotLineEditFocusLost()));
    }
}

// The popup as wide as the widest item's picture and text, with a little room, and no wider than the screen:
// a window wider than that would not be made at all.
void QVX_QT4_ComboBox::widenPopup() {
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        const QList<QSize> sizes = itemIcon(i).availableSizes();
        const int picture = sizes.isEmpty() ? 0 : sizes.first().width();
        widest = std::max(widest, picture + fontMetrics().horizontalAdvance(itemText(i)));
    }
    constexpr int padding = 30;
    int wanted = widest + std::min(widest / 10, padding) + padding;
    if (const QScreen* shown_on = screen()) {
        const auto* container = qobject_cast<const QFrame*>(view()->parentWidget());
        const int frames = container != nullptr ? 2 * container->frameWidth() : 0;
        wanted = std::min(wanted, shown_on->availableGeometry().width() - frames);
    }
    view()->setMinimumWidth(wanted);
}

// The popup at its remembered size, below the box when it fits there, else above.
void QVX_QT4_ComboBox::placePopup() {
    QWidget* container = view()->parentWidget();
    Impl& popup = *impl_;
    if (popup.remembered_count != count() || popup.remembered_box_width != width()) {
        popup.popup_height = 0;
        popup.popup_width = 0;
    }
    if (popup.popup_height > 0) {
        popup.popup_height = std::max(popup.popup_height, container->height());
    } else {
        popup.popup_height = container->height();
        popup.popup_width = container->width();
    }
    const QRect available = screen()->availableGeometry();
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const QPoint bottom = mapToGlobal(QPoint(0, height()));
    const int space_below = available.bottom() + 1 - bottom.y();
    const int space_above = top.y() - available.top();
    int shown_height = popup.popup_height;
    bool below = true;
    if (space_below < shown_height) {
        if (space_above >= shown_height) {
            below = false;
        } else {
            shown_height = space_below;
            if (space_below < space_above) {
                shown_height = space_above;
                below = false;
            }
        }
    }
    // A popup of long entries, or a box near the screen's edge, would otherwise reach past the screen.
    container->resize(std::min(popup.popup_width, available.width()), shown_height);
    const QPoint at = below ? bottom : QPoint(top.x(), top.y() + 1 - container->height());
    container->move(qvx_qt_placedWithin(available, at, container->size()));
}

void QVX_QT4_ComboBox::showPopup() {
    if (impl_->width_text_enabled) {
        widenPopup();
    }
    QComboBox::showPopup();
    impl_->popup_shown = true;
    if (impl_->remember_popup_size && view()->parentWidget() != nullptr) {
        placePopup();
    }
}

void QVX_QT4_ComboBox::hidePopup() {
    QWidget* container = view()->parentWidget();
    if (impl_->popup_shown && container != nullptr) {
        impl_->popup_height = container->height();
        impl_->popup_width = container->width();
        impl_->remembered_count = count();
        impl_->remembered_box_width = width();
    }
    if (variousIndex() != currentIndex()) {
        removeVariousQuietly();
    }
    QComboBox::hidePopup();
}

bool QVX_QT4_ComboBox::validateInput() {
    return true;
}

QString QVX_QT4_ComboBox::writeXMLstring() const {
    const int id = getCurrentId();
    if (id != undefinedValue) {
        return qvx_qt_writeXMLpart(QString::number(id), partName(*this, "comboboxID"));
    }
    if (isEditable()) {
        return qvx_qt_writeXMLpart(qvx_qt_encodeXMLvalue(currentText()), partName(*this, "comboEdit"));
    }
    return qvx_qt_writeXMLpart(QString::number(currentIndex()), partName(*this, "comboIndex"));
}

void QVX_QT4_ComboBox::readXMLstring(const QString& text) {
    const QString edited = qvx_qt_decodeXMLvalue(qvx_qt_readXMLpart(text, 0, partName(*this, "comboEdit")));
    if (!edited.isEmpty()) {
        if (!(isEditable() && lineEdit() != nullptr && refusedByValidator(*lineEdit(), edited))) {
            setCurrentText(edited);
        }
        return;
    }
    // A saved index or id that is no number is damaged and leaves the choice as it was.
    const QString index_part = partName(*this, "comboIndex");
    if (!qvx_qt_readXMLpart(text, 0, index_part).isEmpty()) {
        const std::optional<int> index = readNumberPart(text, index_part);
        if (index && *index >= 0 && *index < count()) {
            setCurrentIndex(*index);
        }
        return;
    }
    if (const std::optional<int> id = readNumberPart(text, partName(*this, "comboboxID"))) {
        setCurrentId(*id);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT4_ComboBox::stateKind() const {
    return StateKind::comboBox;
}

void QVX_QT4_ComboBox::slotLostFocus() {
    if (!hasFocus() && !validateInput()) {
        setFocus();
    }
}

void QVX_QT4_ComboBox::slotLineEditFocusLost() {
    if (count() == 0 || view()->isHidden()) {
        emit focusOut();
    }
}

void QVX_QT4_ComboBox::slotIndexChanged() {
    removeVariousQuietly();
    emit currentIdChanged(getCurrentId());
}

void QVX_QT4_ComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        prefer_exact_name(*this);
    }
    QComboBox::keyPressEvent(event);
}

void QVX_QT4_ComboBox::focusOutEvent(QFocusEvent* event) {
    // Leaving the box takes the name typed or the completion shown as Return does.
    prefer_exact_name(*this);
    QComboBox::focusOutEvent(event);
    emit focusOut();
}

int QVX_QT4_ComboBox::arrowWidth() const {
    return impl_->arrow_width;
}

void QVX_QT4_ComboBox::paintEvent(QPaintEvent* event) {
    if (!impl_->align_right) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The text ends just before the arrow button.
    option.direction = Qt::RightToLeft;
    option.rect.adjust(-impl_->arrow_width, 0, -impl_->arrow_width, 0);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
