#include "settings/checked_option.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "plugin/ini_access.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

constexpr int optionOutOfRangeText = 265;
constexpr int optionNoNumberText = 280;

bool within(double value, OptionRange range) {
    return value >= range.least && value <= range.most;
}

/// Says that the option holds `text`, outside `range`, and that `used` is used in its place.
void tellOutOfRange(const QString& key, const QString& text, OptionRange range, const QString& used,
                    const QString& file) {
    // One arg() for all, so that a "%1" in the value or the file's path is quoted, not filled in. A key padded to its
    // field, as the bending lists' factors are, is named without the blanks.
    qvx_t_userDialogs().message(
        koltMessage(optionOutOfRangeText, key.trimmed(), file, text, QString::number(range.least, 'g', 10),
                    QString::number(range.most, 'g', 10), used.isEmpty() ? QStringLiteral("\"\"") : used),
        QVX_T_UserDialogs::Ok);
}

/// Says that the option holds `text`, which is no number it can take, and that `used` is used in its place.
void tellNoNumber(const QString& key, const QString& text, const QString& used, const QString& file) {
    qvx_t_userDialogs().message(
        koltMessage(optionNoNumberText, key.trimmed(), file, text, used.isEmpty() ? QStringLiteral("\"\"") : used),
        QVX_T_UserDialogs::Ok);
}

/// The number that `text` holds, blanks around it aside, when it holds one and nothing more, whole where `whole`
/// asks ("2.0" is two); an empty text reads as 0, as an empty field does. None for "2,5", "0.7mm", "3 5", "0x20"
/// and "abc", whose first digits, or none, would be read as the option, and for "2.5" of a whole one.
std::optional<double> numberOf(const QString& text, bool whole) {
    double value = 0;
    const NumberText read = readNumber(text, value);
    if (read == NumberText::none && text.trimmed().isEmpty())
        return 0.0;
    if (read != NumberText::number || (whole && std::isfinite(value) && value != std::trunc(value)))
        return std::nullopt;
    return value;
}

/// A token of an option's text and where it stands in it, with the blanks around it.
struct TokenSpan {
    int start = 0;
    int length = 0;
    QString token;
};

/// The first `count` tokens of `text`, as getNextToken() takes them, with their places; a missing one is empty.
std::vector<TokenSpan> tokenSpans(const QString& text, std::size_t count) {
    std::vector<TokenSpan> spans;
    QString rest = text;
    for (std::size_t index = 0; index < count; ++index) {
        const int start = int(text.size() - rest.size());
        QString token = getNextToken(rest);
        spans.push_back({start, int(text.size() - rest.size()) - start, std::move(token)});
    }
    return spans;
}

/// Puts `replacement` in the place of the token of `text` at `span`, keeping the blanks around it.
void replaceToken(QString& text, const TokenSpan& span, const QString& replacement) {
    // A missing token stands at the text's end, after a blank.
    if (span.length == 0) {
        text.insert(span.start, text.isEmpty() || text.endsWith(u' ') ? replacement : u' ' + replacement);
        return;
    }
    const QString place = text.mid(span.start, span.length);
    int leading = 0;
    while (leading < place.size() && place[leading] == u' ')
        ++leading;
    int trailing = 0;
    while (trailing < place.size() - leading && place[place.size() - 1 - trailing] == u' ')
        ++trailing;
    QString filled = replacement;
    // A quoted token may stand right before what follows it; the number taking its place may not.
    if (const int after = span.start + span.length; trailing == 0 && after < text.size() && text[after] != u' ')
        filled += u' ';
    text.replace(span.start + leading, span.length - leading - trailing, filled);
}

/// A number of an option's text that is refused: its place, and the range it lies outside, none where it is no
/// number the option can hold.
struct Refusal {
    std::size_t index;
    std::optional<OptionRange> range;
};

}  // namespace

double checkedOption(const QString& section, const QString& key, const QString& fallback, OptionRange range, bool whole,
                     const QString& file) {
    const QString text = readIniString(section, key, fallback, file);
    const std::optional<double> value = numberOf(text, whole);
    if (value && within(*value, range))
        return *value;
    if (value)
        tellOutOfRange(key, text, range, fallback, file);
    else
        tellNoNumber(key, text, fallback, file);
    fillIniString(section, key, fallback, file);
    return numberOf(fallback, whole).value_or(0.0);
}

int checkedWholeOption(const QString& section, const QString& key, const QString& fallback, const QString& file) {
    constexpr OptionRange anyWholeNumber{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    return static_cast<int>(checkedOption(section, key, fallback, anyWholeNumber, true, file));
}

QString checkedWholeNumbers(const QString& section, const QString& key, const QString& fallback,
                            std::span<const OptionRange> ranges, const QString& file) {
    const QString text = readIniString(section, key, fallback, file);
    const std::vector<TokenSpan> given = tokenSpans(text, ranges.size());
    const std::vector<TokenSpan> defaults = tokenSpans(fallback, ranges.size());
    std::vector<Refusal> refused;
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const QString& token = given[index].token;
        const std::optional<double> value = numberOf(token, true);
        if (value && !within(*value, ranges[index]))
            refused.push_back({index, ranges[index]});
        // The numbers are read by their first digits, so one that they do not give whole ("12.5", "1e1") is refused.
        else if (!value || *value != leadingInt(token))
            refused.push_back({index, std::nullopt});
    }
    if (refused.empty())
        return text;
    // A missing number reads as 0 where the user left it out; behind a refused one, which may have taken it in
    // ("abc", "3<tab>80<tab>d|"), the default's is used, as the whole default was before.
    std::vector<std::size_t> missing;
    for (std::size_t index = refused.front().index + 1; index < ranges.size(); ++index)
        if (given[index].length == 0)
            missing.push_back(index);
    // Only the refused numbers take their default: what else the text holds, a column's caption, is the user's.
    QString used = text;
    for (auto each = missing.rbegin(); each != missing.rend(); ++each)
        replaceToken(used, given[*each], defaults[*each].token);
    for (auto each = refused.rbegin(); each != refused.rend(); ++each)
        replaceToken(used, given[each->index], defaults[each->index].token);
    used = used.trimmed();
    // One message for the option, as for every other: the first number refused, and the text used.
    if (const Refusal& first = refused.front(); first.range)
        tellOutOfRange(key, text, *first.range, used, file);
    else
        tellNoNumber(key, text, used, file);
    fillIniString(section, key, used, file);
    return used;
}

}  // namespace kolt
