// The double, length and integer validators, each table run in the C locale and, with bit 0 of the flags,
// under a German default locale.

#include <gtest/gtest.h>
#include <qvx/editors/integer_validator.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/units/c_face.h>

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

using testing::AssertionRecorder;

enum class LocaleMode { c, german };

/// Sets the default QLocale for the test and gives the flags that select it.
class LocaleTest : public ::testing::TestWithParam<LocaleMode> {
  protected:
    void SetUp() override {
        QLocale::setDefault(german() ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    bool german() const { return GetParam() == LocaleMode::german; }
    ValidationFlags flags() const { return ValidationFlags(german() ? 1 : 0); }
    /// A number text with the locale's decimal separator in place of each ".".
    QString number(const char* text) const {
        QString localized = QString::fromUtf8(text);
        return german() ? localized.replace(QLatin1Char('.'), QLatin1Char(',')) : localized;
    }
};

struct Reading {
    const char* text;
    bool ok;
    std::optional<double> value;  // nothing: no value
};

void expect_reading(IValidator& validator, const QString& text, const Reading& row, const ValidationFlags& flags) {
    SCOPED_TRACE(text.toStdString());
    boost::any value = 99.0;
    EXPECT_EQ(validator.validate(text, value, flags), row.ok);
    if (row.value) {
        ASSERT_EQ(value.type(), typeid(double));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), *row.value);
    } else {
        EXPECT_TRUE(value.empty());
    }
}

TEST_P(LocaleTest, DoublesAreReadWhileTypingAndClampedWhenFinished) {
    DoubleEditValidator validator(2, 0.0, 10.0, true);
    const Reading rows[] = {
        {"12.5", true, 12.5}, {"-3.25", true, -3.25}, {"", true, 0.0}, {"abc", false, 0.0},
        {"nan", false, 0.0},  {"inf", false, 0.0},   {"-inf", false, 0.0},
    };
    for (const Reading& row : rows) {
        expect_reading(validator, number(row.text), row, flags());
    }
    boost::any value;
    EXPECT_TRUE(validator.validateWhenFinished(number("12.5"), value, flags()));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 10.0);
    EXPECT_EQ(validator.reformat(12.5, flags()), number("10.00"));
    EXPECT_EQ(validator.reformat(-3.0, flags()), number("0.00"));
    EXPECT_EQ(validator.reformat(2.346, flags()), number("2.35"));
}

TEST_P(LocaleTest, LengthsReadUnitSuffixesInTheStoredUnit) {
    DistanceEditValidator validator(16);  // shown in millimetres, stored in metres
    const Reading rows[] = {
        {"250mm", true, 0.25}, {"2 dm", true, 0.2},     {" 0.5 m ", true, 0.5}, {"-0.5m", true, -0.5},
        {"+3cm", true, 0.03},  {"12", true, 0.012},     {"3 km", false, 0.0},   {"5 M", false, 0.0},
        {"-", true, 0.0},      {".", true, 0.0},        {"", true, 0.0},        {"nan", false, 0.0},
        {"inf", false, 0.0},   {"1.2.3mm", false, 0.0},
    };
    for (const Reading& row : rows) {
        expect_reading(validator, QString::fromUtf8(row.text), row, flags());
    }
    // Digits that the locale cannot read as a whole are no number: "1,5" is one and a half only in German, also with
    // a suffix.
    expect_reading(validator, QStringLiteral("1,5"), german() ? Reading{"", true, 0.0015} : Reading{"", false, 0.0},
                   flags());
    expect_reading(validator, QStringLiteral("1,5mm"), german() ? Reading{"", true, 0.0015} : Reading{"", false, 0.0},
                   flags());
    boost::any value;
    EXPECT_TRUE(validator.validateWhenFinished(QStringLiteral("250mm"), value, flags()));
    validator.showUnitPostfix(true);
    EXPECT_EQ(validator.reformat(0.25, flags()), QStringLiteral("250 mm"));
    EXPECT_EQ(DistanceEditValidator(13).reformat(1.5, flags()), number("1.500"));
}

// A length copied from a document may carry the typeset minus sign (U+2212): it reads as the hyphen-minus does,
// with a unit suffix too, and alone as the start of a number.
TEST_P(LocaleTest, LengthsReadTheTypesetMinusSignAsAMinus) {
    DistanceEditValidator validator(16);  // shown in millimetres, stored in metres
    const QString minus(QChar(0x2212));
    const struct {
        QString text;
        Reading reading;
    } rows[] = {
        {minus + "250 mm", {"", true, -0.25}},
        {minus + "0.5m", {"", true, -0.5}},
        {minus + "3cm", {"", true, -0.03}},
        {minus, {"", true, 0.0}},
        {minus + "12", {"", true, -0.012}},
        {"1" + minus + "5mm", {"", false, 0.0}},
    };
    for (const auto& row : rows) {
        expect_reading(validator, row.text, row.reading, flags());
    }
}

