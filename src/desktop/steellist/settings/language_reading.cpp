// Reading the current language file into the document.

#include <QFile>

#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "qvx/t/user_dialogs.h"
#include "settings/checked_option.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"
#include "settings/text_groups.h"

namespace {

const QString options = QStringLiteral("Optionen/Options");
/// The widths of the plan and diameter columns of the project total by diameter, in tenths of a millimetre: a
/// column wider than a metre fits no page.
constexpr kolt::OptionRange summaryWidthRange{0, 10000};

/// Decimals with their format, ".<n>f".
std::pair<int, QString> decimals(int value, int below, int above, int high) {
    const int count = value < below ? below : value > above ? high : value;
    return {count, QStringLiteral(".%1f").arg(count)};
}

}  // namespace

KoltDiameterSummary& koltDiameterSummary() {
    static KoltDiameterSummary settings;
    return settings;
}

void CKoltDoc::readListFiles(const TextGroup& group) {
    constexpr int barBendingList = 6, meshBendingList = 7;
    if (group.listKind < 0)
        return;
    const QString section = QString::fromLatin1(group.section);
    const auto read = [&](const char* key) {
        return readIniString(section, QString::fromLatin1(key), QStringLiteral("-"), m_strLanguageFile);
    };
    m_aListHeadFile[group.listKind] = read("TXA");
    m_aListTailFile[group.listKind] = read("TXE");
    // The bending lists of bars and meshes share their section of texts.
    if (group.listKind == barBendingList) {
        m_aListHeadFile[meshBendingList] = read("MTXA");
        m_aListTailFile[meshBendingList] = read("MTXE");
    }
}

void CKoltDoc::ReadLanguageIni() {
    koltTrace(QStringLiteral("Language.ini: ") + m_strLanguageFile);
    // Every text of a group exists, empty until a language file gives it, so that a list whose language file
    // is missing is laid out and printed without its texts.
    for (const TextGroup& group : textGroups())
        (this->*group.texts).resize(group.entries.size());
    // A run without a language file was told so as its language was chosen. Its lists, a project total too, are laid
    // out from the default widths, and no file is made of them.
    if (!m_strLanguageFile.isEmpty() && !iniFileExists(m_strLanguageFile))
        qvx_t_userDialogs().message(koltString(234) + QStringLiteral(": ") + kolt::controlsAsBlanks(m_strLanguageFile),
                                    QVX_T_UserDialogs::Ok);
    if (!iniFileExists(m_strLanguageFile)) {
        buildColumnRecords(QString());
        return;
    }
    const QString& file = m_strLanguageFile;
    std::tie(m_WeightDecimals, m_WeightFormat) =
        decimals(kolt::checkedWholeOption(options, QStringLiteral("NachkommaStelleGewicht/AfterDecimalPointWeight"),
                                          QStringLiteral("3"), file),
                 0, 3, 3);
    // Above 3 the angle gets 2 decimals, not 3.
    m_AngleDecimals =
        decimals(kolt::checkedWholeOption(options, QStringLiteral("NachkommaStelleWinkel/AfterDecimalPointAngle"),
                                          QStringLiteral("0"), file),
                 0, 3, 2)
            .first;

    for (const TextGroup& group : textGroups()) {
        const QString section = QString::fromLatin1(group.section);
        ReadTextSection(section, this->*group.texts);
        readListFiles(group);
    }
    m_aLanguageTexts[9] = QStringLiteral("  ") + m_aLanguageTexts[9] + QLatin1Char(' ');
    m_aLanguageTexts[11].prepend(QLatin1Char(' '));
    m_aLanguageTexts[12].prepend(QLatin1Char(' '));
    m_aSteelListTexts[14].prepend(QLatin1Char(' '));
    m_aSteelListTexts[15].prepend(QStringLiteral(" * "));
    m_aSteelListTexts[16].prepend(QLatin1Char(' '));

    buildColumnRecords(file);

    KoltDiameterSummary& sum = koltDiameterSummary();
    const QString section = QStringLiteral("SumDiameterList");
    const auto read = [&](const char* key, const QString& value) {
        return readIniString(section, QString::fromLatin1(key), value, file);
    };
    sum.show = kolt::checkedWholeOption(section, QStringLiteral("SumDiameter"), QStringLiteral("0"), file);
    sum.header = read("SumDiaHeader", QStringLiteral("Projekt-Gesamtstahlliste"));
    sum.planCaption = read("SumDiaPlan", QStringLiteral("Plan"));
    sum.totalCaption = read("SumDiaTotal", QStringLiteral("Gesamtsumme (kg)"));
    sum.sumsCaption = read("SumDiaSummen", QStringLiteral("Summen (kg)"));
    sum.diameterSign = read("SumDiaChar", QStringLiteral("Ø"));
    const auto width = [&](const char* key, const QString& value) {
        return int(kolt::checkedOption(section, QString::fromLatin1(key), value, summaryWidthRange, true, file));
    };
    sum.planWidth = width("SumDiaPlanLength", QStringLiteral("500"));
    sum.diameterWidth = width("SumDiaDiamLength", QStringLiteral("200"));
    sum.decimals = kolt::checkedWholeOption(section, QStringLiteral("SumDiaAfterDecPoint"), QStringLiteral("0"), file);
}
