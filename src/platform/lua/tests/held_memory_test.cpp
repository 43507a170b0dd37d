#include "qvx/lua/held_memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "qvx/lua/binder.h"
#include "qvx/lua/budget.h"
#include "qvx/lua/state.h"

namespace {

using qvx::lua::Class;
using qvx::lua::Namespace;

struct Note {
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
};

struct Folder {
    std::vector<Note> notes;
    std::string title;
};

std::size_t held_extra(const Note& note) {
    return qvx::lua::extra_bytes(note.text);
}

std::size_t held_extra(const Folder& folder) {
    return qvx::lua::extra_bytes(folder.notes) + qvx::lua::extra_bytes(folder.title);
}

// A budget small enough for its memory to be reached at once.
const qvx::lua::Budget small_budget{std::chrono::milliseconds(5000), std::size_t{16} << 20};

// A budgeted state with notes and folders in table `t`, and a folder that C++ lends it as `lent`.
class HeldMemory : public testing::Test {
  protected:
    HeldMemory() {
        qvx::lua::install_budget(state, small_budget, "the script");
        Namespace space(state, "t");
        Class<Note>(space, "Note")
            .constructor([](const std::string& text) { return Note{text}; })
            .property("text", &Note::text)
            .value_equality();
        Class<Folder>(space, "Folder")
            .constructor([] { return Folder{}; })
            .property("notes", &Folder::notes)
            .property("title", &Folder::title)
            .whole_list("notes", &Folder::notes)
            .method("file", qvx::lua::appending<Folder>([](Folder& f, const Note& n) { f.notes.push_back(n); },
                                                        [](const Folder& f) -> const auto& { return f.notes; }));
        qvx::lua::push_reference(state.get(), lent);
        lua_setglobal(state, "lent");
    }

    // Runs `source` within the budget; its error text, or "" on success.
    std::string run(const std::string& source) {
        return qvx::lua::run_within_budget(state, [&] { return qvx::lua::run_string(state, source); });
    }

    qvx::lua::State state{small_budget.memory_bytes};
    Folder lent;
};

// A text of 1 MiB, which Lua holds once while every note made of it holds a copy of its own.
const std::string big = "local big = string.rep('x', 2^20) ";

// Each of these keeps C++ objects whose memory Lua's own heap does not see: a run of them ends as one whose Lua
// values grow beyond the budget does, also where the script catches the error, soon after its memory is reached.
TEST_F(HeldMemory, EndsARunThatKeepsBoundObjectsBeyondItsMemory) {
    const std::string loops[] = {
        "local f = t.Folder.new() while true do f.notes:add(t.Note.new(big)) end",
        "local f = t.Folder.new() while true do f.notes[#f.notes + 1] = t.Note.new(big) end",
        "local f = t.Folder.new() while true do f.notes:insert(1, t.Note.new(big)) end",
        "local f = t.Folder.new() while true do f.notes:set(#f.notes + 1, t.Note.new(big)) end",
        "local f = t.Folder.new() while true do f:file(t.Note.new(big)) end",
        // Lists replaced whole, texts set, values kept in a table: each a copy that a value owns.
        "local f = t.Folder.new() f.notes:add(t.Note.new(big)) local kept = {} "
        "while true do local g = t.Folder.new() g.notes = f.notes kept[#kept + 1] = g end",
        "local kept = {} while true do local n = t.Note.new('') n.text = big kept[#kept + 1] = n end",
        "local kept = {} while true do local f = t.Folder.new() f.title = big kept[#kept + 1] = f end",
        "local kept = {} while true do kept[#kept + 1] = t.Note.new(big) end",
        // Grown by elements in place, which their list's owner holds.
        "local f = t.Folder.new() f.notes:add(t.Note.new('')) while true do "
        "f.notes:add(f.notes[1]) f.notes[#f.notes].text = big end",
        // A lent object's growth counts for the run.
        "while true do lent.notes:add(t.Note.new(big)) end",
        "while true do pcall(function() lent:file(t.Note.new(big)) end) end",
    };
    for (const std::string& loop : loops) {
        SCOPED_TRACE(loop);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { run(big + loop); }, testing::ThrowsMessage<qvx::lua::LimitExceeded>(
                                                  testing::StrEq("the script went beyond its memory")));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        lent.notes.clear();
        // Nothing of it is held for the next run.
        EXPECT_LT(qvx::lua::held_memory(state), std::size_t{64} << 10);
        EXPECT_EQ(run("local f = t.Folder.new() f.notes:add(t.Note.new('a')) assert(f.notes[1].text == 'a')"), "");
    }
}

// What an object held is given back when it is freed, and what a run built into a lent object when the run ends:
// a script that makes and drops many times its memory, or shrinks what it keeps, runs to its end.
TEST_F(HeldMemory, GivesBackWhatFreedObjectsAndEndedRunsHeld) {
    const std::string scripts[] = {
        "for i = 1, 200 do local n = t.Note.new(big) end",
        "for i = 1, 200 do local f = t.Folder.new() f.notes:add(t.Note.new(big)) f.notes:add(f.notes[1]) end",
        "local f = t.Folder.new() for i = 1, 200 do f.notes:add(t.Note.new(big)) f.notes:erase(1) end",
        "local f = t.Folder.new() for i = 1, 200 do f.notes:add(t.Note.new(big)) f.notes:clear() end",
        "local f = t.Folder.new() for i = 1, 200 do f.title = big end",
        "local f = t.Folder.new() f.notes:add(t.Note.new('')) for i = 1, 200 do f.notes[1] = t.Note.new(big) end",
        "local f, empty = t.Folder.new(), t.Folder.new() for i = 1, 200 do "
        "f.notes:add(t.Note.new(big)) f.notes = empty.notes end",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(big + script), "");
        lua_gc(state, LUA_GCCOLLECT, 0);
        EXPECT_LT(qvx::lua::held_memory(state), std::size_t{64} << 10);
    }
    for (int run_number = 0; run_number < 3; ++run_number) {
        EXPECT_EQ(run(big + "for i = 1, 10 do lent.notes:add(t.Note.new(big)) end"), "");
        lua_gc(state, LUA_GCCOLLECT, 0);
        EXPECT_LT(qvx::lua::held_memory(state), std::size_t{64} << 10);
    }
    EXPECT_EQ(lent.notes.size(), 30u);
}

}  // namespace
