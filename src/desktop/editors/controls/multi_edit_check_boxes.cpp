#include <QCheckBox>
#include <QPointer>
#include <QSignalBlocker>
#include <optional>
#include <stdexcept>
#include <vector>

#include "qvx/editors/multi_edit_choices.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kControlsSource;

/// Blocks the object's signals for its life when `silent` is set.
class SilentWhile {
  public:
    SilentWhile(QObject* object, bool silent) {
        if (silent) {
            m_blocker.emplace(object);
        }
    }

  private:
    std::optional<QSignalBlocker> m_blocker;
};

/// Shows `checked` on the inner box, whose signals the caller blocks. Set through its check state, the box also
/// takes it as the state it last announced, even from within its own click, which would otherwise leave it
/// announcing no change on the next click.
void show_checked(QCheckBox& box, bool checked) {
    box.setTristate(false);
    box.setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

/// The storage id of box `idx` of a group saved under `id`.
std::string box_storage_id(const std::string& id, std::size_t idx) {
    return id + "/" + std::to_string(idx);
}

/// Whether the box is enabled as the group's owner set it, whatever the state of the panel around it.
bool enabled_itself(const MultiEditCheckBox& box) {
    return box.isEnabledTo(box.parentWidget());
}

bool save_bool_value(const MultiEditCheckBox* box, KeyValueStorage& storage) {
    if (box->dataVaries()) {
        return true;  // a varying box keeps what was stored before
    }
    const boost::any value = box->getCurrentValue();
    if (value.type() != typeid(bool)) {
        return false;
    }
    storage.set(box->getStorageId(), value);
    return true;
}

/// The bool stored under the box's id, set quietly; anything else leaves the box as it is.
void load_bool_value(MultiEditCheckBox* box, const KeyValueStorage& storage) {
    const QSignalBlocker silence(box);
    const boost::any stored = storage.get(box->getStorageId());
    if (stored.type() == typeid(bool)) {
        box->setValue(stored);
    }
}

}  // namespace

MultiEditCheckBox* MultiEditCheckBox::create(const QString& text, QWidget* parent) {
    if (!parent) {
        QVX_EDITORS_ASSERT("parent", kControlsSource, __LINE__);
    }
    return new MultiEditCheckBox(text, parent);
}

MultiEditCheckBox::MultiEditCheckBox(const QString& text, QWidget* parent) : SimpleCheckBox(text, parent) {
    connect(checkBox(), &QCheckBox::stateChanged, this, &MultiEditCheckBox::onClicked);
    checkBox()->setTristate(false);
    checkBox()->setChecked(false);
}

bool MultiEditCheckBox::getValue() const {
    return checkBox()->isChecked();
}

void MultiEditCheckBox::setChecked(bool checked) {
    m_dataVaries = false;
    {
        // The state change would come back through onClicked and announce the value a second time.
        const QSignalBlocker inner(checkBox());
        show_checked(*checkBox(), checked);
    }
    if (m_valueChangedEnabled) {
        emit valueChanged();
    }
}

void MultiEditCheckBox::onClicked(int state) {
    m_dataVaries = false;
    setChecked(state == Qt::Checked);
}

void MultiEditCheckBox::reset() {
    const QSignalBlocker inner(checkBox());
    show_checked(*checkBox(), false);
    m_dataVaries = false;
    m_firstRead = true;
}

void MultiEditCheckBox::readValue(const boost::any& value) {
    const SilentWhile silence(this, isLoading());
    const auto* flag = boost::any_cast<bool>(&value);
    if (!flag) {
        return;
    }
    if (m_firstRead) {
        m_firstRead = false;
        setChecked(*flag);
    } else if (!m_dataVaries && *flag != getValue()) {
        forceVaries();
    }
}

boost::any MultiEditCheckBox::getCurrentValue() const {
    return m_dataVaries ? boost::any() : boost::any(getValue());
}

void MultiEditCheckBox::setValue(const boost::any& value) {
    const auto* flag = boost::any_cast<bool>(&value);
    if (!flag) {
        QVX_EDITORS_ASSERT("v", kControlsSource, __LINE__);
        return;
    }
    const SilentWhile silence(this, isLoading());
    m_dataVaries = false;
    setChecked(*flag);
}

void MultiEditCheckBox::forceVaries() {
    m_dataVaries = true;
    m_firstRead = false;
    const QSignalBlocker inner(checkBox());
    checkBox()->setTristate(true);
    checkBox()->setCheckState(Qt::PartiallyChecked);
}

MultiEditCheckBoxGroup::MultiEditCheckBoxGroup(QWidget* parent, ILayouter& layouter, const std::deque<QString>& labels,
                                               const std::deque<QString>& toolTips) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty()) {
            layouter.onAdd(new QWidget(parent));
            continue;
        }
        MultiEditCheckBox* check = MultiEditCheckBox::create(labels[i], parent);
        layouter.onAdd(check);
        connect(check, &MultiEditCheckBox::valueChanged, this, &MultiEditCheckBoxGroup::onClickedAny);
        if (i < toolTips.size()) {
            check->setToolTip(toolTips[i]);
        }
        m_checks.push_back(check);
    }
    m_checkAll = MultiEditCheckBox::create(tr("All"), parent);
    layouter.onAdd(m_checkAll);
    connect(m_checkAll, &MultiEditCheckBox::valueChanged, this, &MultiEditCheckBoxGroup::onClickedToggleAll);
    for (MultiEditCheckBox* check : m_checks) {
        connect(check, &QObject::destroyed, this, &MultiEditCheckBoxGroup::forgetBoxes);
    }
    connect(m_checkAll, &QObject::destroyed, this, &MultiEditCheckBoxGroup::forgetBoxes);
}

