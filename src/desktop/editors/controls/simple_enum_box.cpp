#include "qvx/editors/simple_enum_box.h"

#include <qvx/qt/combo_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kControlsSource;

const ValidationFlags kCLocale;

/// Whether the event, reaching the combo box, moves it to another entry while its list is closed.
bool steps_through_entries(const QEvent& event) {
    if (event.type() == QEvent::Wheel) {
        return true;
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

/// Whether the key event, reaching the open list, picks its current row. The list takes Return as it is offered
/// as a shortcut, before it arrives as a key press.
bool picks_from_the_list(const QEvent& event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride) {
        return false;
    }
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

}  // namespace

SimpleEnumBox* SimpleEnumBox::create(QWidget* parent, const QString& label, AnyEqualFn const& equalFn) {
    if (!parent) {
        QVX_EDITORS_ASSERT("parent", kControlsSource, 138);
        return nullptr;
    }
    return new SimpleEnumBox(parent, label, equalFn);
}

SimpleEnumBox::SimpleEnumBox(QWidget* parent, const QString& label, AnyEqualFn const& equalFn)
    : QWidget(parent), m_eq(equalFn) {
    m_layout = new QVX_QT_HBoxLayout(this, 0, -1, nullptr);
    if (!label.isEmpty()) {
        m_label = new QVX_QT_Label(label, this, nullptr, Qt::PlainText);
        m_layout->addWidget(m_label);
    }
    m_combo = new QVX_QT4_ComboBox(this, nullptr);
    m_combo->setSorting(false);
    m_combo->setEditable(false);
    m_combo->setDuplicatesEnabled(false);
    m_combo->setWidthTextEnabled(true);
    m_layout->addWidget(m_combo);
    setFocusProxy(m_combo);
    connect(m_combo, &QComboBox::textActivated, this, &SimpleEnumBox::onItemActivated);
    // An entry the user goes to in the open list is chosen for its own value, even where its name is the
    // rounded text of the value shown before. Return on that text also selects the entry, but keeps the value.
    const auto chosen_from_the_list = [this] { m_shownValue = boost::any(); };
    connect(m_combo, QOverload<int>::of(&QComboBox::highlighted), this, chosen_from_the_list);
    connect(m_combo->view(), &QAbstractItemView::pressed, this, chosen_from_the_list);
    // So is an entry picked from the open list by its keys, and one stepped to with the arrow keys or the wheel
    // on the closed box.
    m_combo->view()->installEventFilter(this);
    m_combo->installEventFilter(this);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (m_stepping) {
            m_shownValue = boost::any();
        }
    });
}

bool SimpleEnumBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_combo) {
        m_stepping = steps_through_entries(*event);
    } else if (watched == m_combo->view() && picks_from_the_list(*event)) {
        m_shownValue = boost::any();
    }
    return QWidget::eventFilter(watched, event);
}

// The typed text loses the focus while the widgets below this one are destroyed, and announces the end of its
// editing to a box that is no longer whole.
SimpleEnumBox::~SimpleEnumBox() {
    if (QLineEdit* line = m_combo->lineEdit()) {
        disconnect(line, nullptr, this, nullptr);
    }
}

QVX_QT4_ComboBox& SimpleEnumBox::combo() {
    if (!m_combo) {
        QVX_EDITORS_ASSERT("m_combo", detail::kControlsHeaderSource, 291);
    }
    return *m_combo;
}

bool SimpleEnumBox::anyEq(const boost::any& a, const boost::any& b) const {
    if (!m_eq) {
        QVX_EDITORS_ASSERT("m_eq != 0", kControlsSource, 416);
    }
    if (a.empty() != b.empty()) {
        return false;
    }
    return m_eq && m_eq(a, b);
}

