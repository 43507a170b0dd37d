// Bit 0 under a user locale that is not installed: the validators read and write as the C locale does.

#include <gtest/gtest.h>
#include <qvx/editors/unit_validator.h>

#include <cstdlib>

namespace qvx::qt {
namespace {

TEST(MissingUserLocale, QuantitiesAreReadInTheCLocale) {
    ASSERT_STREQ(std::getenv("LC_ALL"), "xx_XX.UTF-8");  // set by the test's registration
    UnitValidator validator(units::v1::Context(0), units::v1::unit_id(13));
    const ValidationFlags user(1);
    boost::any value;
    ASSERT_NO_THROW(EXPECT_TRUE(validator.validate(QStringLiteral("2.5 m"), value, user)));
    EXPECT_DOUBLE_EQ(boost::any_cast<UnitValidator::quantity>(value).value, 2.5);
    EXPECT_EQ(validator.reformat(value, user), QStringLiteral("2.500 m"));
    EXPECT_EQ(validationStdLocale(user).name(), "C");
}

}  // namespace
}  // namespace qvx::qt
