#include "qvx/editors/value_history.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace qvx {

IValueHistoryStorage::IValueHistoryStorage(const std::wstring&) {}

boost::shared_ptr<IValueHistoryStorage> IValueHistoryStorage::getOrCreate(const std::wstring&) {
    static const boost::shared_ptr<IValueHistoryStorage> storage =
        boost::make_shared<ValueHistoryMemoryStorage>(L"memory");
    return storage;
}

ValueHistory::ValueHistory(const std::wstring& key, boost::shared_ptr<IValueHistoryStorage> storage)
    : m_key(key), m_storage(std::move(storage)) {}

boost::shared_ptr<ValueHistory> ValueHistory::create(const std::wstring& storageName, const std::wstring& key) {
    return boost::make_shared<ValueHistory>(key, IValueHistoryStorage::getOrCreate(storageName));
}

void ValueHistory::add(const std::wstring& value) {
    if (m_storage) {
        m_storage->add(*this, value);
    }
}

std::size_t ValueHistory::get(std::deque<std::wstring>& out) const {
    return m_storage ? m_storage->get(*this, out) : 0;
}

ValueHistoryMemoryStorage::ValueHistoryMemoryStorage(const std::wstring& storageName)
    : IValueHistoryStorage(storageName) {}

std::size_t ValueHistoryMemoryStorage::get(const ValueHistory& history, std::deque<std::wstring>& out) const {
    if (history.key().empty()) {
        return 0;
    }
    out.clear();
    const auto texts = m_histories.find(history.key());
    if (texts == m_histories.end()) {
        return 0;
    }
    out = texts->second;
    return out.size();
}

void ValueHistoryMemoryStorage::add(const ValueHistory& history, const std::wstring& value) {
    if (history.key().empty() || value.empty()) {
        return;
    }
    auto& texts = m_histories[history.key()];
    if (std::find(texts.begin(), texts.end(), value) == texts.end()) {
        texts.push_front(value);
    }
    while (texts.size() > m_maxSize) {
        texts.pop_back();
    }
}

}  // namespace qvx
