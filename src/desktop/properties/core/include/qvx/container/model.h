#pragma once
// The container of a table's objects. Objects are added, changed and removed only inside a transaction,
// which records what it does, applies removals when it commits and then announces the batch. A model has
// at most one transaction at a time; one destroyed without commit is rolled back.

#include <qvx/properties/object_key.h>

#include <algorithm>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qvx::container::model {

enum class ChangeKind : std::int32_t { Added = 0, Changed = 1, Removed = 2 };

struct ChangeRecord {
    ChangeKind kind = ChangeKind::Added;
    ObjectKey key;
    std::function<void()> undo;  ///< restores the object as it was before the change; set on Changed
    /// What the record was before it became a removal, so that rollback restores that state too.
    ChangeKind before_removal = ChangeKind::Removed;
};

/// One stored object: its key and a shared pointer to it, held type-erased.
struct StoredObject {
    ObjectKey key;
    std::shared_ptr<void> object;
    const std::type_info* type = nullptr;  ///< of the std::shared_ptr<T> that was stored
};

struct ByKey {};
struct InOrder {};

using ObjectStore = boost::multi_index_container<
    StoredObject,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_non_unique<boost::multi_index::tag<ByKey>,
                                               boost::multi_index::member<StoredObject, ObjectKey, &StoredObject::key>>,
        boost::multi_index::random_access<boost::multi_index::tag<InOrder>>>>;

using ChangeSet = boost::multi_index_container<
    ChangeRecord,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_unique<boost::multi_index::tag<ByKey>,
                                           boost::multi_index::member<ChangeRecord, ObjectKey, &ChangeRecord::key>>,
        boost::multi_index::sequenced<boost::multi_index::tag<InOrder>>>>;

class Model {
  public:
    using KeysSignal = boost::signals2::signal<void(const std::vector<ObjectKey>&)>;
    class Transaction;

    KeysSignal batch_about_to_be_removed;  ///< by commit, before any removal is applied
    KeysSignal batch_added;                ///< after the transaction has finished
    KeysSignal batch_changed;              ///< after batch_added
    KeysSignal batch_removed;              ///< last
    Transaction* active_transaction = nullptr;
    ObjectStore objects;

    /// The object stored under `key` as a `T`, or null when there is none of that type.
    template <typename T>
    std::shared_ptr<T> find(const ObjectKey& key) const {
        const auto& by_key = objects.get<ByKey>();
        const auto found = by_key.find(key);
        if (found == by_key.end()) {
            return nullptr;
        }
        if (*found->type != typeid(std::shared_ptr<T>)) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(found->object);
    }

    bool contains(const ObjectKey& key) const { return objects.get<ByKey>().count(key) > 0; }

    /// The keys in insertion order.
    std::vector<ObjectKey> keys() const {
        std::vector<ObjectKey> result;
        for (const auto& stored : objects.get<InOrder>()) {
            result.push_back(stored.key);
        }
        return result;
    }
};

