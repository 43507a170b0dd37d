// Validators built from description trees, and the registry's own rules.

#include <gtest/gtest.h>
#include <qvx/editors/composite_validators.h>
#include <qvx/editors/integer_validator.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/editors/validator_factory.h>

#include <chrono>
#include <optional>
#include <tuple>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

using property_tree::ptree;

// A key is a value type together with a kind. The empty kind is the default one for the type, and
// others stand beside it: key<std::string>() and key<std::string>("color") lead to different
// validators.
template <class T>
ValidatorKey key(const char* kind = "") {
    return {typeid(T), kind};
}

// Each value keeps the exact type it is written with, so a bound for unsigned short has to be cast
// at the call. An empty boost::any still makes a node, which is not the same as leaving the entry
// out.
ptree description(std::initializer_list<std::pair<const char*, boost::any>> entries) {
    ptree tree;
    for (const auto& [path, value] : entries) {
        tree.put_child(path, ptree(value));
    }
    return tree;
}

struct Reading {
    const char* text;
    bool ok;
    boost::any value;  // empty: no value
};

// T is the type held in the resulting value, which need not be the type in the key. Each row
// starts from an empty value, so whatever is found afterwards was stored by the validator, even
// where the text was refused.
template <class T>
void expect_readings(IValidator& validator, std::initializer_list<Reading> rows, bool finished = false) {
    for (const Reading& row : rows) {
        SCOPED_TRACE(row.text);
        boost::any value;
        const QString text = QString::fromUtf8(row.text);
        // The finished form is the check made when editing ends. It may correct a value that the
        // check during typing lets through, such as one beyond a bound.
        EXPECT_EQ(finished ? validator.validateWhenFinished(text, value, {}) : validator.validate(text, value, {}), row.ok);
        // Has to stop the function on a mismatch, since casting an empty value below would throw.
        ASSERT_EQ(value.empty(), row.value.empty());
        if (!row.value.empty()) {
            EXPECT_EQ(boost::any_cast<T>(value), boost::any_cast<T>(row.value));
        }
    }
}

TEST(DefaultValidatorFactory, BuildsNumbersFromTheirDescriptions) {
    const DefaultValidatorFactory factory;
    auto plain = factory.create(key<double>(), ptree());
    auto* doubles = dynamic_cast<DoubleEditValidator*>(plain.get());
    ASSERT_NE(doubles, nullptr);
    EXPECT_EQ(doubles->precision(), 3);
    EXPECT_EQ(doubles->maximum(), std::numeric_limits<double>::max());
    expect_readings<double>(*plain, {{"", true, 0.0}});

    // The same empty text that read as 0.0 above now reads as no value. Reformatting -3.0 first
    // raises it to the minimum 0 and then writes it with one decimal, giving "0.0".
    auto optional = factory.create(key<double>(), description({{"optional", true}, {"minimum", 0.0}, {"precision", 1}}));
    expect_readings<double>(*optional, {{"", true, {}}});
    EXPECT_EQ(optional->reformat(-3.0, {}), QStringLiteral("0.0"));

    auto shorts = factory.create(key<unsigned short>(), description({{"maximum", (unsigned short)100}}));
    // During typing 250 is accepted as it stands in spite of the maximum of 100; only the finished
    // check in the next line brings it down to 100.
    expect_readings<unsigned short>(*shorts, {{"250", true, (unsigned short)250}});
    expect_readings<unsigned short>(*shorts, {{"250", true, (unsigned short)100}}, true);

    // An empty text gives no value here even though the field is not optional, unlike the plain
    // double above. The required field shows in the other direction: no value is written as "0",
    // where the optional unsigned one below writes an empty text.
    auto ints = factory.create(key<int>(), description({{"minimum", -5}, {"optional", false}}));
    expect_readings<int>(*ints, {{"-9", true, -5}, {"", true, {}}}, true);
    EXPECT_EQ(ints->reformat(boost::any(), {}), QStringLiteral("0"));

    auto unsigneds = factory.create(key<unsigned int>(), description({{"optional", true}}));
    // A negative number is accepted for an unsigned type but reads as 0, already during typing.
    expect_readings<unsigned int>(*unsigneds, {{"7", true, 7u}, {"-7", true, 0u}});
    EXPECT_EQ(unsigneds->reformat(boost::any(), {}), QString());
}

