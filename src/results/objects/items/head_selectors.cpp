// The selector code of a selector text.

#include "qvx/dbo/item_head.h"

namespace {

constexpr int any_word = -99999901;
constexpr int positive = -99999902;
constexpr int not_negative = -99999903;
constexpr int not_positive = -99999904;
constexpr int negative = -99999905;
constexpr int not_zero = -99999906;
constexpr int bit_mask = -99999907;
constexpr int long_pattern = -99999908;
constexpr int positive_pattern = -99999920;
constexpr int negative_pattern = -99999930;
constexpr int any_pattern = -99999940;
constexpr int longest_pattern = 8;

/// The extra value of a digit pattern: -1 all "?", the place from the right of its only other character, or
/// `several` when it has more.
int pattern_extra(const QString& pattern, int several) {
    int extra = -1;
    for (int at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '?') {
            continue;
        }
        if (extra != -1) {
            return several;
        }
        extra = pattern.size() - 1 - at;
    }
    return extra;
}

int two_character_code(const QString& text) {
    if (text == "0+" || text == "Z+")
        return not_negative;
    if (text == "0-" || text == "Z-")
        return not_positive;
    if (text == "Z!")
        return not_zero;
    return 0;
}

}  // namespace

int QVX_DBO_ItemHead::getIdOfSelStr(const QString& given, int* extra) {
    int ignored = 0;
    int& extraValue = extra ? *extra : ignored;
    const QString text = given.trimmed();
    if (text.isEmpty()) {
        return qvx_dbo_no_selector;
    }
    extraValue = 0;
    bool isNumber = false;
    if (const int number = text.toInt(&isNumber, 10); isNumber) {
        return number;
    }
    if (text.startsWith('&')) {
        const int mask = text.mid(1).toInt(&isNumber, 10);
        extraValue = isNumber ? mask : 0;
        return isNumber ? bit_mask : qvx_dbo_no_selector;
    }
    if (text.size() == 2) {
        if (const int code = two_character_code(text); code != 0) {
            return code;
        }
    }
    const QChar sign = text[0] == '+' || text[0] == '-' ? text[0] : QChar();
    if (text == "-")
        return negative;
    if (text == "+")
        return positive;
    const bool star = sign.isNull() && text[0] == '*';
    if (text == "*")
        return any_word;
    const QString pattern = sign.isNull() && !star ? text : text.mid(1);
    if (!star && !pattern.contains('?')) {
        return qvx_dbo_no_selector;
    }
    const int length = static_cast<int>(pattern.size());
    if (length < 1 || length > longest_pattern) {
        return long_pattern;
    }
    extraValue = pattern_extra(pattern, sign.isNull() && !star ? -2 : -3);
    if (star || (sign.isNull() && pattern[0] == '?')) {
        return any_pattern + length;
    }
    return (sign == '-' ? negative_pattern : positive_pattern) + length;
}