int SimpleEnumBox::indexOfValue(const boost::any& value) const {
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (anyEq(m_values[i].second, value)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SimpleEnumBox::indexOfName(const QString& name) const {
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SimpleEnumBox::indexOfTypedName(const QString& text) const {
    // The entry the box is on, where its name is the text: entries may share a name.
    const int current = m_combo ? m_combo->currentIndex() : -1;
    if (current >= 0 && static_cast<std::size_t>(current) < m_values.size() &&
        m_values[static_cast<std::size_t>(current)].first == text) {
        return current;
    }
    const int exact = indexOfName(text);
    const QCompleter* completer = m_combo ? m_combo->completer() : nullptr;
    if (exact >= 0 || completer == nullptr || completer->caseSensitivity() == Qt::CaseSensitive) {
        return exact;
    }
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i].first.compare(text, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SimpleEnumBox::setValues(const NamedValueList& values, const PixmapPtrList& pixmaps,
                              const std::deque<QColor>& backgroundColors) {
    m_values = values;
    m_shownValue = boost::any();
    if (!m_combo) {
        QVX_EDITORS_ASSERT("m_combo", kControlsSource, 236);
        return;
    }
    if (pixmaps.empty()) {
        m_combo->setWidthTextEnabled(true);
    } else {
        m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    m_combo->clear();
    // A typed text stays a typed value: were it added to the list, refused texts would be offered as entries,
    // and the items would no longer be the entries one for one.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    QSize iconSize(0, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool pictured = i < pixmaps.size() && pixmaps[i] && !pixmaps[i]->isNull();
        if (pictured) {
            m_combo->QComboBox::addItem(QIcon(*pixmaps[i]), values[i].first);
            iconSize = iconSize.expandedTo(pixmaps[i]->size());
        } else {
            m_combo->QComboBox::addItem(QIcon(), values[i].first);
        }
        if (i < backgroundColors.size()) {
            m_combo->setItemData(static_cast<int>(i), backgroundColors[i], Qt::BackgroundRole);
        }
    }
    if (!values.empty()) {
        m_combo->setCurrentIndex(0);
    }
    if (!pixmaps.empty() && !iconSize.isNull()) {
        m_combo->setIconSize(iconSize);
    }
    m_combo->setMinimumWidth(m_combo->sizeHint().width());
}

void SimpleEnumBox::selectByValue(const boost::any& value) {
    if (!m_combo) {
        QVX_EDITORS_ASSERT("m_combo", kControlsSource, 295);
        return;
    }
    if (!(m_combo->isEditable() || !m_values.empty())) {
        QVX_EDITORS_ASSERT("m_combo->isEditable() || !m_values.empty()", kControlsSource, 297);
    }
    const int index = indexOfValue(value);
    if (index >= 0) {
        m_shownValue = boost::any();  // an entry's name stands for the entry's value
        m_combo->setCurrentIndex(index);
        if (m_combo->isEditable() && m_combo->lineEdit()) {
            showText(m_values[static_cast<std::size_t>(index)].first);
        }
        onSelected();
        return;
    }
    if (!m_combo->isEditable()) {
        QVX_EDITORS_ASSERT("found", kControlsSource, 327).debug("Value not found");
        return;
    }
    if (!m_validator) {
        QVX_EDITORS_ASSERT("m_validator", kControlsSource, 318);
        return;
    }
    showValue(value);
    onSelected();
}

void SimpleEnumBox::showValue(const boost::any& value) {
    m_shownText = m_validator->reformat(value, kCLocale);
    m_shownValue = value;
    showText(m_shownText);
}

// The combo's field has no maximum of its own: a text longer than Qt's default is shown whole, so that the value
// read back from it and an edit at its end keep the rest.
void SimpleEnumBox::showText(const QString& text) {
    QLineEdit* line = m_combo->lineEdit();
    lift_maximum_for(*line, text);
    line->setText(text);
}

void SimpleEnumBox::selectByName(const QString& name) {
    if (!m_combo) {
        QVX_EDITORS_ASSERT("m_combo", kControlsSource, 281);
        return;
    }
    const int index = indexOfName(name);
    if (index >= 0) {
        m_shownValue = boost::any();  // the entry of that name, for its own value
        m_combo->setCurrentIndex(index);
        onSelected();
    }
}

boost::any SimpleEnumBox::getSelectedValue() {
    if (m_values.empty()) {
        return {};
    }
    if (!m_combo) {
        QVX_EDITORS_ASSERT("m_combo", kControlsSource, 357);
        return {};
    }
    if (m_combo->isEditable()) {
        const QString text = m_combo->typedText();
        // Also where the rounded text of the value shown is the name of an entry.
        if (m_validator && !m_shownValue.empty() && text == m_shownText) {
            return m_shownValue;
        }
        const int named = indexOfTypedName(text);
        boost::any value = named >= 0 ? m_values[static_cast<std::size_t>(named)].second : boost::any();
        if (value.empty() && m_validator) {
            // Read as a finished edit, so that a value beyond the validator's limits is taken as the limit
            // it shows, whether or not the box has yet seen its editing end.
            boost::any typed;
            return validateFinishedText(*m_validator, text, typed, kCLocale) ? typed : boost::any();
        }
        return value;
    }
    const int index = m_combo->currentIndex();
    if (!(index >= 0 && index < m_combo->count())) {
        QVX_EDITORS_ASSERT("i >= 0 && i < m_combo->count()", kControlsSource, 390);
    }
    if (index >= 0 && static_cast<std::size_t>(index) < m_values.size()) {
        return m_values[static_cast<std::size_t>(index)].second;
    }
    return {};
}

bool SimpleEnumBox::typedTextRefused() const {
    if (m_values.empty() || !m_combo || !m_combo->isEditable()) {
        return false;
    }
    const QString text = m_combo->typedText();
    if (indexOfTypedName(text) >= 0) {
        return false;
    }
    boost::any typed;
    return !m_validator || !m_validator->validateWhenFinished(text, typed, kCLocale);
}

QString SimpleEnumBox::getNameForValue(const boost::any& value) {
    const int index = indexOfValue(value);
    if (index >= 0) {
        return m_values[static_cast<std::size_t>(index)].first;
    }
    if (m_combo && m_combo->isEditable() && m_validator) {
        return m_validator->reformat(value, kCLocale);
    }
    return {};
}

boost::any SimpleEnumBox::getValueForName(const QString& name) {
    if (!m_combo) {
        QVX_EDITORS_ASSERT("m_combo", kControlsSource, 343);
    }
    const int index = indexOfName(name);
    return index >= 0 ? m_values[static_cast<std::size_t>(index)].second : boost::any();
}

void SimpleEnumBox::next() {
    if (m_combo->currentIndex() < m_combo->count() - 1) {
        m_shownValue = boost::any();
        m_combo->setCurrentIndex(m_combo->currentIndex() + 1);
        emit valueChanged();
    }
}

void SimpleEnumBox::previous() {
    if (m_combo->currentIndex() > 0) {
        m_shownValue = boost::any();
        m_combo->setCurrentIndex(m_combo->currentIndex() - 1);
        emit valueChanged();
    }
}

void SimpleEnumBox::setEditable(bool editable, IValidator::pointer validator) {
    m_validator = std::move(validator);
    m_combo->setEditable(editable);
    if (editable && m_combo->lineEdit()) {
        connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, &SimpleEnumBox::onEditingFinished);
        // The value held behind a rounded text goes with it once another text is typed.
        connect(m_combo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (text != m_shownText) {
                m_shownValue = boost::any();
            }
        });
    }
}

void SimpleEnumBox::onEditingFinished() {
    if (!m_validator || m_combo->getCurrentId() == QVX_QT4_ComboBox::getVariousId()) {
        return;
    }
    const QString text = m_combo->typedText();
    if (indexOfName(text) >= 0) {
        return;  // the box's own activation reports the choice
    }
    // Ended without Return, which would have chosen it, a name in other letters shows the entry it names.
    if (const int named = indexOfTypedName(text); named >= 0) {
        m_combo->setCurrentIndex(named);
        onSelected();
        return;
    }
    // The text written for a value, finished again untouched, keeps that value; a typed one keeps the value
    // of the finished edit, held to the validator's limits.
    boost::any value;
    if (!(text == m_shownText && !m_shownValue.empty()) && m_validator->validate(text, value, kCLocale)) {
        boost::any finished;
        showValue(m_validator->validateWhenFinished(text, finished, kCLocale) ? finished : value);
    }
    emit valueChanged();
}

void SimpleEnumBox::addWidget(QWidget* w) {
    if (!w) {
        QVX_EDITORS_ASSERT("w", kControlsSource, 170);
        return;
    }
    m_layout->addWidget(w);
}

int SimpleEnumBox::getComboWidth() const {
    return m_combo->width();
}

void SimpleEnumBox::setSizeAdjustPolicy(QComboBox::SizeAdjustPolicy policy) {
    m_combo->setSizeAdjustPolicy(policy);
}

void SimpleEnumBox::resize(int w, int h) {
    QWidget::resize(w, h);
}

void SimpleEnumBox::onItemActivated(const QString&) {
    emit valueChanged();
}

void SimpleEnumBox::onSelected() {}

}  // namespace qvx::qt
