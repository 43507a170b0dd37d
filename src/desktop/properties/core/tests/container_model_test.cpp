/*
 * Checks how a transaction on the model stores, announces and undoes what was recorded in it. The
 * tests open a Transaction, record additions, changes and removals, and then either commit or let
 * the transaction leave its scope, which rolls it back. The fixture's slots write the batch
 * signals into one log, so an expectation shows their order, their keys and whether the model held
 * a key at that moment. The model accepts one transaction at a time, which is why inner blocks end
 * one before the next opens. The last test counts key copies during a commit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/container/model.h>

#include <functional>
#include <string>
#include <utility>

namespace {

using qvx::ObjectKey;
using qvx::container::model::Model;
using Transaction = qvx::container::model::Model::Transaction;

// A model holding objects that are ints under int keys, and a log of the four batch signals.
struct Fixture {
    Model model;
    std::vector<std::string> log;

    // The four signals share one log, so a test sees the order between signals as well as the
    // order of keys within a batch.
    Fixture() {
        connect(model.batch_about_to_be_removed, "about_to_remove");
        connect(model.batch_added, "added");
        connect(model.batch_changed, "changed");
        connect(model.batch_removed, "removed");
    }

    // The slot keeps a pointer to this fixture, so the fixture must stay at its address while the
    // model can raise signals.
    void connect(Model::KeysSignal& signal, std::string name) {
        signal.connect([this, name](const std::vector<ObjectKey>& keys) {
            std::string entry = name;
            for (const auto& key : keys) {
                // The result is dereferenced unchecked: key_value gives null for a key of another
                // type, so fixture tests must use int keys.
                entry += " " + std::to_string(*qvx::key_value<int>(key));
                // Asked while the signal is being raised: "2+" means key 2 was stored at that
                // moment, "2-" that it was not.
                entry += model.contains(key) ? "+" : "-";
            }
            log.push_back(entry);
        });
    }

    // Commits the starting objects, 1 as 10 and 2 as 20, then clears the log so that expectations
    // see just the signals of the test itself.
    void store(std::initializer_list<int> ids) {
        Transaction transaction(model);
        for (const int id : ids) {
            transaction.add(id, std::make_shared<int>(id * 10));
        }
        transaction.commit();
        log.clear();
    }

    // Sets the stored int and records the change with its undo.
    static void change(Model& model, Transaction& transaction, int id, int value) {
        // The id must be stored already, since a null result would be dereferenced. The undo
        // shares ownership of the object and copies the old value before the write below, so it
        // can put that value back later.
        auto object = model.find<int>(id);
        transaction.changed(id, [object, old = *object] { *object = old; });
        *object = value;
    }

    int value(int id) const { return *model.find<int>(id); }
};

using ::testing::ElementsAre;

TEST(ContainerModel, EmptyTransactionAnnouncesNothing) {
    Fixture f;
    {
        Transaction transaction(f.model);
        // The model points to the open transaction and lets go of it in commit, while the
        // transaction object itself is still alive.
        EXPECT_EQ(f.model.active_transaction, &transaction);
        transaction.commit();
        EXPECT_EQ(f.model.active_transaction, nullptr);
    }
    EXPECT_TRUE(f.log.empty());
}

TEST(ContainerModel, CommitAnnouncesRemovalsBeforeAndAfterErasingThem) {
    Fixture f;
    f.store({1, 2, 3});
    {
        Transaction transaction(f.model);
        transaction.remove(2);  // in recording order, not in key order
        transaction.remove(1);
        transaction.commit();
    }
    // Both batches carry the same keys in recording order. The plus signs show that slots can
    // still read the objects before the removal, the minus signs that they are gone afterwards.
    EXPECT_THAT(f.log, ElementsAre("about_to_remove 2+ 1+", "removed 2- 1-"));
    EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(3)));
}

TEST(ContainerModel, CommitAnnouncesAddedThenChangedThenRemoved) {
    Fixture f;
    f.store({1, 2});
    {
        Transaction transaction(f.model);
        transaction.remove(1);
        Fixture::change(f.model, transaction, 2, 7);
        transaction.add(4, std::make_shared<int>(40));
        transaction.commit();
    }
    // Recorded as remove, change, add, yet announced in a fixed order by kind, with the removal
    // announced on both sides of the others.
    EXPECT_THAT(f.log, ElementsAre("about_to_remove 1+", "added 4+", "changed 2+", "removed 1-"));
    EXPECT_EQ(f.value(2), 7);
    EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(2), ObjectKey(4)));
}

TEST(ContainerModel, AddedThenRemovedIsAnnouncedAsARemovalOnly) {
    Fixture f;
    {
        Transaction transaction(f.model);
        transaction.add(5, std::make_shared<int>(50));
        transaction.remove(5);
        transaction.commit();
    }
    // Key 5 is in the model when its removal is announced, although it was added in this same
    // transaction; no "added" entry appears for it.
    EXPECT_THAT(f.log, ElementsAre("about_to_remove 5+", "removed 5-"));
    EXPECT_FALSE(f.model.contains(5));
}

TEST(ContainerModel, RemovalOfAnUnstoredKeyIsAnnouncedAndErasesNothing) {
    Fixture f;
    f.store({1});
    {
        Transaction transaction(f.model);
        transaction.remove(9);
        transaction.commit();
    }
    // The minus in the first entry shows that key 9 was never stored; observers must therefore
    // cope with announced keys they cannot find.
    EXPECT_THAT(f.log, ElementsAre("about_to_remove 9-", "removed 9-"));
    EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(1)));
}

TEST(ContainerModel, RollbackErasesAdditionsAndUndoesChangesSilently) {
    Fixture f;
    f.store({2});
    {
        Transaction transaction(f.model);
        transaction.add(1, std::make_shared<int>(10));
        Fixture::change(f.model, transaction, 2, 99);
        Fixture::change(f.model, transaction, 2, 98);
    }
    // Leaving the block without a commit rolled back. The first undo holds 20 and the second 99,
    // so the older one must have the last word: run in recording order, they would end at 99.
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.model.active_transaction, nullptr);
    EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(2)));
    EXPECT_EQ(f.value(2), 20);
}

// A later removal of the same key must not lose what was recorded first: key 1 still has to vanish
// as an addition, and key 2 still needs its undo to get from 99 back to 20.
TEST(ContainerModel, RollbackOfARemovedAdditionOrChangeRestoresTheStateBefore) {
    Fixture f;
    f.store({2});
    {
        Transaction transaction(f.model);
        transaction.add(1, std::make_shared<int>(10));
        transaction.remove(1);
        Fixture::change(f.model, transaction, 2, 99);
        transaction.remove(2);
    }
    EXPECT_TRUE(f.log.empty());
    EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(2)));
    EXPECT_EQ(f.value(2), 20);
}

TEST(ContainerModel, AChangeWithoutAnUndoIsRefusedAndTheRestStillRollsBack) {
    // A first change, a change over an earlier one and a change of an added object: each refused alike.
    const std::pair<const char*, std::function<void(Fixture&, Transaction&)>> cases[] = {
        {"first change", [](Fixture&, Transaction&) {}},
        {"second change", [](Fixture& f, Transaction& t) { Fixture::change(f.model, t, 2, 99); }},
        {"added object", [](Fixture&, Transaction& t) { t.add(3, std::make_shared<int>(30)); }},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        Fixture f;
        f.store({2});
        {
            Transaction transaction(f.model);
            before(f, transaction);
            // The throw is caught inside the block, so the transaction stays open and rolls back
            // at the closing brace. In the second case the earlier undo must survive the refusal,
            // or key 2 would stay at 99.
            EXPECT_THROW(transaction.changed(2, {}), std::logic_error);
            // Key 3 is stored in the third case alone; in the other two the call names an unstored
            // key and is refused as well.
            EXPECT_THROW(transaction.changed(3, {}), std::logic_error);
        }
        EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(2)));
        EXPECT_EQ(f.value(2), 20);
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(ContainerModel, OneTransactionAtATime) {
    Fixture f;
    f.store({1, 2});
    // Declared after the fixture and so destroyed before it: the rollback still needs the model.
    Transaction transaction(f.model);
    try {
        Transaction second(f.model);
        FAIL() << "a second transaction opened";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "Transaction in progress. Hierarchical transactions not supported (yet). Should we?");
    }
    // The failed constructor must leave the first transaction registered.
    EXPECT_EQ(f.model.active_transaction, &transaction);
}

TEST(ContainerModel, SlotsAfterTheCommitMayOpenATransactionButNotBefore) {
    Fixture f;
    f.store({1});
    bool opened_after = false;
    // By now the committed transaction has released the model, so another can open. Its empty
    // commit raises no signal, which keeps this slot from calling itself again.
    f.model.batch_added.connect([&](const std::vector<ObjectKey>&) {
        Transaction next(f.model);
        next.commit();
        opened_after = true;
    });
    // Here the commit still holds the model, so the constructor throws, and the exception passes
    // through the signal and out of commit.
    f.model.batch_about_to_be_removed.connect([&](const std::vector<ObjectKey>&) { Transaction next(f.model); });
    {
        Transaction transaction(f.model);
        transaction.add(2, std::make_shared<int>(20));
        // Nothing is removed here, so the throwing slot is not called and the commit succeeds.
        transaction.commit();
    }
    EXPECT_TRUE(opened_after);
    {
        Transaction transaction(f.model);
        transaction.add(3, std::make_shared<int>(30));
        transaction.remove(1);
        EXPECT_THROW(transaction.commit(), std::runtime_error);
        // A commit that throws leaves its transaction active; the rollback comes when the block
        // ends.
        EXPECT_EQ(f.model.active_transaction, &transaction);
    }
    // The failed commit was rolled back: 3 is gone, 1 is still stored.
    EXPECT_EQ(f.model.active_transaction, nullptr);
    EXPECT_THAT(f.model.keys(), ElementsAre(ObjectKey(1), ObjectKey(2)));
}

TEST(ContainerModel, FindsObjectsOfTheirOwnTypeOnly) {
    Fixture f;
    f.store({1});
    EXPECT_EQ(f.value(1), 10);
    // A wrong type gives null just as a missing key does, so a caller cannot tell the two apart.
    EXPECT_EQ(f.model.find<std::string>(1), nullptr);
    EXPECT_EQ(f.model.find<int>(2), nullptr);
}

TEST(ContainerModel, FindsAConstObjectAsConstOnly) {
    Model model;
    const auto label = std::make_shared<const std::string>("beam");
    Transaction transaction(model);
    transaction.add(7, label);
    transaction.commit();
    EXPECT_EQ(model.find<const std::string>(7), label);
    // The constness of the stored pointer counts as part of its type, so no writable pointer to a
    // const object can be had.
    EXPECT_EQ(model.find<std::string>(7), nullptr);
}

/// A key value that counts how often it is copied.
struct CountedKey {
    static inline int copies = 0;
    int id;
    explicit CountedKey(int number) : id(number) {}
    // Declaring this constructor suppresses the implicit move constructor, so a move of a
    // CountedKey counts as a copy too.
    CountedKey(const CountedKey& other) : id(other.id) { ++copies; }
    CountedKey& operator=(const CountedKey& other) = default;
    bool operator<(const CountedKey& other) const { return id < other.id; }
    bool operator==(const CountedKey& other) const { return id == other.id; }
};

TEST(ContainerModel, CommitCopiesEachKeyOnceIntoItsBatch) {
    // A copy of a key allocates, and a list of keys that grows copies them all again.
    constexpr int records = 1000;
    struct Kind {
        const char* name;
        bool stored_before;
        std::function<void(Transaction&, const ObjectKey&)> record;
    };
    // The undo for "changed" does nothing but must be present, because an empty one is refused.
    const Kind kinds[] = {
        {"added", false, [](Transaction& t, const ObjectKey& key) { t.add(key, std::make_shared<int>(0)); }},
        {"changed", true, [](Transaction& t, const ObjectKey& key) { t.changed(key, [] {}); }},
        {"removed", true, [](Transaction& t, const ObjectKey& key) { t.remove(key); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<ObjectKey> keys;
        for (int id = 0; id < records; ++id)
            keys.emplace_back(CountedKey(id));
        Model model;
        // Changes and removals need stored objects. They are committed before the slots below are
        // connected, so they do not add to the announced count.
        if (kind.stored_before) {
            Transaction transaction(model);
            for (const ObjectKey& key : keys)
                transaction.add(key, std::make_shared<int>(0));
            transaction.commit();
        }
        std::size_t announced = 0;
        for (auto* batch : {&model.batch_added, &model.batch_changed, &model.batch_removed})
            batch->connect([&announced](const std::vector<ObjectKey>& keys) { announced += keys.size(); });
        Transaction transaction(model);
        for (const ObjectKey& key : keys)
            kind.record(transaction, key);
        // Reset after recording, so that copies made while filling the list and the transaction do
        // not count, just those of the commit.
        CountedKey::copies = 0;
        transaction.commit();
        EXPECT_EQ(announced, keys.size());
        // One copy for each of the 1000 keys; a batch that reallocated while growing would exceed
        // this.
        EXPECT_EQ(CountedKey::copies, records);
    }
}

}  // namespace