TEST(DefaultValidatorFactory, BuildsTextsAndColours) {
    const DefaultValidatorFactory factory;
    auto five = factory.create(key<std::string>(), description({{"max_length", 5}}));
    // A text that is too long is refused and still yields its first five characters, so a caller
    // must look at the result and not only at whether a value is there.
    expect_readings<std::string>(*five, {{"abcdef", false, std::string("abcde")}, {"abc", true, std::string("abc")}});

    // A negative length means no limit.
    auto negative = factory.create(key<std::string>(), description({{"max_length", -1}}));
    expect_readings<std::string>(*negative, {{"any text at all", true, std::string("any text at all")}});

    auto color = factory.create(key<std::string>("color"), ptree());
    // The letters keep the case they were typed in; the colour is not brought to one form.
    expect_readings<std::string>(*color, {{"#ff00AA", true, std::string("#ff00AA")},
                                          {"#102030", true, std::string("#102030")}});
    // G is not a hexadecimal digit. Unlike the length check, the colour check leaves the caller's
    // value alone when it refuses a text.
    boost::any kept = 1;
    EXPECT_FALSE(color->validate(QStringLiteral("#ff00AG"), kept, {}));
    EXPECT_EQ(boost::any_cast<int>(kept), 1);
}

// Values that are not both int, empty ones included, compare unequal instead of making the casts
// throw.
bool int_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

TEST(DefaultValidatorFactory, BuildsChoicesAndChains) {
    const DefaultValidatorFactory factory;
    const NamedValueList entries = {{QStringLiteral("Steel"), 1}, {QStringLiteral("Concrete"), 2}};
    auto list = factory.create(key<NamedValueList>(), description({{"entries", entries}, {"is_equal", &int_equal}}));
    expect_readings<int>(*list, {{"Concrete", true, 2}});
    EXPECT_EQ(list->reformat(1, {}), QStringLiteral("Steel"));

    // Has to exist before the factory is called, so that it catches the failed assertion. Without
    // a comparison no list validator can be made, and the caller gets null after the report.
    testing::AssertionRecorder recorder;
    EXPECT_EQ(factory.create(key<NamedValueList>(), description({{"entries", entries}})), nullptr);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"nvl && equal_fn"});

    auto yes_no = factory.create(key<bool>(), ptree());
    expect_readings<bool>(*yes_no, {{"Yes", true, true}, {"No", true, false}});
    boost::any value;
    // The words are matched with their case, so "yes" is refused where "Yes" is read.
    EXPECT_FALSE(yes_no->validate(QStringLiteral("yes"), value, {}));
    EXPECT_EQ(yes_no->reformat(true, {}), QStringLiteral("Yes"));

    const std::vector<ValidatorKey> kinds = {key<int>(), key<bool>()};
    // The value has the type of the member that took the text: "12" comes back as an int and
    // "Yes", which is no integer, as a bool.
    auto chain = factory.create(key<ChainedValidator>(), description({{"chained_validators", kinds}}));
    expect_readings<int>(*chain, {{"12", true, 12}});
    expect_readings<bool>(*chain, {{"Yes", true, true}});
}

TEST(DefaultValidatorFactory, LeavesAChainOutOfItsOwnMembers) {
    const DefaultValidatorFactory factory;
    // The chain is listed before and after the integer member, as the outcome must not depend on
    // where the loop sits. In both orders the size checked below is 1: the chain itself is dropped
    // and the integer stays.
    for (const std::vector<ValidatorKey>& kinds : {std::vector<ValidatorKey>{key<ChainedValidator>(), key<int>()},
                                                   std::vector<ValidatorKey>{key<int>(), key<ChainedValidator>()}}) {
        testing::AssertionRecorder recorder;
        auto chain = factory.create(key<ChainedValidator>(), description({{"chained_validators", kinds}}));
        EXPECT_EQ(recorder.take(), std::vector<std::string>{"kind != chain"});
        expect_readings<int>(*chain, {{"12", true, 12}});
        ASSERT_NE(dynamic_cast<ChainedValidator*>(chain.get()), nullptr);
        EXPECT_EQ(dynamic_cast<ChainedValidator*>(chain.get())->validators().size(), 1u);
    }
}

// An owner's kind made of the chain, built from the description it is given: listed by the chain, it comes back to the
// chain being built. Whichever of the two is asked for, the loop is reported and the other members still read.
TEST(DefaultValidatorFactory, LeavesOutAnOwnersKindThatComesBackToTheChain) {
    DefaultValidatorFactory factory;
    const ValidatorKey made_of_chain{typeid(ChainedValidator), "owner's"};
    // The builder is handed the factory to use for further validators and captures none itself. It
    // passes its description on unchanged, list of members included, and that is what leads back
    // to the chain.
    factory.addWithFactory(made_of_chain, [](const auto& own, const ptree& description) {
        return own.create(key<ChainedValidator>(), description);
    });
    // Asked for the chain, the path is chain, owner's kind, chain; asked for the owner's kind, it
    // starts one step earlier. Exactly one report is expected either way.
    for (const ValidatorKey& asked : {key<ChainedValidator>(), made_of_chain}) {
        for (const std::vector<ValidatorKey>& kinds : {std::vector<ValidatorKey>{made_of_chain, key<int>()},
                                                       std::vector<ValidatorKey>{key<int>(), made_of_chain}}) {
            testing::AssertionRecorder recorder;
            auto chain = factory.create(asked, description({{"chained_validators", kinds}}));
            EXPECT_EQ(recorder.take(), std::vector<std::string>{"kind != chain"});
            ASSERT_NE(chain, nullptr);
            expect_readings<int>(*chain, {{"12", true, 12}});
        }
    }
}