// A typed length is stored as the double nearest it in metres, as the C library reads the shifted decimal: 9 mm is
// 0.009 m, where 9 × 0.001 is 0.009000000000000001, bare in a millimetre field or with a suffix in any.
TEST_P(LocaleTest, LengthsAreStoredAsTheNearestDoubleInMetres) {
    const struct {
        int unit;
        const char* typed;
        const char* metres;
    } rows[] = {
        {16, "9", "9e-3"},
        {16, "12.345", "12.345e-3"},
        {16, "9mm", "9e-3"},
        {13, "7.919 mm", "7.919e-3"},
        {13, "15.838cm", "15.838e-2"},
        {16, "0.3 dm", "0.3e-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        DistanceEditValidator validator(row.unit);
        boost::any value;
        // A number with a unit suffix is read with a decimal point in every locale.
        const bool suffixed = QString(row.typed).contains(QRegularExpression("[a-z]"));
        ASSERT_TRUE(validator.validate(suffixed ? QString(row.typed) : number(row.typed), value, flags()));
        ASSERT_EQ(value.type(), typeid(double));
        EXPECT_EQ(boost::any_cast<double>(value), std::strtod(row.metres, nullptr));
    }
}

// A number that is finite as typed but not once converted to the stored unit is refused, while typing and
// when finished: 1e306 km is beyond the largest double in metres.
TEST_P(LocaleTest, LengthsBeyondTheLargestStoredNumberAreRefused) {
    DistanceEditValidator kilometres(11);
    const Reading rows[] = {{"1e306", false, 0.0}, {"-2e305", false, 0.0}, {"1e300", true, 1e303}};
    for (const Reading& row : rows) {
        expect_reading(kilometres, QString::fromUtf8(row.text), row, flags());
        boost::any value;
        EXPECT_EQ(kilometres.validateWhenFinished(QString::fromUtf8(row.text), value, flags()), row.ok);
    }
    // The same through a unit suffix: 1e306 m is 1e309 mm before it is stored in metres again.
    DistanceEditValidator millimetres(16);
    expect_reading(millimetres, "1" + QString(306, QLatin1Char('0')) + " m", {"", false, 0.0}, flags());
}

// A half is rounded away from zero as it was written, not as the double just below or above it: 1.005 at two
// decimals is 1.01, and 0.0215 m shown in whole millimetres
// is 22, where the quotient 21.499999999999996 would give 21.
TEST_P(LocaleTest, NumbersRoundHalvesAsTheyWereWritten) {
    DoubleEditValidator plain(2, -10.0, 10.0, true);
    DistanceEditValidator metres(13);
    DistanceEditValidator millimetres(16);  // stored in metres
    struct Row {
        IValidator* validator;
        const char* typed;
        const char* shown;
    };
    const Row rows[] = {
        {&plain, "1.005", "1.01"},      {&plain, "0.285", "0.29"},     {&plain, "-2.675", "-2.68"},
        {&plain, "0.125", "0.13"},      {&plain, "0.004", "0.00"},     {&metres, "0.0215", "0.022"},
        {&metres, "1.0005", "1.001"},   {&millimetres, "2.5", "3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        boost::any value;
        ASSERT_TRUE(row.validator->validateWhenFinished(number(row.typed), value, flags()));
        EXPECT_EQ(row.validator->reformat(value, flags()), number(row.shown));
    }
    boost::any value;
    ASSERT_TRUE(millimetres.validateWhenFinished(QStringLiteral("0.0215m"), value, flags()));  // read in C
    EXPECT_EQ(millimetres.reformat(value, flags()), QStringLiteral("22"));
}

TEST_P(LocaleTest, IntegersSaturateAtTheTypesLimitsAndClampWhenFinished) {
    IntegerValidator<unsigned short> validator(0, 65535, true);
    struct Row {
        const char* text;
        bool ok;
        std::optional<unsigned short> value;
    };
    const Row rows[] = {{"42", true, 42},     {"70000", true, 65535}, {"-1", true, 0},
                        {"", true, std::nullopt}, {"4x", false, 0},   {"1.5", false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        boost::any value;
        EXPECT_EQ(validator.validate(QString::fromUtf8(row.text), value, flags()), row.ok);
        if (row.value) {
            EXPECT_EQ(boost::any_cast<unsigned short>(value), *row.value);
        } else {
            EXPECT_TRUE(value.empty());
        }
    }
    EXPECT_EQ(validator.reformat(boost::any(), flags()), QStringLiteral("0"));

    IntegerValidator<int> ranged(1, 10, true);
    boost::any value;
    EXPECT_TRUE(ranged.validate(QStringLiteral("25"), value, flags()));
    EXPECT_EQ(boost::any_cast<int>(value), 25);
    EXPECT_TRUE(ranged.validateWhenFinished(QStringLiteral("25"), value, flags()));
    EXPECT_EQ(boost::any_cast<int>(value), 10);
    EXPECT_EQ(ranged.reformat(0, flags()), QStringLiteral("1"));
    EXPECT_EQ(ranged.reformat(boost::any(), flags()), QStringLiteral("1")) << "no value is the zero clamped";
    EXPECT_EQ(ranged.reformat(12345, flags()), QStringLiteral("10"));

    IntegerValidator<unsigned int> wide(0, 4294967295u, true);
    EXPECT_TRUE(wide.validate(QStringLiteral("5000000000"), value, flags()));
    EXPECT_EQ(boost::any_cast<unsigned int>(value), 4294967295u);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest, ::testing::Values(LocaleMode::c, LocaleMode::german),
                         [](const auto& info) { return info.param == LocaleMode::c ? "C" : "German"; });

// The C locale writes no group separators, so a comma typed where it is asked for is no thousands mark: "2,500"
// is refused as "2,5" is, never read as 2500. The user's locale keeps its own groups, which it also writes.
TEST(NumericValidators, TheCLocaleReadsNoGroupSeparators) {
    for (const QLocale& user : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(user.name().toStdString());
        QLocale::setDefault(user);
        DoubleEditValidator validator;
        for (const char* text : {"2,500", "1,000,000", "1,234.5", "2,5"}) {
            SCOPED_TRACE(text);
            boost::any value;
            EXPECT_FALSE(validator.validate(QString::fromLatin1(text), value, ValidationFlags()));
            EXPECT_FALSE(validator.validateWhenFinished(QString::fromLatin1(text), value, ValidationFlags()));
        }
        boost::any value;
        EXPECT_TRUE(validator.validate(user.toString(2500.0, 'f', 1), value, ValidationFlags(1)));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 2500.0);
    }
    QLocale::setDefault(QLocale::c());
}

// A length written with its unit in the user's locale, as a table copies it, reads back as the same length: 1 m in
// millimetres was written "1.000 mm" in German and read back as one millimetre, and "1.234,500 m" was refused. A
// decimal point before a suffix still reads in every locale.
TEST(NumericValidators, LengthsWrittenWithTheirUnitReadBackInTheUsersLocale) {
    const struct {
        int unit;
        double stored;
        const char* german;
    } rows[] = {{16, 1.0, "1000 mm"}, {16, -2.5, "-2500 mm"}, {16, 0.25, "250 mm"}, {13, 1234.5, "1234,500 m"}};
    for (const QLocale& user :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(user.name().toStdString());
        QLocale::setDefault(user);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.german);
            DistanceEditValidator validator(row.unit);
            validator.showUnitPostfix(true);
            const QString written = validator.reformat(row.stored, ValidationFlags(1));
            if (user.language() == QLocale::German) {
                EXPECT_EQ(written, QString::fromUtf8(row.german));
            }
            boost::any value;
            EXPECT_TRUE(validator.validateWhenFinished(written, value, ValidationFlags(1)));
            ASSERT_EQ(value.type(), typeid(double));
            EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), row.stored);
        }
        boost::any value;
        EXPECT_TRUE(DistanceEditValidator(16).validate(QStringLiteral("12.5mm"), value, ValidationFlags(1)));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 0.0125);
    }
    QLocale::setDefault(QLocale::c());
}