class Model::Transaction {
  public:
    /// Opens the model's transaction; throws std::runtime_error when one is already open.
    explicit Transaction(Model& model) : model_(model) {
        if (model_.active_transaction) {
            throw std::runtime_error(
                "Transaction in progress. Hierarchical transactions not supported (yet). Should we?");
        }
        model_.active_transaction = this;
    }
    ~Transaction() {
        if (!finished_) {
            rollback();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Stores a new object under `key` and records its addition. Throws std::logic_error when the key is
    /// stored already or was recorded in this transaction.
    template <typename T>
    void add(const ObjectKey& key, std::shared_ptr<T> object) {
        if (model_.contains(key) || changes_.get<ByKey>().count(key) > 0) {
            throw std::logic_error("object key already in use");
        }
        model_.objects.get<InOrder>().push_back(StoredObject{
            key, std::const_pointer_cast<std::remove_const_t<T>>(std::move(object)), &typeid(std::shared_ptr<T>)});
        record(ChangeRecord{ChangeKind::Added, key, {}});
    }

    /// Records that the stored object of `key` has just been changed; `undo` restores what it was. A
    /// further change keeps the first state to return to; a change of an added object stays an addition.
    /// Throws std::logic_error, recording nothing, for an empty `undo` (a rollback could not restore the
    /// object) and for a key removed in this transaction.
    void changed(const ObjectKey& key, std::function<void()> undo) {
        if (!undo) {
            throw std::logic_error("object changed without a way to undo the change");
        }
        auto& by_key = changes_.get<ByKey>();
        const auto found = by_key.find(key);
        if (found == by_key.end()) {
            changes_.get<InOrder>().push_back(ChangeRecord{ChangeKind::Changed, key, std::move(undo)});
            return;
        }
        if (found->kind == ChangeKind::Removed) {
            throw std::logic_error("object changed after its removal");
        }
        if (found->kind == ChangeKind::Changed) {
            by_key.modify(found, [&undo](ChangeRecord& record) {
                record.undo = [later = std::move(undo), earlier = std::move(record.undo)] {
                    later();
                    earlier();
                };
            });
        }
    }

    /// Records the removal of `key`; the object stays stored until commit.
    void remove(const ObjectKey& key) {
        const auto [existing_record, recorded] = record(ChangeRecord{ChangeKind::Removed, key, {}});
        if (recorded) {
            return;
        }
        // The key has a record already: it becomes a removal that remembers what it was.
        changes_.get<ByKey>().modify(existing_record, [](ChangeRecord& existing) {
            if (existing.kind != ChangeKind::Removed) {
                existing.before_removal = existing.kind;
                existing.kind = ChangeKind::Removed;
            }
        });
    }

    /// Announces the removals, erases them, ends the transaction and announces additions, changes and
    /// removals. An exception from a slot of batch_about_to_be_removed leaves the transaction open.
    void commit() {
        const auto removed = keys_of(ChangeKind::Removed);
        if (!removed.empty()) {
            model_.batch_about_to_be_removed(removed);
        }
        erase_all(removed);
        const auto [added, changed] = added_and_changed();
        finish();
        if (!added.empty()) {
            model_.batch_added(added);
        }
        if (!changed.empty()) {
            model_.batch_changed(changed);
        }
        if (!removed.empty()) {
            model_.batch_removed(removed);
        }
    }

  private:
    using RecordsByKey = ChangeSet::index<ByKey>::type;

    // Appends `change` unless its key has a record; returns the key's record and whether it is `change`. Keys
    // recorded in ascending order, the common case, are placed without a search.
    std::pair<RecordsByKey::iterator, bool> record(ChangeRecord change) {
        RecordsByKey& by_key = changes_.get<ByKey>();
        const std::size_t before = by_key.size();
        const auto where = by_key.insert(by_key.end(), std::move(change));
        return {where, by_key.size() > before};
    }

    // Returns the model to its state before the transaction, without signals. A removal recorded over an
    // addition or a change undoes that addition or change.
    void rollback() {
        for (const auto& record : changes_.get<InOrder>()) {
            const ChangeKind kind = record.kind == ChangeKind::Removed ? record.before_removal : record.kind;
            if (kind == ChangeKind::Added) {
                model_.objects.get<ByKey>().erase(record.key);
            } else if (kind == ChangeKind::Changed) {
                record.undo();
            }
        }
        finish();
    }

    // In one pass over the objects: erasing one by one would move the later objects once per removal.
    void erase_all(const std::vector<ObjectKey>& keys) {
        const auto& by_key = model_.objects.get<ByKey>();
        std::vector<const StoredObject*> doomed;
        auto after_last = by_key.end();  // keys often come in order: the entry after the last key's is tried first
        for (const ObjectKey& key : keys) {
            auto stored = after_last != by_key.end() && after_last->key == key ? after_last : by_key.lower_bound(key);
            for (; stored != by_key.end() && !(key < stored->key); ++stored) {
                doomed.push_back(&*stored);
            }
            after_last = stored;
        }
        if (doomed.empty()) {
            return;
        }
        const std::less<const StoredObject*> address_order;
        std::sort(doomed.begin(), doomed.end(), address_order);
        model_.objects.get<InOrder>().remove_if([&doomed, address_order](const StoredObject& stored) {
            return std::binary_search(doomed.begin(), doomed.end(), &stored, address_order);
        });
    }

    void finish() {
        finished_ = true;
        model_.active_transaction = nullptr;
    }

    // Each list of keys below is sized before it is filled: a vector that grows copies its keys rather than move
    // them, and every copy of a key allocates.

    std::vector<ObjectKey> keys_of(ChangeKind kind) const {
        const auto& records = changes_.get<InOrder>();
        const auto of_kind = [kind](const ChangeRecord& record) { return record.kind == kind; };
        std::vector<ObjectKey> keys;
        keys.reserve(static_cast<std::size_t>(std::count_if(records.begin(), records.end(), of_kind)));
        for (const auto& record : records) {
            if (of_kind(record)) {
                keys.push_back(record.key);
            }
        }
        return keys;
    }

    // The keys added and the keys changed, each in the order recorded.
    std::pair<std::vector<ObjectKey>, std::vector<ObjectKey>> added_and_changed() const {
        const auto& records = changes_.get<InOrder>();
        std::size_t added = 0;
        std::size_t changed = 0;
        for (const auto& record : records) {
            added += record.kind == ChangeKind::Added ? 1 : 0;
            changed += record.kind == ChangeKind::Changed ? 1 : 0;
        }
        std::pair<std::vector<ObjectKey>, std::vector<ObjectKey>> keys;
        keys.first.reserve(added);
        keys.second.reserve(changed);
        for (const auto& record : records) {
            if (record.kind == ChangeKind::Added) {
                keys.first.push_back(record.key);
            } else if (record.kind == ChangeKind::Changed) {
                keys.second.push_back(record.key);
            }
        }
        return keys;
    }

    Model& model_;
    bool finished_ = false;
    ChangeSet changes_;
};

}  // namespace qvx::container::model
