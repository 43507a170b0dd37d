#include "qvx/property_tree/json.h"

#include <gmock/gmock.h>

#include <cmath>
#include <locale>
#include <sstream>

namespace qvx::property_tree {
namespace {

ptree loaded(const std::string& text) {
    std::istringstream input(text);
    ptree tree;
    EXPECT_TRUE(load_json(input, tree)) << text;
    return tree;
}

/// Checks that `text` loads as no JSON and leaves the tree empty.
void expect_refused(const std::string& text) {
    SCOPED_TRACE(text);
    std::istringstream input(text);
    ptree tree;
    tree.put_value(boost::any(7));
    EXPECT_FALSE(load_json(input, tree));
    EXPECT_TRUE(tree.empty());
    EXPECT_TRUE(tree.data().empty());
}

std::string saved(const ptree& tree) {
    std::ostringstream output;
    save_json(output, tree);
    return output.str();
}

template <typename T>
T value_of(const ptree& node) {
    return boost::any_cast<T>(node.data());
}

std::vector<std::string> keys_of(const ptree& node) {
    std::vector<std::string> keys;
    for (const auto& child : node)
        keys.push_back(child.first);
    return keys;
}

TEST(LoadJson, KeepsScalarTypesAndOrdersMembersByName) {
    const ptree tree = loaded(R"({"b": 2, "a": [1, 2.5, "x", true, null]})");
    EXPECT_THAT(keys_of(tree), ::testing::ElementsAre("a", "b"));
    EXPECT_EQ(value_of<int>(tree.get_child("b")), 2);
    const ptree& array = tree.get_child("a");
    EXPECT_THAT(keys_of(array), ::testing::ElementsAre("", "", "", "", ""));
    auto element = array.begin();
    EXPECT_EQ(value_of<int>((element++)->second), 1);
    EXPECT_EQ(value_of<double>((element++)->second), 2.5);
    EXPECT_EQ(value_of<std::string>((element++)->second), "x");
    EXPECT_EQ(value_of<bool>((element++)->second), true);
    EXPECT_TRUE(element->second.data().empty());
    EXPECT_TRUE(element->second.empty());
}

TEST(LoadJson, NestsDottedMemberNames) {
    const ptree tree = loaded(R"({"a.b": 1, "a.c": 2})");
    EXPECT_THAT(keys_of(tree), ::testing::ElementsAre("a"));
    EXPECT_THAT(keys_of(tree.get_child("a")), ::testing::ElementsAre("b", "c"));
    EXPECT_EQ(value_of<int>(tree.get_child("a.b")), 1);
    EXPECT_EQ(saved(tree), "{\n   \"a\" : {\n      \"b\" : 1,\n      \"c\" : 2\n   }\n}\n");
}

TEST(LoadJson, GivesEmptyAndTrailingDotNamesAnEmptyKey) {
    const ptree tree = loaded(R"({"": 1, "a.": 2, "b..": 3})");
    EXPECT_THAT(keys_of(tree), ::testing::ElementsAre("", "a", "b"));
    EXPECT_EQ(value_of<int>(tree.front().second), 1);
    EXPECT_THAT(keys_of(tree.get_child("a")), ::testing::ElementsAre(""));
    EXPECT_EQ(value_of<int>(tree.get_child("a").front().second), 2);
    const ptree& b = tree.get_child("b");
    EXPECT_THAT(keys_of(b), ::testing::ElementsAre(""));
    EXPECT_EQ(value_of<int>(b.front().second.front().second), 3);
}

TEST(LoadJson, TellsWholeNumbersBeyondIntFromReals) {
    EXPECT_EQ(value_of<double>(loaded("3000000000.0")), 3e9);
    EXPECT_EQ(value_of<double>(loaded("1e3")), 1000.0);
    EXPECT_EQ(value_of<int>(loaded("-2147483648")), -2147483648);
    for (const std::string text : {"3000000000", R"({"big": 4294967295})"}) {
        SCOPED_TRACE(text);
        std::istringstream input(text);
        ptree tree;
        try {
            load_json(input, tree);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "UNHANDLED TYPE");
        }
    }
    std::istringstream below("-3000000000");
    ptree tree;
    EXPECT_THROW(load_json(below, tree), std::exception);
}

TEST(LoadJson, AllowsCommentsAndAnyValueAtTheTop) {
    const ptree tree = loaded("// settings\n{ /* bar */ \"d\": \"12\" }");
    EXPECT_EQ(value_of<std::string>(tree.get_child("d")), "12");
    EXPECT_EQ(value_of<int>(loaded("42")), 42);
    EXPECT_EQ(value_of<std::string>(loaded("\"Stab \\u00fc\"")), "Stab \xC3\xBC");
}

TEST(LoadJson, FailsOnTextThatIsNoJsonAndLeavesTheTreeEmpty) {
    // Nested deeper than the reader takes, the last text is valid JSON all the same.
    for (const std::string& text : {std::string(), std::string("{"), std::string("[1,"), std::string("{\"a\" 1}"),
                                    std::string("nul"), std::string(100000, '[') + std::string(100000, ']')}) {
        SCOPED_TRACE(text.substr(0, 10));
        ptree tree;
        tree.put_value(boost::any(7));
        tree.add_child("old", ptree());
        std::istringstream input(text);
        EXPECT_FALSE(load_json(input, tree));
        EXPECT_TRUE(tree.empty());
        EXPECT_TRUE(tree.data().empty());
    }
}

TEST(SaveJson, WritesArraysWhenTheFirstKeyIsEmpty) {
    ptree tree;
    tree.add_child("", ptree(boost::any(1)));
    tree.add_child("x", ptree(boost::any(std::string("two"))));
    EXPECT_EQ(saved(tree), "[ 1, \"two\" ]\n");
}

TEST(SaveJson, WritesObjectsSortedWithTheLastOfEachKey) {
    ptree tree(boost::any(99));
    tree.push_back({"x", ptree(boost::any(true))});
    tree.push_back({"", ptree(boost::any(2.5))});
    tree.push_back({"b", ptree()});
    tree.push_back({"x", ptree(boost::any(false))});
    EXPECT_EQ(saved(tree), "{\n   \"\" : 2.5,\n   \"b\" : null,\n   \"x\" : false\n}\n");
}

TEST(SaveJson, RefusesValuesOfOtherTypes) {
    for (const boost::any& value : {boost::any(1u), boost::any(1LL), boost::any(1.5f), boost::any("text")}) {
        SCOPED_TRACE(value.type().name());
        ptree tree;
        tree.push_back({"value", ptree(value)});
        std::ostringstream output;
        try {
            save_json(output, tree);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "UNHANDLED TYPE");
        }
    }
}