// Every length and number the validators write reads back as the value written, to its decimals, in locales of
// other separators and of other grouping: a length in kilometres with its unit was refused in every locale, and in
// Indian English the grouped "1,234,500" that Qt writes was refused by Qt's own reading.
TEST(NumericValidators, WhatTheyWriteReadsBackInEveryLocale) {
    const char* const locales[] = {"C", "de_DE", "en_US", "de_CH", "fr_FR", "en_IN", "hi_IN", "ar_EG"};
    const double values[] = {1.0, -2.5, 1234.5, 1e-12, 1e15, 123456789.123, 999.9995};
    for (const char* name : locales) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const double stored : values) {
            SCOPED_TRACE(stored);
            for (const int flag : {0, 1}) {
                DoubleEditValidator number(3, -1e300, 1e300, true);
                boost::any value;
                ASSERT_TRUE(number.validateWhenFinished(number.reformat(stored, ValidationFlags(flag)), value,
                                                        ValidationFlags(flag)));
                EXPECT_NEAR(boost::any_cast<double>(value), stored, 5e-4 + std::abs(stored) * 1e-15);
                for (const int unit : {11, 13, 16}) {
                    for (const bool postfix : {false, true}) {
                        SCOPED_TRACE(unit * 10 + postfix);
                        DistanceEditValidator length(unit);
                        length.showUnitPostfix(postfix);
                        const QString written = length.reformat(stored, ValidationFlags(flag));
                        ASSERT_TRUE(length.validateWhenFinished(written, value, ValidationFlags(flag)))
                            << written.toStdString();
                        const double step = std::pow(10.0, -length.decimals()) * qvx_get_unitd(unit, 1);
                        EXPECT_NEAR(boost::any_cast<double>(value), stored, 0.5 * step + std::abs(stored) * 1e-15)
                            << written.toStdString();
                    }
                }
            }
        }
    }
    QLocale::setDefault(QLocale::c());
}

