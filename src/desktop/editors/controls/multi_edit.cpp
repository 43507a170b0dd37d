/*
 * Stores values under string keys, lets a control save and load itself through the callbacks it is
 * given, and folds the values of many objects into one. After reset(), the first readValue() sets
 * the value and a later differing one marks it as varying. From then on getCurrentValue() answers
 * empty until setValue(), or reset() and a new read.
 */
#include "qvx/editors/multi_edit.h"

#include <stdexcept>

#include "support/assertion.h"

namespace qvx {

KeyValueStorage::KeyValueStorage() : m_values(std::make_shared<std::map<std::string, boost::any>>()) {}

boost::any KeyValueStorage::get(const std::string& key) const {
    const auto found = m_values->find(key);
    return found == m_values->end() ? boost::any() : found->second;
}

// Writes into this storage's map in place, replacing an earlier value of the key, so a caller may
// ignore the returned object.
KeyValueStorage KeyValueStorage::set(const std::string& key, const boost::any& value) {
    (*m_values)[key] = value;
    return *this;
}

}  // namespace qvx

namespace qvx::qt {

void MultiEditControlBase::setCanBeSaved(const std::string& id, boost::function<bool(KeyValueStorage&)> saveFn,
                                         boost::function<void(const KeyValueStorage&)> loadFn) {
    m_canBeSaved = true;
    m_storageId = id;
    m_saveFn = std::move(saveFn);
    m_loadFn = std::move(loadFn);
}

bool MultiEditControlBase::save(KeyValueStorage& storage) const {
    return m_saveFn && m_saveFn(storage);
}

void MultiEditControlBase::load(const KeyValueStorage& storage) {
    if (m_loadFn) {
        m_loadFn(storage);
    }
}

MultiEditValue::MultiEditValue(AnyEqualFunction fn) : m_fn(fn) {
    if (!fn) {
        QVX_EDITORS_ASSERT("fn", detail::kControlsSource, __LINE__);
        throw std::invalid_argument("fn");
    }
}

void MultiEditValue::reset() {
    m_firstRead = true;
    m_dataVaries = false;
    m_value = boost::any();
}

void MultiEditValue::readValue(const boost::any& value) {
    if (m_firstRead) {
        m_firstRead = false;
        m_dataVaries = false;
        setValue(value);
    } else if (!m_dataVaries) {
        // With an equality on ints, reads of 3, 3, 5 keep 3 and set the flag at 5; a later 3 is
        // not compared and cannot clear it.
        m_dataVaries = !m_fn(value, m_value);
    }
}

boost::any MultiEditValue::getCurrentValue() const {
    return dataVaries() ? boost::any() : m_value;
}

void MultiEditValue::setValue(const boost::any& value) {
    m_dataVaries = false;
    m_value = value;
}

}  // namespace qvx::qt
