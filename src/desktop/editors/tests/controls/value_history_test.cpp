// Value histories in the storage of the process.

#include <gtest/gtest.h>
#include <qvx/editors/value_history.h>

#include <boost/make_shared.hpp>

namespace qvx {
namespace {

std::deque<std::wstring> texts_of(const ValueHistory& history) {
    std::deque<std::wstring> texts;
    history.get(texts);
    return texts;
}

// Histories of one key share their texts, so each case here takes a key of its own and starts
// empty. Six texts go in and five stay: "a", the oldest, drops out, and the rest come back newest
// first.
TEST(ValueHistory, KeepsTheFiveNewestTextsWithoutMovingRepeats) {
    const auto history = ValueHistory::create(L"any", L"keeps five");
    for (const wchar_t* text : {L"a", L"b", L"c", L"d", L"e", L"f"}) {
        history->add(text);
    }
    EXPECT_EQ(texts_of(*history), (std::deque<std::wstring>{L"f", L"e", L"d", L"c", L"b"}));

    // The second "a" leaves the first where it stands, behind "b", and the empty text is not
    // stored, so four calls leave two texts.
    const auto repeated = ValueHistory::create(L"any", L"repeats");
    for (const wchar_t* text : {L"a", L"b", L"a", L""}) {
        repeated->add(text);
    }
    std::deque<std::wstring> out{L"stale"};
    EXPECT_EQ(repeated->get(out), 2u);
    EXPECT_EQ(out, (std::deque<std::wstring>{L"b", L"a"}));
}

// Only the second argument of create decides what is shared; the first differs here and changes
// nothing.
TEST(ValueHistory, HistoriesOfOneKeyShareTheirTexts) {
    const auto first = ValueHistory::create(L"one storage", L"shared");
    const auto second = ValueHistory::create(L"another storage", L"shared");
    first->add(L"x");
    EXPECT_EQ(texts_of(*second), std::deque<std::wstring>{L"x"});
    std::deque<std::wstring> out{L"stale"};
    // A key without texts still clears the output list.
    EXPECT_EQ(ValueHistory::create(L"", L"never used")->get(out), 0u);
    EXPECT_TRUE(out.empty());
}

// Here get returns 0 without touching the output list, unlike for a named key that holds no texts.
TEST(ValueHistory, AnEmptyKeyOrNoStorageStoresNothing) {
    const auto unnamed = ValueHistory::create(L"any", L"");
    unnamed->add(L"x");
    std::deque<std::wstring> out{L"untouched"};
    EXPECT_EQ(unnamed->get(out), 0u);
    EXPECT_EQ(out, std::deque<std::wstring>{L"untouched"});

    ValueHistory detached(L"key", nullptr);
    detached.add(L"x");
    EXPECT_EQ(detached.get(out), 0u);
    EXPECT_EQ(out, std::deque<std::wstring>{L"untouched"});
}

}  // namespace
}  // namespace qvx
