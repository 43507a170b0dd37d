// Sort keys of position marks.

#include "print/mark_keys.h"

#include <algorithm>

#include "document/kolt_doc.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"
#include "reader/tokens.h"

namespace {

constexpr std::size_t spacerMarks = 2;
constexpr std::size_t mountPartMarks = 3;

bool numeric(const PositionMarkPart& part) {
    return part.type == QLatin1String("1");
}

int startOf(const PositionMarkPart& part, const PositionMarkPart& other1, const PositionMarkPart& other2) {
    if (part.length <= 0)
        return 0;
    int start = 0;
    for (const PositionMarkPart* other : {&other1, &other2})
        if (other->position < part.position)
            start += other->length;
    return start;
}

/// The whole number at the start of `text` with at least `digits` digits, as "%.Ni" prints it.
QString withDigits(const QString& text, int digits) {
    const int value = kolt::leadingInt(text);
    const QString number = QString::number(qAbs(qint64(value))).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + number : number;
}

/// Writes `text` into `key` from `start`, at most `limit` characters and never past the key's end.
void place(QString& key, int start, const QString& text, int limit) {
    const int count = std::min({int(text.size()), limit, int(key.size()) - start});
    for (int at = 0; at < count; ++at) key[start + at] = text[at];
}

/// The trailing run of at most `length` characters that are digits (or are not, with `digits` false).
int trailingRun(const QString& text, int length, bool digits) {
    int run = 0;
    while (run < length && run < text.size() && text[text.size() - 1 - run].isDigit() == digits) ++run;
    return run;
}

}  // namespace

MarkKeyLayout ComputeColumnGroupWidth(const PositionMarkLayout& layout) {
    MarkKeyLayout key{layout};
    const auto& [running, prefix, suffix] = layout;
    key.runningStart = startOf(running, prefix, suffix);
    key.prefixStart = startOf(prefix, running, suffix);
    key.suffixStart = startOf(suffix, running, prefix);
    key.width = running.length + prefix.length + suffix.length;
    return key;
}

QString formatColumnValue(const QString& mark, const MarkKeyLayout& layout) {
    const PositionMarkLayout& parts = layout.parts;
    QString key(std::max(layout.width, 0), QLatin1Char(' '));
    QString rest = mark;
    if (const int length = parts.prefix.length; length > 0) {
        const int dot = int(rest.left(length + 1).indexOf(QLatin1Char('.')));
        QString prefix = dot >= 0 ? rest.left(dot) : rest.left(length);
        rest = dot >= 0 ? rest.mid(dot + 1) : rest.mid(length);
        if (numeric(parts.prefix))
            prefix = withDigits(prefix, length);
        place(key, layout.prefixStart, prefix, int(key.size()));
    }
    if (const int length = parts.suffix.length; length > 0) {
        const QString tail = rest.right(length + 1);
        const int dot = int(tail.lastIndexOf(QLatin1Char('.')));
        QString suffix;
        if (dot >= 0) {
            suffix = tail.mid(dot + 1);
            rest = rest.left(int(rest.indexOf(QLatin1Char('.'))));
        } else if (parts.suffix.type != parts.running.type) {
            const int run = trailingRun(rest, length, !numeric(parts.running));
            suffix = rest.right(run);
            rest.chop(run);
        }
        if (numeric(parts.suffix))
            suffix = withDigits(suffix, length);
        place(key, layout.suffixStart, suffix, int(key.size()));
    }
    if (const int length = parts.running.length; length > 0)
        place(key, layout.runningStart, numeric(parts.running) ? withDigits(rest, length) : rest, length);
    return key;
}

void CKoltDoc::SortSpacersByMark() {
    const MarkKeyLayout layout = ComputeColumnGroupWidth(koltModuleSettings().positionMarks[spacerMarks]);
    for (ABSTANDHALTER& spacer : m_Spacers) spacer.sortKey = formatColumnValue(spacer.name, layout);
    kolt::shellSort(m_Spacers, [](const ABSTANDHALTER& a, const ABSTANDHALTER& b) {
        return QString::compare(a.sortKey, b.sortKey, Qt::CaseSensitive) > 0;
    });
}

void CKoltDoc::BuildMountPartKeys() {
    const MarkKeyLayout layout = ComputeColumnGroupWidth(koltModuleSettings().positionMarks[mountPartMarks]);
    for (EINBAUTEIL& part : m_MountParts) part.sortKey = formatColumnValue(part.position, layout);
}

void CKoltDoc::SortMountParts() {
    // Marks are taken one at a time, each the first of the smallest, starting from a mark of 43 letters Z as the
    // one to beat; marks that do not beat it follow in their order. The same order in one stable pass:
    static const QString start(43, QLatin1Char('Z'));
    const auto before = [](const QString& a, const QString& b) {
        return kolt::comparePositionMarks(a, b, QString(), QString(), true);
    };
    const auto beatsStart = std::stable_partition(m_MountParts.begin(), m_MountParts.end(),
                                                  [&](const EINBAUTEIL& part) { return before(part.position, start); });
    std::stable_sort(m_MountParts.begin(), beatsStart, [&](const EINBAUTEIL& a, const EINBAUTEIL& b) {
        return before(a.position, b.position);
    });
}
