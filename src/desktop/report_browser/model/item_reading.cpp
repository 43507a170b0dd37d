#include "pgrview/item_reading.h"

#include <QDate>
#include <QVector>
#include <algorithm>
#include <string_view>

#include "qvx/report/c_api.h"
#include "qvx/text/utf8.h"

namespace {

/// What the browser's buffers hold of a record.
constexpr int integer_room = 10;
constexpr int real_room = 2;
constexpr int text_room = 4095;
/// A longer record is taken as damage.
constexpr int longest_item_bytes = 32000;
/// The kind a peek gives for a record longer than that; readers take it, as any kind outside 0 to 255, as damage.
constexpr int overlong_kind = -1;
/// Two-digit years up to this one are of this century.
constexpr int year_pivot = 80;
/// The last date six digits write.
constexpr int largest_yymmdd = 991231;

constexpr int kind_p = 112;
constexpr int kind_t = 116;
constexpr int kind_u = 117;
/// The code from which 'p', 't' and 'u' lines are raised, and by how much.
constexpr int first_raised_code = 10;
constexpr int code_raise = 22;
/// The table row a 't' line without one takes.
constexpr int table_row_of_t = 99;

/// The kinds whose codes from `first_raised_code` on are raised as they are read.
bool raisesCodes(int kind) {
    return kind == kind_p || kind == kind_t || kind == kind_u;
}

struct RawRecord {
    int kind = 0;
    int integers[integer_room] = {};
    int integerCount = 0;
    QByteArray text;
};

RawRecord readRecord(int workstation) {
    RawRecord record;
    float reals[real_room];
    int realCount = real_room;
    record.integerCount = integer_room;
    record.text.resize(text_room + 1);
    int textLength = text_room;
    gks_metafile_read_item(workstation, &record.kind, record.integers, &record.integerCount, reals, &realCount,
                           record.text.data(), &textLength);
    record.text.resize(textLength >= 1 && textLength <= text_room ? textLength : 0);
    return record;
}

char32_t decodeCharacter(const unsigned char* bytes, int count) {
    char32_t value = bytes[0] & (0x7F >> count);
    for (int index = 1; index < count; ++index) {
        value = (value << 6) | (bytes[index] & 0x3F);
    }
    return value == 0xFFFE || value == 0xFFFF ? 0xFFFD : value;
}

}  // namespace

QString rpqDecodeText(const char* text, int length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    QString decoded;
    decoded.reserve(length);
    for (int at = 0; at < length;) {
        const int count = static_cast<int>(qvx::text::utf8_length(std::string_view(text + at, length - at)));
        if (count <= 1) {  // a plain ASCII character, or a byte of no UTF-8 character read as a character alone
            decoded.append(QChar(bytes[at]));
            ++at;
            continue;
        }
        const char32_t value = decodeCharacter(bytes + at, count);
        decoded.append(QString::fromUcs4(&value, 1));
        at += count;
    }
    return decoded;
}

int rpqStoredCode(int kind, int code) {
    return raisesCodes(kind) && code >= first_raised_code + code_raise ? code - code_raise : code;
}

RpqTextItem rpqReadTextItem(int workstation) {
    const RawRecord record = readRecord(workstation);
    RpqTextItem item;
    item.kind = record.kind;
    const int first = record.integerCount > 0 ? record.integers[0] : 0;
    item.code = first % 32;
    item.sub = (first % 256) / 32;
    item.high = first / 256;
    if (raisesCodes(item.kind) && item.code >= first_raised_code) {
        item.code += code_raise;
    }
    item.tableRow = record.integerCount > 1 ? record.integers[1] : 0;
    if (item.kind == kind_t && item.tableRow == 0) {
        item.tableRow = table_row_of_t;
    }
    item.text = rpqDecodeText(record.text.constData(), record.text.size());
    return item;
}

bool rpqCounts(const RpqTextItem& item) {
    if (item.kind < 'o' || item.kind > 'v') return false;
    const bool plain = item.kind == 'p' || item.kind == 'q';
    return !(plain && item.text.isEmpty() && item.code >= 2 && item.code <= 31);
}

RpqRawItem rpqReadRawItem(int workstation) {
    const RawRecord record = readRecord(workstation);
    RpqRawItem item;
    item.kind = record.kind;
    item.integers.assign(record.integers, record.integers + std::clamp(record.integerCount, 0, integer_room));
    item.text = rpqDecodeText(record.text.constData(), record.text.size());
    return item;
}

int rpqPeekKind(int workstation) {
    int kind = 0;
    int length = 0;
    gks_metafile_peek_item(workstation, &kind, &length);
    if (length > longest_item_bytes) return overlong_kind;
    return kind == 'q' || kind == 't' ? kind_p : kind;
}

RpqModuleHeader rpqReadModuleHeader(int workstation) {
    const RawRecord record = readRecord(workstation);
    RpqModuleHeader header;
    std::copy(record.integers, record.integers + record.integerCount, header.values.begin());
    QString title = rpqDecodeText(record.text.constData(), record.text.size());
    while (title.endsWith(QLatin1Char(' '))) {
        title.chop(1);
    }
    const int dash = title.indexOf(QLatin1Char('-'));
    if (dash > 0) {
        int start = dash;
        while (start > 0 && title[start - 1] == QLatin1Char(' ')) {
            --start;
        }
        if (dash - start > 1) {
            title.replace(start, dash - start, QStringLiteral(" "));
        }
    }
    header.title = title;
    return header;
}

int rpqFullYear(int twoDigitYear) {
    return twoDigitYear + (twoDigitYear <= year_pivot ? 2000 : 1900);
}

QString rpqFormatDate(int yymmdd, int language) {
    const int year = rpqFullYear(yymmdd / 10000);
    const int month = yymmdd / 100 % 100;
    const int day = yymmdd % 100;
    // A header written without a date, with the undefined marker or with a damaged one names no day: shown as
    // unknown rather than as "-99.-99.1991" on every page head.
    if (yymmdd < 0 || yymmdd > largest_yymmdd || !QDate::isValid(year, month, day)) return QStringLiteral("-");
    return language != 0 ? QString::asprintf("%04d-%02d-%02d", year, month, day)
                         : QString::asprintf("%02d.%02d.%04d", day, month, year);
}

int rpqNextWorkstationId() {
    static int counter = 0;
    return ++counter;
}
