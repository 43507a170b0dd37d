#include <qvx/project/database_path.h>

#include <array>

namespace {

// Each character that a file name cannot hold, with the character that follows "~" in its place.
struct Escape {
    QChar plain;
    QChar code;
};
constexpr std::array<Escape, 4> escapes{{
    {QChar('*'), QChar('.')},
    {QChar('/'), QChar('(')},
    {QChar('\\'), QChar(')')},
    {QChar('~'), QChar('~')},
}};
constexpr QChar escape_mark('~');

// The escape whose `side` (its plain character or its code) is `character`, or null.
const Escape* escape_with(QChar character, QChar Escape::*side) {
    for (const Escape& escape : escapes) {
        if (escape.*side == character) {
            return &escape;
        }
    }
    return nullptr;
}

}  // namespace

int qvx_konvMDBName(QString* name, bool decode) {
    if (!name) {
        return 0;
    }
    const QString& source = *name;
    QString result;
    result.reserve(source.size() * 2);
    bool replaced = false;
    for (int position = 0; position < source.size(); ++position) {
        const QChar character = source[position];
        if (!decode) {
            if (const Escape* escape = escape_with(character, &Escape::plain)) {
                result += escape_mark;
                result += escape->code;
                replaced = true;
                continue;
            }
        } else if (character == escape_mark && position + 1 < source.size()) {
            if (const Escape* escape = escape_with(source[position + 1], &Escape::code)) {
                result += escape->plain;
                ++position;
                replaced = true;
                continue;
            }
        }
        result += character;
    }
    *name = result;
    return replaced ? 1 : 0;
}