// A length in the field's own unit reads with that unit's name, as the field writes it, and only there.
TEST(NumericValidators, LengthsReadTheNameOfTheirOwnUnit) {
    for (const int flag : {0, 1}) {
        boost::any value;
        EXPECT_TRUE(DistanceEditValidator(11).validate(QStringLiteral("3 km"), value, ValidationFlags(flag)));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 3000.0);
        EXPECT_TRUE(DistanceEditValidator(11).validate(QStringLiteral("-0.25km"), value, ValidationFlags(flag)));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), -250.0);
        EXPECT_TRUE(DistanceEditValidator(11).validate(QStringLiteral("250 m"), value, ValidationFlags(flag)));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(value), 250.0);
        EXPECT_FALSE(DistanceEditValidator(16).validate(QStringLiteral("3 km"), value, ValidationFlags(flag)));
    }
}

TEST(NumericValidators, EmptyValuesWhenAllowed) {
    DoubleEditValidator number;
    IntegerValidator<int> integer(-5, 5, true);
    DistanceEditValidator length(13);
    IValidator* validators[] = {&number, &integer, &length};
    number.setEmptyValueAllowed(true);
    integer.setEmptyValueAllowed(true);
    length.setEmptyValueAllowed(true);
    for (IValidator* validator : validators) {
        boost::any value = 1;
        EXPECT_TRUE(validator->validate(QString(), value, {}));
        EXPECT_TRUE(value.empty());
        EXPECT_EQ(validator->reformat(boost::any(), {}), QString());
    }
}

// A finished empty text is what the field shows for it: "0" in an integer field that takes empty as zero, no
// value where empty values are allowed; other texts read as `validateWhenFinished` reads them.
TEST(NumericValidators, FinishedTextsReadAsTheFieldShowsThem) {
    IntegerValidator<int> zero(-5, 5, true);
    IntegerValidator<int> optional(-5, 5, true);
    optional.setEmptyValueAllowed(true);
    DoubleEditValidator number;
    boost::any value;
    EXPECT_TRUE(validateFinishedText(zero, QString(), value, {}));
    EXPECT_EQ(boost::any_cast<int>(value), 0);
    EXPECT_TRUE(validateFinishedText(zero, QStringLiteral("9"), value, {}));
    EXPECT_EQ(boost::any_cast<int>(value), 5);
    EXPECT_FALSE(validateFinishedText(zero, QStringLiteral("x"), value, {}));
    value = 3;
    EXPECT_TRUE(validateFinishedText(optional, QString(), value, {}));
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(validateFinishedText(number, QString(), value, {}));
    EXPECT_EQ(boost::any_cast<double>(value), 0.0);
}

TEST(NumericValidators, ReportsInconsistentArgumentsAndValuesOfAnotherType) {
    AssertionRecorder recorder;
    DoubleEditValidator reversed(-1, 5.0, 1.0, true);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"m_min < m_max", "m_precision >= 0"}));
    EXPECT_DOUBLE_EQ(reversed.minimum(), 5.0);  // kept as given
    reversed.setRange(2.0, 2.0);
    IntegerValidator<int> integers(3, 1, true);
    DistanceEditValidator lengths(16, 1.0, 0.0);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"min < max", "min <= max", "m_min < m_max"}));

    EXPECT_EQ(DoubleEditValidator().reformat(3, {}), QString());
    EXPECT_EQ(DistanceEditValidator().reformat(boost::any(), {}), QString());
    EXPECT_EQ(integers.reformat(3.0, {}), QString());
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"value.type() == typeid(double)", "value.type() == typeid(double)",
                                                         "value.type() == typeid(value_type)"}));
}

