// Validating 10,000 colour texts against the colour pattern with a text validator, beside matching the same
// texts with boost::regex_match on the pattern compiled once. The validator compiles its pattern once too;
// what it adds (the wide text, the length check, the stored value) must stay within twice the matching.

#include <qvx/bench/side_by_side.h>
#include <qvx/editors/text_validators.h>

#include <QString>
#include <boost/regex.hpp>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int texts = 10'000;
constexpr int rounds = 9;
const std::wstring pattern = L"#[0-9a-fA-F]{6}";

/// Colour texts, every tenth one with a letter that is no hexadecimal digit.
std::vector<QString> colour_texts() {
    std::vector<QString> all;
    for (int i = 0; i < texts; ++i) {
        QString text = QStringLiteral("#%1").arg(i * 1663 % 0xFFFFFF, 6, 16, QLatin1Char('0'));
        if (i % 10 == 0) {
            text[3] = QLatin1Char('g');
        }
        all.push_back(text);
    }
    return all;
}

}  // namespace

int main() {
    const std::vector<QString> all = colour_texts();
    std::vector<std::wstring> wide;
    for (const QString& text : all) {
        wide.push_back(text.toStdWString());
    }
    qvx::qt::StringEditValidator validator(7);
    validator.setAllowedRegex(pattern);
    validator.setStorageType(qvx::qt::StringEditValidator::Utf8String);
    const boost::wregex compiled(pattern, boost::regex_constants::perl);

    const auto validate = [&] {
        int accepted = 0;
        boost::any value;
        for (const QString& text : all) {
            accepted += validator.validate(text, value, {});
        }
        if (accepted != texts - texts / 10) {
            qvx::bench::fail("pattern validation: " + std::to_string(accepted) + " texts accepted");
        }
    };
    const auto match = [&] {
        int accepted = 0;
        for (const std::wstring& text : wide) {
            accepted += boost::regex_match(text, compiled);
        }
        if (accepted != texts - texts / 10) {
            qvx::bench::fail("boost::regex_match: " + std::to_string(accepted) + " texts accepted");
        }
    };
    const auto comparison = qvx::bench::compare(
        "pattern validation of 10,000 texts vs boost::regex_match on a pattern compiled once", validate, match, rounds);
    return qvx::bench::report(comparison, {2.0}) ? 0 : 1;
}
