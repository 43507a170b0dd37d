// Reading the column layouts of the tabular lists from the language file.

#include <QByteArray>
#include <cmath>
#include <limits>

#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "qvx/report/c_api.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/checked_option.h"
#include "settings/string_table.h"
#include "settings/text_groups.h"

namespace {

/// The printed line holds at most this many bytes of a caption.
constexpr int captionBufferSize = 256;
/// The lines of a column's caption that the printed lists show.
constexpr int captionLineCount = int(std::tuple_size_v<decltype(SPALTE::m_Titel)>);
/// The message naming a caption that holds more lines than that.
constexpr int captionCutText = 511;
/// A column's number, which may sort it before the others, and its width in tenths of a millimetre: a column wider
/// than a metre fits no page, and one narrower than nothing would end before it begins, over the columns beside it.
constexpr kolt::OptionRange columnDefinitionRanges[] = {{-10000, 10000}, {0, 10000}};
/// A bending list's size factors, kept in hundredths in a column's width: any whole number of hundredths that holds.
constexpr kolt::OptionRange factorRange{-std::numeric_limits<int>::max() / 100.0,
                                        std::numeric_limits<int>::max() / 100.0};

/// The caption of a column whose definition gives none: its entry of the caption group, or its letter, passed
/// once through the print library's temporary line.
QString fallbackCaption(const LayoutDefault& column, const std::vector<QString>& captions) {
    QString caption;
    if (column.captionEntry == letterCaption)
        caption = QString::fromLatin1(column.letter);
    else if (column.captionEntry >= 0 && column.captionEntry < int(captions.size()))
        caption = captions[column.captionEntry];
    qvx_prt_temp_clear();
    qvx_prt_temp_text(0, caption.toUtf8().constData(), 0, 0, 0);
    QByteArray line(captionBufferSize, '\0');
    const int length = qvx_prt_temp_getline(line.data(), captionBufferSize);
    return QString::fromUtf8(line.constData(), std::max(length, 0));
}

/// Tells the user that the caption of the column definition `definition`, of `key` in `section` of `file`, holds more
/// lines than a column prints, and writes the definition with its first six in its place, so that the next reading
/// says nothing more.
void keepSixCaptionLines(const QString& section, const QString& key, const QString& definition, const QString& file) {
    // The numbers before the caption hold no "|": they are whole numbers.
    const QString kept = definition.section(QLatin1Char('|'), 0, captionLineCount - 1).trimmed();
    qvx_t_userDialogs().message(koltMessage(captionCutText, key.trimmed(), file, definition, kept),
                                QVX_T_UserDialogs::Ok);
    fillIniString(section, key, kept, file);
}

/// The columns of a section's default layout: the list columns before "Faktor", the two factors, or the
/// dimension columns after "PosFakt"; all of them where the section has no factors.
std::span<const LayoutDefault> layoutPart(const LayoutSection& layout, LayoutTable table) {
    const auto keys = layout.keys;
    const auto factor =
        std::ranges::find_if(keys, [](const LayoutDefault& key) { return key.captionEntry == plainValue; });
    const auto split = std::size_t(factor - keys.begin());
    if (factor == keys.end())
        return keys;
    if (table == LayoutTable::barList || table == LayoutTable::meshList)
        return keys.first(split + 2);
    return keys.subspan(split + 2);
}

}  // namespace

const LayoutSection& CKoltDoc::layoutSection(LayoutTable table) const {
    const QString wanted =
        table == LayoutTable::barList || table == LayoutTable::barDimensions     ? m_Options.m_SektionStab
        : table == LayoutTable::meshList || table == LayoutTable::meshDimensions ? m_Options.m_SektionMatte
        : table == LayoutTable::section  ? QStringLiteral("AbschnittsTabelle/SectionTable")
        : table == LayoutTable::variable ? QStringLiteral("VariabelTabelle/VariableTable")
                                         : QStringLiteral("SummeBiegeListe2/SummaryBendingList2");
    for (const LayoutSection& layout : defaultLayouts()) {
        if (QString::fromLatin1(layout.section).compare(wanted, Qt::CaseInsensitive) == 0)
            return layout;
    }
    // Sections are set with the norm, always to one of the known ones; the first (DIN bars) is the start.
    return defaultLayouts().front();
}