// A wide chain of sound members, many of them chains of their own, is built whole and without a report, in time,
// and so is one asked for just after a chain whose loop was cut short.
TEST(DefaultValidatorFactory, BuildsAWideChainOfManyChainsWhole) {
    DefaultValidatorFactory factory;
    const ValidatorKey looping{typeid(ChainedValidator), "looping"};
    // Listed in a chain, this kind asks for the chain again with the same members and one more
    // entry. The description is then neither the same object nor equal in content, so comparing
    // descriptions would not reveal the loop.
    factory.addWithFactory(looping, [](const auto& own, const ptree& description) {
        ptree narrowed = description;
        narrowed.put_child("maximum", ptree(boost::any(100)));
        return own.create(key<ChainedValidator>(), narrowed);
    });
    std::vector<ValidatorKey> members;
    std::vector<std::string> kinds;
    // All the names are made before any key is built from them, so no later push_back can move a
    // string that a key was made from.
    for (int i = 0; i < 1000; ++i) {
        kinds.push_back("part " + std::to_string(i));
    }
    for (const std::string& kind : kinds) {
        const ValidatorKey part{typeid(ChainedValidator), kind};
        // Ignores the description it is given and builds a chain holding only an integer. A chain
        // is thus built while another is being built, without ever coming back to the outer one,
        // and this must not be reported.
        factory.addWithFactory(part, [](const auto& own, const ptree&) {
            return own.create(key<ChainedValidator>(),
                              description({{"chained_validators", std::vector<ValidatorKey>{key<int>()}}}));
        });
        members.push_back(part);
    }
    members.push_back(key<int>());
    // The second round shows that nothing left behind by a loop that was cut short affects the
    // next build.
    for (const bool after_a_loop : {false, true}) {
        SCOPED_TRACE(after_a_loop ? "after a loop" : "first");
        if (after_a_loop) {
            // Takes the reports of the deliberate loop. Its scope ends before the recorder below
            // is made, so that one sees only the build under test.
            const testing::AssertionRecorder quiet;
            factory.create(key<ChainedValidator>(),
                           description({{"chained_validators", std::vector<ValidatorKey>{looping, looping, key<int>()}}}));
        }
        testing::AssertionRecorder recorder;
        const auto started = std::chrono::steady_clock::now();
        auto chain = factory.create(key<ChainedValidator>(), description({{"chained_validators", members}}));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_TRUE(recorder.take().empty());
        auto* chained = dynamic_cast<ChainedValidator*>(chain.get());
        ASSERT_NE(chained, nullptr);
        // That is 1001 members, the thousand parts and the integer: none is dropped as a supposed
        // loop, and the nested chains are not merged into the outer one.
        EXPECT_EQ(chained->validators().size(), members.size());
        expect_readings<int>(*chain, {{"12", true, 12}});
    }
}

