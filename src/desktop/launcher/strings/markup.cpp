/*
 * Measures and recognises tags in marked-up text and converts between raw positions and the
 * visible characters. A tag runs from "<" to ">" without a blank, tab or second "<" between; a
 * doubled bracket stands for one literal bracket. qvx_t_tagLen judges only this form, qvx_t_tagId
 * decides whether the tag is known, and both removal and position counting treat an unknown tag as
 * visible text.
 */
#include "qvx/t/markup.h"

#include "qvx/qt/formatting.h"
#include "qvx/report/markup_tags.h"

namespace {

bool isTagBreak(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

/// The literal bracket that a doubled "<" or ">" at `position` stands for; 0 for none.
int doubledBracket(const QString& text, int position) {
    if (position + 1 >= text.size()) return 0;
    const QChar c = text[position];
    return (c == QLatin1Char('<') || c == QLatin1Char('>')) && text[position + 1] == c ? 2 : 0;
}

/// The length of a known tag at `position`; 0 for anything else.
int knownTagLength(const QString& text, int position) {
    const int length = qvx_t_tagLen(text, position);
    return length > 0 && qvx_t_tagId(text, position, length) != 0 ? length : 0;
}

}  // namespace

// Returns -1 where no "<" stands, 0 for a "<" that opens no tag, and otherwise the length with
// both brackets, 3 for "<x>".
int qvx_t_tagLen(const QString& text, int position) {
    if (position < 0 || position >= text.size() || text[position] != QLatin1Char('<')) return -1;
    for (int at = position + 1; at < text.size(); ++at) {
        if (text[at] == QLatin1Char('>')) return at - position + 1;
        if (isTagBreak(text[at]) || text[at] == QLatin1Char('<')) return 0;
    }
    return 0;
}

int qvx_t_tagLen(const unsigned short* text) {
    if (!text || *text != '<') return -1;
    for (const unsigned short* at = text + 1; *at; ++at) {
        if (*at == '>') return static_cast<int>(at - text) + 1;
        if (*at == ' ' || *at == '\t' || *at == '<') return 0;
    }
    return 0;
}

int qvx_t_tagId(const QString& text, int position, int length) {
    // "<>" has the form of a tag but no name, so it gets the id 0 like an unknown one.
    if (length < 3) return 0;
    return qvx::report::markup_tag_id(text.mid(position + 1, length - 2).toUtf8().toStdString());
}

// qvx_t_removeTags undoes this: "a<b>" becomes "a<<b>>", which cleans back to "a<b>".
QString qvx_t_literalMarkup(const QString& text) {
    QString markup;
    markup.reserve(text.size());
    for (const QChar c : text) {
        markup += c;
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) markup += c;
    }
    return markup;
}

QString qvx_t_removeTags(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (int at = 0; at < text.size();) {
        if (doubledBracket(text, at)) {
            clean += text[at];
            at += 2;
        } else if (const int tag = knownTagLength(text, at); tag > 0) {
            at += tag;
        } else {
            clean += text[at++];
        }
    }
    return clean;
}

unsigned short* qvx_t_removeTags(unsigned short* text) {
    if (!text) return text;
    int length = 0;
    while (text[length]) ++length;
    const QString clean = qvx_t_removeTags(QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length));
    // Cleaning never lengthens the text, so the result fits into the caller's own buffer.
    for (int at = 0; at < clean.size(); ++at) text[at] = clean[at].unicode();
    text[clean.size()] = 0;
    return text;
}

int qvx_t_cleanedLen(const QString& text) { return qvx_t_removeTags(text).size(); }

// Tags are passed before the count is checked, so the result lies behind any tags in front of the
// next visible character. With a known tag of 3 characters before "ab", `visible` 1 gives 4 and 0
// gives 3. A count beyond the text gives its length.
int qvx_t_nativePos(const QString& text, int visible) {
    int at = 0;
    for (int seen = 0; at < text.size();) {
        if (const int tag = knownTagLength(text, at); tag > 0) {
            at += tag;
            continue;
        }
        if (seen == visible) break;
        // A character written as two halves is passed whole or not at all.
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            // A pair counts as two; if only one more is wanted, the position stays in front of it.
            if (seen + 2 > visible) break;
            at += 2;
            seen += 2;
            continue;
        }
        at += doubledBracket(text, at) ? 2 : 1;
        ++seen;
    }
    return at;
}

int qvx_t_wholeCharacterCut(const QString& text, int at) {
    return qvx_qt_wholeCharacterCut(text, at);
}

int qvx_t_wholeNativePos(const QString& text, int visible) {
    // Gives up one visible character at a time until the cut needs no moving. If none fits, only
    // leading tags are kept.
    for (int kept = visible; kept > 0; --kept) {
        const int cut = qvx_t_nativePos(text, kept);
        if (qvx_t_wholeCharacterCut(text, cut) == cut) return cut;
    }
    return qvx_t_nativePos(text, 0);
}