/// The value `validator` holds for `typed` once finished, and the value its shown text reads back as: the two
/// are one where the range is crossed or holds no finite number.
void expect_held_as_shown(IValidator& validator, const char* typed) {
    SCOPED_TRACE(typed);
    boost::any held;
    if (!validator.validateWhenFinished(QString::fromUtf8(typed), held, {})) {
        return;
    }
    ASSERT_EQ(held.type(), typeid(double));
    ASSERT_TRUE(std::isfinite(boost::any_cast<double>(held))) << "a number beyond every finite one was accepted";
    const QString shown = validator.reformat(held, {});
    boost::any read_back;
    ASSERT_TRUE(validator.validateWhenFinished(shown, read_back, {})) << shown.toStdString();
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(read_back), boost::any_cast<double>(held)) << shown.toStdString();
}

// Bounds the caller crossed, or that no finite number lies within: what a finished text holds is what the field
// shows for it, and no infinite number is ever accepted.
TEST(NumericValidators, WhatIsHeldIsWhatIsShownWhateverTheBounds) {
    AssertionRecorder recorder;
    const double inf = std::numeric_limits<double>::infinity();
    DoubleEditValidator crossed(3, 5.0, 1.0, true);
    DoubleEditValidator below_all;
    below_all.setMaximum(-inf);
    DoubleEditValidator above_all;
    above_all.setRange(inf, inf);
    DistanceEditValidator crossed_lengths(16, 5.0, 1.0);
    DistanceEditValidator lengths_below_all(16, std::numeric_limits<double>::lowest(), -inf);
    for (IValidator* validator :
         std::initializer_list<IValidator*>{&crossed, &below_all, &above_all, &crossed_lengths, &lengths_below_all}) {
        for (const char* typed : {"3", "0", "7", "-2.5", "1e300"}) {
            expect_held_as_shown(*validator, typed);
        }
    }
    boost::any value;
    EXPECT_FALSE(below_all.validateWhenFinished(QStringLiteral("1.5"), value, {}));
    EXPECT_FALSE(above_all.validateWhenFinished(QStringLiteral("1.5"), value, {}));
    EXPECT_FALSE(lengths_below_all.validateWhenFinished(QStringLiteral("3 mm"), value, {}));
    EXPECT_EQ(below_all.reformat(2.25, {}), QStringLiteral("2.250")) << "the caller's number, where no clamp is finite";

    IntegerValidator<int> integers(5, 1, true);
    for (const char* typed : {"3", "0", "7"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(integers.validateWhenFinished(QString::fromUtf8(typed), value, {}));
        EXPECT_EQ(integers.reformat(value, {}), QString::number(boost::any_cast<int>(value)));
    }
    recorder.take();
}

TEST(NumericValidators, DecimalsOfALengthComeFromItsUnit) {
    EXPECT_EQ(DistanceEditValidator(13).decimals(), 3);
    EXPECT_EQ(DistanceEditValidator(16).decimals(), 0);
    EXPECT_EQ(DistanceEditValidator(1001).decimals(), 3);
    EXPECT_EQ(DistanceEditValidator(555).decimals(), 2);  // no such unit
    // A unit shown in scientific notation: its precision, not the notation's offset.
    DistanceEditValidator scientific(107);
    EXPECT_EQ(scientific.decimals(), 3);
    EXPECT_EQ(scientific.reformat(1.25, {}), QStringLiteral("1.250"));
}

TEST(NumericValidators, PostfixFollowsTheDisplayTextAfterOneBlank) {
    DoubleEditValidator validator(1, 0.0, 100.0, true);
    EXPECT_EQ(validator.reformatForDisplay(2.5, {}), QStringLiteral("2.5"));
    validator.setPostfix(QStringLiteral("kN"));
    EXPECT_EQ(validator.reformatForDisplay(2.5, {}), QStringLiteral("2.5 kN"));
    EXPECT_EQ(validator.getEditHint(QStringLiteral("2")), QString());
    validator.setEditHintFunction([](const QString& text) { return text + QStringLiteral("?"); });
    EXPECT_EQ(validator.getEditHint(QStringLiteral("2")), QStringLiteral("2?"));
}

}  // namespace
}  // namespace qvx::qt
