// Names from catalogue codes or from language sections.

#include "qvx/dbo/item_text.h"

#include <qvx/q/qt_text.h>

#include <optional>

namespace qvx::dbo {
namespace {

constexpr QChar code_mark('@');
constexpr int key_length = 3;

bool digit_or_capital(const QString& text, int at) {
    return at < text.size() && (text[at].isDigit() || (text[at] >= 'A' && text[at] <= 'Z'));
}

/// The catalogue text of a key for variant `variant` in language `language`; none when it is missing.
std::optional<QString> catalogue(int variant, const QString& key, int language) {
    QString text;
    if (!qvx_lib_qconvtext(variant + 10 * language, key.toLatin1().constData(), &text)) {
        return std::nullopt;
    }
    return text;
}

/// `coded` with its codes replaced; none when a code cannot be replaced or there is none.
std::optional<QString> expanded(const QString& coded, int language) {
    const int first = coded.indexOf(code_mark);
    if (first < 0) {
        return coded.size() == key_length ? catalogue(1, coded, language) : std::nullopt;
    }
    if (first + key_length >= coded.size()) {
        return std::nullopt;
    }
    const bool with_variant = digit_or_capital(coded, first + 4);
    const int code_length = 1 + key_length + (with_variant ? 1 : 0);
    QString text;
    int from = 0;
    for (int at = first; at >= 0; at = coded.indexOf(code_mark, from)) {
        text += coded.mid(from, at - from);
        if (at + code_length > coded.size()) {
            return std::nullopt;
        }
        const QChar variant = with_variant ? coded[at + 1] : QChar('1');
        if (!variant.isDigit()) {
            return text;  // the text up to a code without a variant digit
        }
        const auto replacement = catalogue(variant.digitValue(), coded.mid(at + code_length - key_length, key_length), language);
        if (!replacement) {
            return std::nullopt;
        }
        text += *replacement;
        from = at + code_length;
    }
    return text + coded.mid(from);
}

QString section(const QString& plain, const QString& marker, const QString& other) {
    const int start = plain.indexOf(marker) + marker.size();
    const int end = plain.indexOf(other, start);
    return end < 0 ? plain.mid(start) : plain.mid(start, end - start);
}

}  // namespace

QString item_text(int language, const QString& coded, const QString& plain) {
    const int wanted = language < 0 ? 1 : language;
    if (coded.size() >= key_length) {
        if (const auto text = expanded(coded, wanted); text && !text->trimmed().isEmpty()) {
            return text->trimmed();
        }
    }
    if (plain.isEmpty()) {
        return {};
    }
    const QString german = "|0:";
    const QString english = "|1:";
    if (wanted == 0 && plain.contains(german)) {
        return section(plain, german, english);
    }
    return plain.contains(english) ? section(plain, english, german) : plain;
}

}  // namespace qvx::dbo