// The boxes go with their widget, which the caller may delete before the group; the group then holds none, so that
// its indices never name another box than the one they were given for.
void MultiEditCheckBoxGroup::forgetBoxes() {
    for (MultiEditCheckBox* check : m_checks) {
        disconnect(check, nullptr, this, nullptr);
    }
    if (m_checkAll != nullptr) {
        disconnect(m_checkAll, nullptr, this, nullptr);
    }
    m_checks.clear();
    m_checkAll = nullptr;
    m_loadedCount = 0;
}

MultiEditCheckBox* MultiEditCheckBoxGroup::box(std::size_t idx) const {
    if (!(idx < m_checks.size())) {
        QVX_EDITORS_ASSERT("idx < m_checks.size()", kControlsSource, __LINE__)
            .printStreamedValue("idx", idx)
            .printStreamedValue("m_checks.size()", m_checks.size())
            .debug("index out of bounds");
        throw std::out_of_range("index out of bounds");
    }
    return m_checks[idx];
}

bool MultiEditCheckBoxGroup::getValue(std::size_t idx) const {
    return box(idx)->getValue();
}

bool MultiEditCheckBoxGroup::dataVaries(std::size_t idx) const {
    return box(idx)->dataVaries();
}

void MultiEditCheckBoxGroup::readValue(std::size_t idx, bool value) {
    box(idx)->readValue(value);
}

void MultiEditCheckBoxGroup::setValue(std::size_t idx, bool value) {
    box(idx)->setChecked(value);
}

// The All box counts only enabled boxes, so it is summed up again whenever one is enabled or disabled.
void MultiEditCheckBoxGroup::setEnabled(std::size_t idx, bool enabled) {
    m_checks.at(idx)->setEnabled(enabled);
    _updateCheckAllBox();
}

void MultiEditCheckBoxGroup::setEnabled(bool enabled) {
    for (MultiEditCheckBox* check : m_checks) {
        check->setEnabled(enabled);
    }
    _updateCheckAllBox();
}

void MultiEditCheckBoxGroup::reset() {
    for (MultiEditCheckBox* check : m_checks) {
        check->reset();
    }
}

void MultiEditCheckBoxGroup::onEndRead() {
    _updateCheckAllBox();
}

void MultiEditCheckBoxGroup::_updateCheckAllBox() {
    if (m_checkAll == nullptr) {
        return;
    }
    m_checkAll->suspendValueChangedSignal();
    m_checkAll->reset();
    for (MultiEditCheckBox* check : m_checks) {
        if (!enabled_itself(*check)) {
            continue;
        }
        if (check->dataVaries()) {
            m_checkAll->forceVaries();
            break;
        }
        m_checkAll->readValue(check->getValue());
        if (m_checkAll->dataVaries()) {
            break;
        }
    }
    m_checkAll->resumeValueChangedSignal();
}

void MultiEditCheckBoxGroup::onClickedAny() {
    _updateCheckAllBox();
    emit valueChanged();
}

void MultiEditCheckBoxGroup::onClickedToggleAll() {
    const bool state = m_checkAll->getValue();
    for (MultiEditCheckBox* check : m_checks) {
        if (!enabled_itself(*check)) {
            continue;
        }
        check->suspendValueChangedSignal();
        check->setChecked(state);
        check->resumeValueChangedSignal();
    }
    _updateCheckAllBox();  // with no box enabled, nothing was set and the All box goes back to unchecked
    emit valueChanged();
}

void MultiEditCheckBoxGroup::setCanBeSaved(const std::string& id) {
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        MultiEditCheckBox* check = m_checks[i];
        check->setCanBeSaved(
            box_storage_id(id, i), [check](KeyValueStorage& storage) { return save_bool_value(check, storage); },
            // The box may be loaded after the caller deleted the group, or after another box went and the group
            // let go of its boxes; it then loads alone.
            [check, group = QPointer<MultiEditCheckBoxGroup>(this), i](const KeyValueStorage& storage) {
                if (group && group->holdsBox(i, check)) {
                    group->loadBox(i, storage);
                } else {
                    load_bool_value(check, storage);
                }
            });
    }
}

bool MultiEditCheckBoxGroup::holdsBox(std::size_t idx, const MultiEditCheckBox* check) const {
    return idx < m_checks.size() && m_checks[idx] == check;
}

void MultiEditCheckBoxGroup::loadBox(std::size_t idx, const KeyValueStorage& storage) {
    load_bool_value(m_checks.at(idx), storage);
    if (++m_loadedCount == m_checks.size()) {
        m_loadedCount = 0;
        // A handler of one announcement may delete a box, or the boxes' widget, before the rest are announced.
        const std::vector<QPointer<MultiEditCheckBox>> loaded(m_checks.begin(), m_checks.end());
        for (const QPointer<MultiEditCheckBox>& box : loaded) {
            if (box) {
                emit box->valueChanged();
            }
        }
    }
}

}  // namespace qvx::qt