bool CKoltDoc::ReadColumnDefinition(int column, const QString& definition, const LayoutDefault& fallback,
                                    const std::vector<QString>& captions, std::vector<SPALTE>& table, double factor) {
    SPALTE& record = table[column];
    QString rest = definition;
    const QString number = kolt::getNextToken(rest);
    record.m_Nummer = kolt::leadingInt(number);
    record.m_Sichtbar = number == QLatin1String("0") ? 0 : 1;
    record.m_Breite = int(std::trunc(kolt::leadingInt(kolt::getNextToken(rest)) * factor));
    const QString caption = rest.isEmpty() ? fallbackCaption(fallback, captions) : rest;
    record.m_MaxLaenge = 0;
    return SplitColumnCaptions(record, caption) && !rest.isEmpty();
}

void CKoltDoc::ReadTableLayout(LayoutTable which, int textSizeMode) {
    TableLayout& layout = m_Layouts[int(which)];
    const LayoutSection& defaults = layoutSection(which);
    const auto keys = layoutPart(defaults, which);
    const bool factors = !keys.empty() && keys.back().captionEntry == plainValue;
    const int count = int(keys.size()) - (factors ? 2 : 0);
    const int records = count + (textSizeMode == 0 ? 2 : 0);
    const double factor = textSizeMode == 0 ? 1.0 : m_TextSizeFactor;
    const QString section = QString::fromLatin1(defaults.section);

    layout.columns.assign(std::size_t(records) + 1, SPALTE{});
    for (int column = 1; column <= records; ++column) {
        const bool given = column - 1 < int(layout.identifiers.size());
        layout.columns[column].m_Id = given ? layout.identifiers[column - 1] : column;
    }
    layout.headerLines = 1;
    for (int column = 1; column <= count; ++column) {
        const LayoutDefault& key = keys[column - 1];
        const QString definition = kolt::checkedWholeNumbers(
            section, QString::fromLatin1(key.key), QStringLiteral("%1%2").arg(key.number, 2).arg(key.width, 5),
            columnDefinitionRanges, m_strLanguageFile);
        if (ReadColumnDefinition(column, definition, key, this->*defaults.captions, layout.columns, factor))
            keepSixCaptionLines(section, QString::fromLatin1(key.key), definition, m_strLanguageFile);
        layout.headerLines = std::max(layout.headerLines, layout.columns[column].m_Zeilen);
    }
    if (textSizeMode != 0 || !factors)
        return;
    const auto readFactor = [&](const char* key, const char* value) {
        const double number = kolt::checkedOption(section, QString::fromLatin1(key), QString::fromLatin1(value),
                                                  factorRange, false, m_strLanguageFile);
        return kolt::roundToInt(number * 100.0);
    };
    layout.columns[count + 1].m_Breite = readFactor(factorKey, "0.3");
    layout.columns[count + 2].m_Breite = readFactor(positionFactorKey, "1.0");
}

void CKoltDoc::ReadListLayouts() {
    // A column given without a caption takes it from the string table at every reading, not only at the one that
    // made the language file.
    buildCaptionGroups();
    ReadTableLayout(LayoutTable::barList, 0);
    ReadTableLayout(LayoutTable::barDimensions, 0);
    ReadTableLayout(LayoutTable::meshList, 0);
    ReadTableLayout(LayoutTable::meshDimensions, 0);
    // The two dimension tables count their caption lines together.
    m_Layouts[int(LayoutTable::barDimensions)].headerLines = m_Layouts[int(LayoutTable::meshDimensions)].headerLines;
    ReadTableLayout(LayoutTable::section, 1);
    ReadTableLayout(LayoutTable::variable, 1);
    ReadTableLayout(LayoutTable::summary2, 1);
}