TEST(SaveJson, RefusesInfiniteNumbersAndWritesNothing) {
    // Written as 1e+9999, an infinity would make a text that load_json refuses, so the whole tree is lost.
    for (const double infinite : {HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(infinite);
        ptree tree;
        tree.push_back({"length", ptree(boost::any(2.5))});
        tree.push_back({"limit", ptree(boost::any(infinite))});
        std::ostringstream output;
        EXPECT_THROW(save_json(output, tree), std::runtime_error);
        EXPECT_EQ(output.str(), "");
    }
    ptree undefined;
    undefined.push_back({"length", ptree(boost::any(std::nan("")))});
    EXPECT_TRUE(loaded(saved(undefined)).get_child("length").data().empty());
}

TEST(LoadJson, FailsOnTextLeftAfterTheValue) {
    // The reader stopped after the first value: two objects, or an object and a stray word, loaded as the
    // first object alone and answered success.
    // The reader ends a "//" comment at a carriage return too, so text after one was dropped the same way.
    for (const std::string text : {R"({"a": 1}{"b": 2})", R"({"a": 1} x)", "1 2", "[1] ]", "\"s\" /* open",
                                   "1 // one\r 2", "{\"a\": 1} // old line end\r{\"b\": 2}"}) {
        expect_refused(text);
    }
    EXPECT_EQ(value_of<int>(loaded("{\"a\": 1} // end\n /* note */ \n\t").get_child("a")), 1);
    EXPECT_EQ(value_of<int>(loaded("{\"a\": 1 // one\r} // end\r\n").get_child("a")), 1);
    EXPECT_EQ(value_of<int>(loaded("5 // five")), 5);
}

TEST(LoadJson, FailsOnValuesStandingWhereACommaBelongsAfterAComment) {
    // After a member and a comment the reader took the next value for the comma, so that a value and a name
    // without a comma between loaded as the members around them, the value dropped, and answered success.
    for (const std::string text : {R"({"a": 1 /* c */ "b" "c": 2})", "{\"a\": 1 // c\n \"b\" \"c\": 2}",
                                   R"({"a": 1 /**/ true "c": 2})", "{\"a\": 1 // c\r null \"c\": 2}"}) {
        expect_refused(text);
    }
    const ptree tree = loaded("{\"a\": 1 /* c */ , /**/ \"b\" /**/ : /**/ [2 //\r, 3 /**/] // c\r\n}");
    EXPECT_EQ(value_of<int>(tree.get_child("a")), 1);
    EXPECT_EQ(tree.get_child("b").size(), 2U);
}

TEST(LoadJson, FailsOnEscapesOfHalfACharacter) {
    // A first half followed by an escape that is no second half was joined with it into another character:
    // "\ud800\u0041" read as U+10041. A second half alone became bytes that are no UTF-8.
    for (const std::string text : {R"("\ud800\u0041")", R"(["\uDBFF\u00e9"])", R"({"k": "\udc00x"})",
                                   R"({"\ud83d\ud83d": 1})", R"("x\udfff")", "// line\r\"\\ud800\\u0041\""}) {
        expect_refused(text);
    }
    EXPECT_EQ(value_of<std::string>(loaded(R"("\ud83d\ude00 \\udc00 \u0041")")), "\xF0\x9F\x98\x80 \\udc00 A");
    EXPECT_EQ(value_of<int>(loaded("/* \\ud800 \" */ {\"\\\\\": 1}").get_child("\\")), 1);
}

TEST(LoadJson, FailsOnNumbersWithoutDigits) {
    // The reader took a sign alone as the number 0.
    for (const std::string text : {"-", "[-, 1]", R"({"a": -})"}) {
        expect_refused(text);
    }
    EXPECT_EQ(value_of<int>(loaded("-0")), 0);
    EXPECT_EQ(value_of<double>(loaded("[-1.5e-3]").front().second), -1.5e-3);
}

TEST(LoadJson, FailsOnStringsAndNamesThatAreNoUtf8) {
    // The reader copied such bytes into the tree and answered true; the tree then could not be saved.
    for (const std::string bytes : {"caf\xE9", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        expect_refused("\"" + bytes + "\"");
        expect_refused("[{\"" + bytes + "\": 1}]");
    }
    // Noncharacters and the byte order mark are characters all the same.
    const std::string valid = "\xEF\xBF\xBF\xEF\xB7\x90\xEF\xBB\xBF\xF4\x8F\xBF\xBF";
    EXPECT_EQ(value_of<std::string>(loaded(saved(loaded("\"" + valid + "\"")))), valid);
    EXPECT_EQ(value_of<std::string>(loaded("\"a\" // caf\xE9")), "a");
}

TEST(LoadJson, FailsOnDottedNamesNestingDeeperThanSaveJsonWrites) {
    // Each step of a dotted name is a level of the tree: a short text of a million steps made a tree whose
    // destruction overran the stack.
    const auto dotted = [](int steps) {
        std::string name = "a";
        for (int step = 1; step < steps; ++step)
            name += ".a";
        return "{\"" + name + "\": 1}";
    };
    const ptree deepest = loaded(dotted(999));
    EXPECT_EQ(value_of<int>(loaded(saved(deepest)).get_child(dotted(999).substr(2, 999 * 2 - 1))), 1);
    expect_refused(dotted(1000));
    expect_refused("[" + dotted(999) + "]");
    expect_refused(dotted(1000000));
}

TEST(SaveJson, RefusesTextThatIsNoUtf8AndWritesNothing) {
    // The writer put U+FFFD for bytes that are no UTF-8, and U+10000 for a character past U+10FFFF: the
    // text read back was another one.
    for (const std::string& text :
         {std::string("caf\xE9"), std::string("\xFF\xFE"), std::string("\xC3"), std::string("\xC0\xAF"),
          std::string("\xED\xA0\x80"), std::string("\xF4\x90\x80\x80"), std::string("ok\xE2\x82")}) {
        SCOPED_TRACE(text);
        ptree tree;
        tree.push_back({"mark", ptree(boost::any(text))});
        ptree named;
        named.push_back({"mark", ptree(boost::any(1))});
        named.push_back({text, ptree(boost::any(2))});
        for (const ptree& refused : {tree, named}) {
            std::ostringstream output;
            EXPECT_THROW(save_json(output, refused), std::runtime_error);
            EXPECT_EQ(output.str(), "");
        }
    }
    const std::string valid = std::string("a\0b \x7F \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", 19);
    ptree tree;
    tree.push_back({"mark", ptree(boost::any(valid))});
    EXPECT_EQ(value_of<std::string>(loaded(saved(tree)).get_child("mark")), valid);
}

TEST(SaveJson, RefusesMemberNamesHoldingNulAndWritesNothing) {
    // The writer ended a member name at its NUL: "a\0b" and "a\0c" were both written as "a", and one was lost.
    const ptree tree = loaded(R"({"a\u0000b": 1, "a\u0000c": 2})");
    EXPECT_THAT(keys_of(tree), ::testing::ElementsAre(std::string("a\0b", 3), std::string("a\0c", 3)));
    std::ostringstream output;
    EXPECT_THROW(save_json(output, tree), std::runtime_error);
    EXPECT_EQ(output.str(), "");
}

/// A tree of `levels` nodes, each but the last holding the next under `key`, the last holding 1.
ptree nested(int levels, const std::string& key) {
    ptree tree;
    ptree* node = &tree;
    for (int level = 1; level < levels; ++level)
        node = &node->push_back({key, ptree()})->second;
    node->put_value(boost::any(1));
    return tree;
}

/// Empties `tree` a level at a time: its own destructor goes down one call per level, which a tree of 100000
/// levels overruns the stack with under the address sanitizer's larger frames.
void dismantle(ptree& tree) {
    while (!tree.empty()) {
        ptree below;
        below.swap(tree.front().second);
        tree.swap(below);
    }
}

TEST(SaveJson, RefusesTreesNestedDeeperThanLoadJsonReadsAndWritesNothing) {
    // A tree of 1001 levels was written, and its text then refused by load_json; one of 100000 levels
    // overran the stack.
    for (const std::string& key : {std::string("a"), std::string()}) {
        SCOPED_TRACE(key);
        const ptree deepest = loaded(saved(nested(1000, key)));
        const ptree* node = &deepest;
        int levels = 1;
        for (; !node->empty(); ++levels)
            node = &node->front().second;
        EXPECT_EQ(levels, 1000);
        EXPECT_EQ(value_of<int>(*node), 1);
        for (const int levels : {1001, 100000}) {
            SCOPED_TRACE(levels);
            std::ostringstream output;
            ptree tree = nested(levels, key);
            EXPECT_THROW(save_json(output, tree), std::runtime_error);
            EXPECT_EQ(output.str(), "");
            dismantle(tree);
        }
    }
}

TEST(SaveJson, WritesWhatLoadJsonReadsBack) {
    const std::string text = R"({"bars": [{"diameter": 12, "length": 2.35, "mark": "B1"}], "sealed": false})";
    const ptree again = loaded(saved(loaded(text)));
    EXPECT_EQ(value_of<double>(again.get_child("bars").front().second.get_child("length")), 2.35);
    EXPECT_EQ(value_of<bool>(again.get_child("sealed")), false);
    EXPECT_EQ(saved(again), saved(loaded(text)));
}

/// Punctuation that writes 1234.5 as "1.234,5".
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

/// The program's global locale set to one with `CommaPunctuation` for the scope.
class CommaGlobalLocale {
  public:
    CommaGlobalLocale() : before_(std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation))) {}
    ~CommaGlobalLocale() { std::locale::global(before_); }
    CommaGlobalLocale(const CommaGlobalLocale&) = delete;
    CommaGlobalLocale& operator=(const CommaGlobalLocale&) = delete;

  private:
    std::locale before_;
};

