// Forwarding, converting and chained validators over the plain ones.

#include <gtest/gtest.h>
#include <qvx/editors/composite_validators.h>

#include <boost/make_shared.hpp>
#include <qvx/editors/integer_validator.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/editors/text_validators.h>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

// Checks three validators that wrap others: one forwards to a replaceable inner validator, one
// converts values on their way in and out, and one tries a list of members in order. Text goes in
// through validate() and comes out as a boost::any; reformat() takes a value back to text. The
// wrapped validators are real ones, so the expected texts and clamped numbers are theirs.
TEST(ForwardValidator, BehavesAsItsInnerValidatorOrRejectsWithoutOne) {
    ForwardValidator forward;
    // Preset so the checks below can tell that a refusal without an inner validator leaves the
    // caller's value untouched.
    boost::any value = 5;
    EXPECT_FALSE(forward.validate(QStringLiteral("1"), value, {}));
    EXPECT_FALSE(forward.validateWhenFinished(QStringLiteral("1"), value, {}));
    EXPECT_EQ(boost::any_cast<int>(value), 5);
    EXPECT_EQ(forward.reformat(1.0, {}), QString());
    EXPECT_EQ(forward.getValidator(), nullptr);

    auto inner = boost::make_shared<DoubleEditValidator>(1, 0.0, 10.0, true);
    inner->setPostfix(QStringLiteral("m"));
    // Set on the wrapper, not the inner validator: the display text below ends in the inner "m",
    // so this postfix has no effect.
    forward.setPostfix(QStringLiteral("ignored"));
    forward.setValidator(inner);
    EXPECT_EQ(forward.getValidator(), inner.get());
    // The inner range ends at 10, so a finished "12" is accepted and clamped to 10.
    EXPECT_TRUE(forward.validateWhenFinished(QStringLiteral("12"), value, {}));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 10.0);
    EXPECT_EQ(forward.reformatForDisplay(2.5, {}), QStringLiteral("2.5 m"));
}

TEST(ConversionValidator, ConvertsAcceptedValuesAndCopiesOfWrittenOnes) {
    int conversions = 0;
    ConversionValidator validator(boost::make_shared<DoubleEditValidator>());
    // The first function runs before a value is written, the second after a text is accepted:
    // "2.5" is read as 2.5 and becomes 2500, and 2500 is divided back to 2.5 and written "2.500".
    validator.setConversionFn([](boost::any& v) { v = boost::any_cast<double>(v) / 1000; },
                              [&](boost::any& v) {
                                  ++conversions;
                                  v = boost::any_cast<double>(v) * 1000;
                              });
    boost::any value;
    EXPECT_TRUE(validator.validate(QStringLiteral("2.5"), value, {}));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 2500.0);
    EXPECT_EQ(validator.reformat(value, {}), QStringLiteral("2.500"));
    // Still 2500 after writing, so the division worked on a copy and not on the caller's value.
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 2500.0);
    EXPECT_EQ(validator.reformatForDisplay(value, {}), QStringLiteral("2.500"));

    EXPECT_FALSE(validator.validate(QStringLiteral("x"), value, {}));
    EXPECT_TRUE(validator.validateWhenFinished(QStringLiteral("1"), value, {}));
    EXPECT_EQ(conversions, 2);  // the rejected text was not converted
}

bool int_equal(const boost::any& a, const boost::any& b) {
    // The types are compared first because any_cast to int throws on a value of another type.
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

TEST(ChainedValidator, AcceptsWhatAnyMemberAcceptsInOrder) {
    auto names = std::make_unique<NamedValueListValidator>(NamedValueList{{QStringLiteral("Twelve"), 12}});
    names->set_equal_to(&int_equal);
    std::deque<std::unique_ptr<IValidator>> members;
    // Order matters: both members can write the integer 12, and the first one decides, which is
    // why reformat gives "12" and not "Twelve".
    members.push_back(std::make_unique<IntegerValidator<int>>(0, 100, false));
    members.push_back(std::move(names));
    ChainedValidator chain(std::move(members));

    boost::any value;
    EXPECT_TRUE(chain.validate(QStringLiteral("12"), value, {}));
    EXPECT_EQ(boost::any_cast<int>(value), 12);
    EXPECT_TRUE(chain.validate(QStringLiteral("Twelve"), value, {}));
    EXPECT_EQ(boost::any_cast<int>(value), 12);
    EXPECT_FALSE(chain.validate(QStringLiteral("Eleven"), value, {}));
    EXPECT_EQ(chain.reformat(12, {}), QStringLiteral("12"));

    // With no members there is nobody to accept a text or write a value, so the chain refuses and
    // gives an empty string.
    ChainedValidator empty;
    EXPECT_FALSE(empty.validate(QStringLiteral("12"), value, {}));
    EXPECT_EQ(empty.reformat(12, {}), QString());
}

// Each value is written by the members holding its type; one that no member holds is still reported.
TEST(ChainedValidator, AsksOnlyTheMembersHoldingTheValuesType) {
    auto names = std::make_unique<NamedValueListValidator>(NamedValueList{{QStringLiteral("Auto"), -1}});
    names->set_equal_to(&int_equal);
    std::deque<std::unique_ptr<IValidator>> members;
    members.push_back(std::make_unique<DoubleEditValidator>(1, 0.0, 10.0, false));
    members.push_back(std::move(names));
    ChainedValidator chain(std::move(members));

    testing::AssertionRecorder recorder;
    // The value is an int, so the double validator before the list must be passed over; asking it
    // would record a failed assertion, and the recorder is expected to be empty below.
    EXPECT_EQ(chain.reformat(-1, {}), QStringLiteral("Auto"));
    EXPECT_EQ(chain.reformat(2.5, {}), QStringLiteral("2.5"));
    EXPECT_TRUE(chain.writes(-1));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{});

    EXPECT_FALSE(chain.writes(std::string("x")));
    EXPECT_EQ(chain.reformat(std::string("x"), {}), QString());
    // Covers both calls above: one report in all, carrying the type condition of the double
    // validator.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"value.type() == typeid(double)"});
}

}  // namespace
}  // namespace qvx::qt