// Owner's kinds that build the chain again from a copy of their description, narrowed by a bound of their own, come
// back to the chain as surely as from the description itself. Two of them in one chain would build it again twice
// at every level; the loop is cut short and reported, and the other members still read.
TEST(DefaultValidatorFactory, LeavesOutOwnersKindsThatComeBackThroughCopies) {
    DefaultValidatorFactory factory;
    const ValidatorKey upper{typeid(ChainedValidator), "upper"};
    const ValidatorKey lower{typeid(ChainedValidator), "lower"};
    for (const auto& [kind, bound, value] : {std::tuple{upper, "maximum", 100}, std::tuple{lower, "minimum", 0}}) {
        // Plain locals, as a lambda could not capture structured bindings before C++20.
        const std::string path = bound;
        const int limit = value;
        factory.addWithFactory(kind, [path, limit](const auto& own, const ptree& description) {
            ptree narrowed = description;
            narrowed.put_child(path, ptree(boost::any(limit)));
            return own.create(key<ChainedValidator>(), narrowed);
        });
    }
    testing::AssertionRecorder recorder;
    const auto started = std::chrono::steady_clock::now();
    // With two such kinds an unchecked build would double at every level, reaching 1048576 chains
    // at the twentieth, which is why the time is limited as well as the result checked.
    auto chain = factory.create(key<ChainedValidator>(),
                                description({{"chained_validators", std::vector<ValidatorKey>{upper, lower, key<int>()}}}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Only the presence of a report is required. The number depends on how many times the loop is
    // met before it is cut short, so it is not fixed here.
    EXPECT_FALSE(recorder.take().empty());
    ASSERT_NE(chain, nullptr);
    // 12 lies within both added bounds, 0 and 100, so it reads the same whether or not they were
    // applied.
    expect_readings<int>(*chain, {{"12", true, 12}});
}

// Chains nested through an owner's kind that builds each from a child description of its own are no loop.
TEST(DefaultValidatorFactory, BuildsChainsNestedInOwnDescriptions) {
    DefaultValidatorFactory factory;
    const ValidatorKey nested{typeid(ChainedValidator), "nested"};
    // Every step goes one level down into "inner", so the descriptions run out and the recursion
    // ends by itself. A missing "inner" would make get_child throw.
    factory.addWithFactory(nested, [](const auto& own, const ptree& description) {
        return own.create(key<ChainedValidator>(), description.get_child("inner"));
    });
    constexpr int depth = 20;
    ptree tree = description({{"chained_validators", std::vector<ValidatorKey>{key<int>()}}});
    // Builds the tree from the inside out. It starts with the list holding just the integer, and
    // each pass puts the tree so far under "inner" of a new one, so 20 passes describe 21 chains.
    // The same kind then recurs at every level but the innermost, which alone must not count as a
    // loop.
    for (int level = 0; level < depth; ++level) {
        ptree outer = description({{"chained_validators", std::vector<ValidatorKey>{nested}}});
        outer.put_child("inner", tree);
        // The old tree has been copied into the new one by now, so it can be overwritten.
        tree = std::move(outer);
    }
    testing::AssertionRecorder recorder;
    auto chain = factory.create(key<ChainedValidator>(), tree);
    EXPECT_TRUE(recorder.take().empty());
    expect_readings<int>(*chain, {{"12", true, 12}});
}

TEST(DefaultValidatorFactory, YesNoComparison) {
    struct Row {
        boost::any a, b;
        bool equal;
    };
    // Two missing values are equal, but a missing one is not the same as false. Two equal ints are
    // still unequal, because only bools are compared by value.
    const Row rows[] = {{{}, {}, true},     {{}, false, false}, {true, true, true},
                        {true, false, false}, {1, 1, false},     {true, {}, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(yesNoEqual(row.a, row.b), row.equal);
    }
}

TEST(DefaultValidatorFactory, RegistryErrors) {
    DefaultValidatorFactory factory;
    // The inner handler checks the message and throws the same exception on, so that the outer
    // macro can still check that one was thrown. The default kind for double is built in, which
    // makes this first registration a duplicate already.
    EXPECT_THROW(
        {
            try {
                factory.add<double>("", [](const ptree&) { return std::unique_ptr<IValidator>(); });
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "duplicate key");
                throw;
            }
        },
        std::logic_error);
    EXPECT_FALSE(factory.exists(key<float>()));
    EXPECT_TRUE(factory.exists(key<std::string>("color")));
    try {
        factory.create(key<float>(), ptree());
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid unordered_map<K, T> key");
    }
    // The limit has to be an int; a double is not rounded but throws.
    EXPECT_THROW(factory.create(key<std::string>(), description({{"max_length", 2.5}})), boost::bad_any_cast);
    // The node is there with an empty value, and that throws. Only a missing node falls back to
    // the default.
    EXPECT_THROW(factory.create(key<double>(), description({{"optional", boost::any()}})), boost::bad_any_cast);
    // An unknown member is not left out as a looping one is: its exception ends the build of the
    // whole chain.
    const std::vector<ValidatorKey> unknown = {key<float>()};
    EXPECT_THROW(factory.create(key<ChainedValidator>(), description({{"chained_validators", unknown}})),
                 std::out_of_range);
}

// A chain looks up its members through a factory while it is built. If a builder held on to the
// factory it was first registered with, the copies would reach a destroyed object here.
TEST(DefaultValidatorFactory, CopiesKeepWorkingAfterTheOriginalIsGone) {
    std::optional<DefaultValidatorFactory> original(std::in_place);
    // No built-in validator exists for float, so a chain that contains one proves that the added
    // builder came along and is found through the copy.
    original->add<float>("", [](const ptree&) { return std::make_unique<DoubleEditValidator>(); });
    // Copied before the move in the next line, which may leave the original without its builders.
    DefaultValidatorFactory copy = *original;
    DefaultValidatorFactory moved = std::move(*original);
    original.reset();
    const std::vector<ValidatorKey> kinds = {key<float>(), key<bool>()};
    for (const DefaultValidatorFactory* factory : {&copy, &moved}) {
        auto chain = factory->create(key<ChainedValidator>(), description({{"chained_validators", kinds}}));
        // The key says float, but the builder registered above makes a double validator, so the
        // value is read as a double.
        expect_readings<double>(*chain, {{"1.5", true, 1.5}});
    }
}

}  // namespace
}  // namespace qvx::qt