TEST(LoadJson, ReadsNumbersAsJsonWritesThemWhateverTheGlobalLocale) {
    // The reader took fractions in the global locale, where a point groups thousands: "0.125" came back as 125 and
    // "123.456" as 123456.
    const CommaGlobalLocale comma;
    const ptree tree = loaded(R"({"a": 0.125, "b": [0.001, -1.024, 123.456], "c": 7})");
    EXPECT_EQ(value_of<double>(tree.get_child("a")), 0.125);
    std::vector<double> numbers;
    for (const auto& element : tree.get_child("b"))
        numbers.push_back(value_of<double>(element.second));
    EXPECT_THAT(numbers, ::testing::ElementsAre(0.001, -1.024, 123.456));
    EXPECT_EQ(value_of<int>(tree.get_child("c")), 7);
    EXPECT_EQ(saved(tree), "{\n   \"a\" : 0.125,\n   \"b\" : [ 0.001, -1.024, 123.456 ],\n   \"c\" : 7\n}\n");
}

TEST(SaveJson, WritesNoFillBeforeTheValueWhateverWidthTheStreamWasLeftWith) {
    // A width left on the stream padded the text with fill: "********2.5", which no reader takes.
    for (const boost::any& value : {boost::any(2.5), boost::any(std::string("x")), boost::any(true)}) {
        std::ostringstream output;
        output.width(12);
        output.fill('*');
        save_json(output, ptree(value));
        EXPECT_EQ(output.str().find('*'), std::string::npos) << output.str();
        EXPECT_EQ(output.width(), 0);
    }
}

}  // namespace
}  // namespace qvx::property_tree
