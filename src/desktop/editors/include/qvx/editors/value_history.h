#pragma once

// Value histories: the last texts committed in one kind of field, shared by every field of that kind.

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace qvx {

class ValueHistory;

/// Where the texts of histories live. Storages are deleted only through the shared pointer that made them.
class IValueHistoryStorage {
  public:
    /// The storage of the process, kept in memory until it ends, whatever the name.
    static boost::shared_ptr<IValueHistoryStorage> getOrCreate(const std::wstring& storageName);

    /// Copies the history's texts, newest first, into `out` and answers their number.
    virtual std::size_t get(const ValueHistory& history, std::deque<std::wstring>& out) const = 0;
    /// Remembers a text for the history.
    virtual void add(const ValueHistory& history, const std::wstring& value) = 0;

  protected:
    explicit IValueHistoryStorage(const std::wstring& storageName);
    ~IValueHistoryStorage() = default;
};

/// One history, named by its key; histories of one key share their texts.
class ValueHistory {
  public:
    ValueHistory(const std::wstring& key, boost::shared_ptr<IValueHistoryStorage> storage);

    /// A history of the key in the storage of the name.
    static boost::shared_ptr<ValueHistory> create(const std::wstring& storageName, const std::wstring& key);

    /// Remembers the text; nothing without a storage.
    void add(const std::wstring& value);
    /// The texts, newest first, and their number; 0 and `out` untouched without a storage.
    std::size_t get(std::deque<std::wstring>& out) const;

    const std::wstring& key() const { return m_key; }

  private:
    std::wstring m_key;
    boost::shared_ptr<IValueHistoryStorage> m_storage;
};

/// Histories in memory: at most five texts a key, newest first. A text already present stays where it is;
/// empty keys and empty texts are never stored.
class ValueHistoryMemoryStorage final : public IValueHistoryStorage {
  public:
    explicit ValueHistoryMemoryStorage(const std::wstring& storageName);

    /// An empty key answers 0 and leaves `out` untouched; otherwise `out` is replaced.
    std::size_t get(const ValueHistory& history, std::deque<std::wstring>& out) const override;
    void add(const ValueHistory& history, const std::wstring& value) override;

  private:
    std::map<std::wstring, std::deque<std::wstring>> m_histories;
    std::size_t m_maxSize = 5;
};

}  // namespace qvx
