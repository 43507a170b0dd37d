#include "qvx/t/utf16_cut.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>

namespace {

/// The end of the last character that ends within `room`, the text read as characters: a first half and a
/// second half after it are one, any other half is a character of its own.
qsizetype wholeCharactersWithin(const QString& text, qsizetype room) {
    qsizetype kept = 0;
    for (int at = 0; at < text.size();) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const int end = at + (pair ? 2 : 1);
        if (end > room) {
            break;
        }
        kept = end;
        at = end;
    }
    return kept;
}

/// Every text of four units, each a letter, a first half or a second half of a pair (two of each).
QStringList textsOfFourUnits() {
    const QChar units[] = {QLatin1Char('a'), QChar(0xD800), QChar(0xDC00), QChar(0xDBFF), QChar(0xDFFF)};
    QStringList texts;
    for (int code = 0; code < 5 * 5 * 5 * 5; ++code) {
        QString text;
        for (int k = 0, rest = code; k < 4; ++k, rest /= 5) {
            text += units[rest % 5];
        }
        texts << text;
    }
    return texts;
}

TEST(Utf16Cut, KeepsEveryWholeCharacterAndEveryStrayHalfBeforeTheCut) {
    int cases = 0;
    const QStringList texts = textsOfFourUnits();
    for (int code = 0; code < texts.size(); ++code) {
        for (qsizetype room = -1; room <= 5; ++room) {
            SCOPED_TRACE(testing::Message() << code << " " << room);
            EXPECT_EQ(qvx_t_wholeUtf16Units(texts[code], room), wholeCharactersWithin(texts[code], room));
            ++cases;
        }
    }
    EXPECT_EQ(cases, 625 * 7);
}

/// Where the characters from unit `from` on start, the text read as in `wholeCharactersWithin`: at the first
/// character that begins at or after `from`, or past the text.
qsizetype firstWholeCharacterFrom(const QString& text, qsizetype from) {
    for (int at = 0; at < text.size();) {
        if (at >= from) {
            return at;
        }
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return std::max(from, qsizetype{text.size()});
}

TEST(Utf16Cut, StartsAtEveryWholeCharacterAndEveryStrayHalfFromTheCut) {
    const QStringList texts = textsOfFourUnits();
    for (int code = 0; code < texts.size(); ++code) {
        for (qsizetype from = -1; from <= 5; ++from) {
            SCOPED_TRACE(testing::Message() << code << " " << from);
            EXPECT_EQ(qvx_t_wholeUtf16Start(texts[code], from), firstWholeCharacterFrom(texts[code], from));
        }
    }
}

}  // namespace
