/*
 * Exercises the process-wide `QdbManager` with creators that hand out `MapQdb` objects, checking
 * how it shares objects by path and type, counts their uses and reports failures. One creator
 * records its calls in two globals, so a test can tell a reused object from a newly made one. The
 * creators are registered once for the suite, while the table of open objects is emptied before
 * each test. Where reports matter, an `AssertionLog` is set up ahead of the calls and its entries
 * are compared exactly.
 */
#include "qvx/qdb/qdb_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assertion_log.h"
#include "map_qdb.h"

namespace qvx::qdb {
namespace {

using test::AssertionLevel;
using test::AssertionLog;
using test::MapQdb;
using test::Raised;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test registers its own engine types: the registry lasts for the process.
constexpr auto counting_type = static_cast<QdbType>(101);
constexpr auto unopened_type = static_cast<QdbType>(102);
constexpr auto failing_type = static_cast<QdbType>(103);
// Must stay without a creator: two tests rely on the manager finding none for it.
constexpr auto unregistered_type = static_cast<QdbType>(104);
// Registered inside its one test, which needs to make the first registration itself.
constexpr auto twice_type = static_cast<QdbType>(105);

// Counts calls of `make_counted` only; the other creators leave it alone.
int created = 0;
std::wstring last_path;

std::shared_ptr<IQdb> make_counted(const std::wstring& path, QdbLockMode) {
    ++created;
    last_path = path;
    return std::make_shared<MapQdb>();
}

// Gives a non-null object that is not open, a case the manager must tell apart from no object.
std::shared_ptr<IQdb> make_unopened(const std::wstring&, QdbLockMode) {
    auto qdb = std::make_shared<MapQdb>();
    qdb->open = false;
    return qdb;
}

std::shared_ptr<IQdb> make_nothing(const std::wstring&, QdbLockMode) {
    return nullptr;
}

class QdbManagerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Once per suite, not in `SetUp`: registering a type again raises an assertion.
        QdbManager::instance().regCreator(counting_type, &make_counted);
        QdbManager::instance().regCreator(unopened_type, &make_unopened);
        QdbManager::instance().regCreator(failing_type, &make_nothing);
    }
    void SetUp() override {
        // The manager outlives each test, and paths such as /data/a.qdb recur; an entry left
        // behind would be reused and `created` would stay too low.
        QdbManager::instance().closeAll();
        created = 0;
    }
    QdbManager& manager = QdbManager::instance();
};

TEST_F(QdbManagerTest, SharesOneObjectPerPathAndTypeUntilTheLastClose) {
    const auto first = manager.open(L"/data/a.qdb", counting_type, QdbLockMode::Default);
    const auto second = manager.open(L"/data/a.qdb", counting_type, QdbLockMode::Default);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(created, 1);

    // Uses go from 2 to 1 here, back to 2 with the next open, and to 0 after the two closes that
    // follow.
    manager.close(L"/data/a.qdb", counting_type);
    EXPECT_EQ(manager.open(L"/data/a.qdb", counting_type, QdbLockMode::Default), first) << "one use is left";
    manager.close(L"/data/a.qdb", counting_type);
    manager.close(L"/data/a.qdb", counting_type);
    // `first` still holds the old object, so the new one cannot have the same address by chance.
    EXPECT_NE(manager.open(L"/data/a.qdb", counting_type, QdbLockMode::Default), first) << "the last use went";
    EXPECT_EQ(created, 2);
}

TEST_F(QdbManagerTest, TellsPathsApartByTheirExactText) {
    const auto plain = manager.open(L"/data/a.qdb", counting_type, QdbLockMode::Default);
    for (const wchar_t* other : {L"/data/A.qdb", L"/data//a.qdb", L"/data/./a.qdb"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(other)));
        EXPECT_NE(manager.open(other, counting_type, QdbLockMode::Default), plain);
    }
    // One object for `plain` and one for each of the three spellings: no case folding or path
    // clean-up.
    EXPECT_EQ(created, 4);
}

TEST_F(QdbManagerTest, KeepsCreateOnlyObjectsOutOfTheTable) {
    const auto own = manager.createOnly(L"/data/b.qdb", counting_type, QdbLockMode::Default);
    ASSERT_TRUE(own);
    manager.close(L"/data/b.qdb", counting_type);  // not in the table: nothing happens
    EXPECT_NE(manager.open(L"/data/b.qdb", counting_type, QdbLockMode::Default), own);
    EXPECT_NE(manager.createOnly(L"/data/b.qdb", counting_type, QdbLockMode::Default), own);
    EXPECT_EQ(created, 3);
}

TEST_F(QdbManagerTest, ReadsANarrowPathAsUtf8) {
    // The literal is split because a hex escape takes every hex digit after it: the "e" would
    // otherwise join \x9f.
    ASSERT_TRUE(manager.createOnly(std::string("/data/Stra\xc3\x9f"
                                               "e.qdb"),
                                   counting_type, QdbLockMode::Default));
    EXPECT_EQ(last_path, L"/data/Stra\u00dfe.qdb");
    EXPECT_EQ(widen_path("/data/\xe2\x82\xac.qdb"), L"/data/\u20ac.qdb");

    // Not UTF-8 (a Latin-1 name): no object for some other path that the decoding would make of it.
    created = 0;
    // 0xDF announces a two-byte UTF-8 sequence, but "e" is no continuation byte, so decoding fails
    // before any creator is called.
    EXPECT_FALSE(manager.createOnly(std::string("/data/Stra\xdf"
                                                "e.qdb"),
                                    counting_type, QdbLockMode::Default));
    EXPECT_EQ(created, 0);
}

TEST_F(QdbManagerTest, EmptiesTheTableWhateverTheUseCounts) {
    const auto held = manager.open(L"/data/c.qdb", counting_type, QdbLockMode::Default);
    manager.open(L"/data/c.qdb", counting_type, QdbLockMode::Default);
    manager.closeAll();
    EXPECT_NE(manager.open(L"/data/c.qdb", counting_type, QdbLockMode::Default), held);
    EXPECT_TRUE(held->isOpen()) << "a holder keeps its object";
}

TEST_F(QdbManagerTest, AnswersFailuresWithAnEmptyPointerAndTheReportsOfItsTable) {
    struct Case {
        QdbType type;
        bool answered;
        std::vector<Raised> raised;
    };
    const Case cases[] = {
        {unregistered_type, false, {}},
        {failing_type, false, {{AssertionLevel::warning, L"qdb.get()", 81}}},
        {unopened_type, true, {{AssertionLevel::warning, L"qdb->isOpen()", 84}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new log for each case keeps the reports of one type out of the next comparison.
        AssertionLog log;
        const auto qdb = manager.open(L"/data/d.qdb", c.type, QdbLockMode::Default);
        EXPECT_EQ(static_cast<bool>(qdb), c.answered);
        EXPECT_EQ(log.entries(), c.raised);
        EXPECT_EQ(static_cast<bool>(manager.createOnly(L"/data/d.qdb", c.type, QdbLockMode::Default)), c.answered);
        // The same log is compared again, so a report from `createOnly` would show up as an extra
        // entry.
        EXPECT_EQ(log.entries(), c.raised) << "createOnly reports nothing";
    }
    const auto again = manager.open(L"/data/d.qdb", unopened_type, QdbLockMode::Default);
    EXPECT_EQ(again, manager.open(L"/data/d.qdb", unopened_type, QdbLockMode::Default))
        << "an unopened object is kept in the table";
}

TEST_F(QdbManagerTest, KeepsTheFirstCreatorOfAType) {
    manager.regCreator(twice_type, &make_counted);
    AssertionLog log;
    manager.regCreator(twice_type, &make_nothing);
    EXPECT_THAT(log.entries(), ElementsAre(Raised{AssertionLevel::debug, L"it == m_creators.end()", 109}));
    EXPECT_THAT(AssertionLog::last_messages(), Contains(HasSubstr(L"qdb creator already registered")));
    EXPECT_THAT(AssertionLog::last_messages(), Contains(L"type=105"));
    // Had the second registration won, `make_nothing` would answer here and the pointer would be
    // empty.
    EXPECT_TRUE(manager.open(L"/data/e.qdb", twice_type, QdbLockMode::Default));
}

TEST_F(QdbManagerTest, UseQdbHoldsASharedObjectWithoutClosingIt) {
    const IQdb* held = nullptr;
    {
        UseQdb use(L"/data/f.qdb", counting_type);
        held = use.operator->();
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(use->isOpen());
    }
    // The raw pointer is still good after `use` is gone because the table keeps the object; a
    // close by `UseQdb` would have led to a second creation.
    EXPECT_EQ(manager.open(L"/data/f.qdb", counting_type, QdbLockMode::Default).get(), held);
    EXPECT_EQ(created, 1);
}

TEST_F(QdbManagerTest, UseQdbWithoutAnObjectReportsAndYieldsNull) {
    AssertionLog log;
    UseQdb use(L"/data/g.qdb", unregistered_type);
    // The const reference selects the const overload of `operator->`, which raises its own report;
    // the order of the two calls fixes the order of the expected entries.
    const UseQdb& constant = use;
    EXPECT_EQ(use.operator->(), nullptr);
    EXPECT_EQ(constant.operator->(), nullptr);
    EXPECT_THAT(log.entries(), ElementsAre(Raised{AssertionLevel::debug, L"m_qdb.get()", 171},
                                           Raised{AssertionLevel::debug, L"m_qdb.get()", 176}));
    EXPECT_THAT(AssertionLog::last_messages(), Contains(HasSubstr(L"no QDB object available")));
}

}  // namespace
}  // namespace qvx::qdb
