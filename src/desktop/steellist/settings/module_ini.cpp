// The settings of the module INI that do not depend on the language.

#include <limits>

#include "document/kolt_doc.h"
#include "plugin/file_lookup.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "qvx/project/record_fields.h"
#include "reader/record_fields.h"
#include "settings/checked_option.h"
#include "settings/module_settings.h"

namespace {

const QString languageSection = QStringLiteral("Language");
const QString dxfSection = QStringLiteral("DXF_Parameter");

/// Text heights of the DXF drawing in tenths of a millimetre: of none or less, or no number at all, a text is
/// drawn that no CAD program shows (a blank reads as 0), and beyond a metre no table fits a sheet.
constexpr kolt::OptionRange textHeightRange{1, 10000};
/// The width factor of the drawing's text style: at none or less no text or a mirrored one, beyond ten no
/// table column holds one.
constexpr kolt::OptionRange widthFactorRange{0.1, 10};
/// The distance between the drawing's cells, in tenths of a millimetre: at none or less the pictures lie over
/// one another, and beyond ten metres a few columns or rows run past the offsets a cell can be placed at.
constexpr kolt::OptionRange cellDistanceRange{1, 100000};
/// The margins of a cell, in tenths of a millimetre, either way: a cell is at most ten metres, and the sums of
/// margins and distances must stay within the numbers a place on the sheet is counted in.
constexpr kolt::OptionRange cellMarginRange{-100000, 100000};

struct DxfKey {
    const char* key;
    const char* value;
    DxfValueKind kind;
    /// The values a number may take, checked as it is read; none where any number is taken.
    const kolt::OptionRange* range = nullptr;
};

constexpr DxfKey dxfKeys[] = {
    {"Stiftnummer_Legende/PenNumber_Legend", "7", DxfValueKind::integer},
    {"Layer_Legende/Layer_Legend", "T__KOLT_Legende", DxfValueKind::text},
    {"Stiftnummer_Masse/PenNumber_Measure", "1", DxfValueKind::integer},
    {"Layer_Masse/Layer_Measure", "T__KOLT_Masse", DxfValueKind::text},
    {"Stiftnummer_Biegeform/PenNumber_BendingForm", "2", DxfValueKind::integer},
    {"Layer_Biegeform/Layer_BendingForm", "T__KOLT_Biegeform", DxfValueKind::text},
    {"Stiftnummer_Hilfslinie/PenNumber_Helpline", "1", DxfValueKind::integer},
    {"Layer_Hilfslinie/Layer_Helpline", "T__KOLT_Hilfslinie", DxfValueKind::text},
    {"Stiftnummer_Tabelle/PenNumber_Tabs", "3", DxfValueKind::integer},
    {"Layer_Tabelle/Layer_Tabs", "T__KOLT_Tabelle", DxfValueKind::text},
    {"Stiftnummer_Text/PenNumber_Text", "2", DxfValueKind::integer},
    {"Layer_Text/Layer_Text", "T__KOLT_Text", DxfValueKind::text},
    {"Stiftnummer_Mattenumriss/PenNumber_MeshContours", "2", DxfValueKind::integer},
    {"Layer_Mattenumriss/Layer_MeshContours", "T__KOLT_Mattenumriss", DxfValueKind::text},
    {"Stiftnummer_Mattenschnitt/PenNumber_Cut", "1", DxfValueKind::integer},
    {"Layer_Mattenschnitt/Layer_Cut", "T__KOLT_Mattenschnitt", DxfValueKind::text},
    {"Stiftnummer_MattenPosition/PenNumber_Position", "3", DxfValueKind::integer},
    {"Layer_MattenPosition/Layer_Position", "T__KOLT_Mattenposition", DxfValueKind::text},
    {"Stiftnummer_MattenPositionRahmen/PenNumber_MeshPositionFrame", "1", DxfValueKind::integer},
    {"Layer_MattenPositionRahmen/Layer_MeshPositionFrame", "T__KOLT_MattenPosRahmen", DxfValueKind::text},
    {"SchriftDateiname/FilenameCharacterFont", "monotxtd.shx", DxfValueKind::text},
    {"SchriftStilname/FaceName", "MONOTXT8", DxfValueKind::text},
    {"SchriftHoehe1/FontHeight1", "35", DxfValueKind::real, &textHeightRange},
    {"SchriftHoehe2/FontHeight2", "25", DxfValueKind::real, &textHeightRange},
    {"SchriftBreitenfaktor/FontWidth", "0.7", DxfValueKind::real, &widthFactorRange},
    {"AnzahlSpalten/NumbersOfColumns", "4", DxfValueKind::integer},
    {"Abstand_X/Distance_X", "2100", DxfValueKind::integer, &cellDistanceRange},
    {"Abstand_Y/Distance_Y", "2970", DxfValueKind::integer, &cellDistanceRange},
    {"RandOben/TopMargin", "50", DxfValueKind::integer, &cellMarginRange},
    {"RandUnten/BottomMargin", "50", DxfValueKind::integer, &cellMarginRange},
    {"EinfügeLayer/InsertLayer", "0", DxfValueKind::text},
    {"DxfErzeugen/DxfCreate", "1", DxfValueKind::integer},
};

constexpr const char* positionMarkSections[] = {"StahlListe/SteelList", "MattenListe/MeshList",
                                                "AbstandshalterListe/SpacerList", "EinbauteilListe/MountPartsList"};

/// The DXF value `name` of `ini` as its kind holds it; a number that is not wholly one is named and its default used.
DxfValue dxfValue(const QString& name, const QString& fallback, DxfValueKind kind, const QString& ini) {
    constexpr kolt::OptionRange anyNumber{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    switch (kind) {
        case DxfValueKind::integer:
            return kolt::checkedWholeOption(dxfSection, name, fallback, ini);
        case DxfValueKind::real:
            return kolt::checkedOption(dxfSection, name, fallback, anyNumber, false, ini);
        case DxfValueKind::text:
            break;
    }
    return readIniString(dxfSection, name, fallback, ini);
}

QString read(const char* section, const char* key, const QString& value, const QString& ini) {
    return readIniString(QString::fromUtf8(section), QString::fromUtf8(key), value, ini);
}

/// The whole number of the option `key` of `section`, checked as every whole-number option is.
int wholeNumber(const char* section, const char* key, const QString& value, const QString& ini) {
    return kolt::checkedWholeOption(QString::fromUtf8(section), QString::fromUtf8(key), value, ini);
}

constexpr int faceNameLimit = 31;

void readFont(const char* section, KoltFont& font, const QString& ini) {
    font.height = wholeNumber(section, "lfHeight", QStringLiteral("10"), ini);
    // A face name has room for 31 characters; one that would be split there is left out whole.
    font.faceName = qvx::project::cut(read(section, "lfFaceName", QStringLiteral("Courier New"), ini), faceNameLimit);
}

struct MarkPartKeys {
    const char* type;
    const char* length;
    const char* position;
};

constexpr MarkPartKeys runningKeys = {"LaufvariableTyp/RunningVariableType", "LaufvariableLen/RunningVariableLen",
                                      "LaufvariablePos/RunningVariablePos"};
/// A part of a position mark is no longer than a mark, which the lists cut at 19 characters.
constexpr kolt::OptionRange markLengthRange{0, kolt::fields::markLimit};
constexpr MarkPartKeys prefixKeys = {"PraefixTyp", "PraefixLen", "PraefixPos"};
constexpr MarkPartKeys suffixKeys = {"SuffixTyp", "SuffixLen", "SuffixPos"};

PositionMarkPart readMarkPart(const char* section, const MarkPartKeys& keys, const QString& typeDefault,
                              const QString& lengthDefault, const QString& positionDefault, const QString& ini) {
    PositionMarkPart part;
    part.type = read(section, keys.type, typeDefault, ini).left(1);
    part.length = static_cast<int>(kolt::checkedOption(QString::fromUtf8(section), QString::fromUtf8(keys.length),
                                                       lengthDefault, markLengthRange, true, ini));
    part.position = wholeNumber(section, keys.position, positionDefault, ini);
    return part;
}

}  // namespace

KoltModuleSettings& koltModuleSettings() {
    static KoltModuleSettings settings;
    return settings;
}

void CKoltDoc::ReadModuleSettings() {
    const KoltIniSession session;
    ReadModuleIni();
    ReadLanguageTable();
    InitLanguage();
    ReadOptions();
}

void CKoltDoc::ReadModuleIni() {
    FindModuleIni();
    KoltIniLesen();
}

void CKoltDoc::KoltIniLesen() {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    const QString ini = globals->moduleIni;
    KoltModuleSettings& settings = koltModuleSettings();
    koltTrace(QStringLiteral("KoltIniLesen: ") + ini);
    adoptIniTestMode();
    settings.summaryPlanDisplay =
        wholeNumber("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", QStringLiteral("1"), ini);
    const QString previous = globals->language;
    m_strLanguage = readIniString(languageSection, QStringLiteral("aktuelleSprache/currentLanguage"), previous, ini);
    globals->language = m_strLanguage;
    if (previous == QLatin1String("deutsch") || previous == QLatin1String("english")) {
        const QString fallback =
            previous == QLatin1String("deutsch") ? QStringLiteral("kolt.000") : QStringLiteral("kolt.001");
        m_strLanguageFile =
            readIniString(languageSection, QStringLiteral("aktuelleSprachDatei/currentLanguageFile"), fallback, ini);
    }
    m_strLanguageFile = globals->getIniDirectory() + m_strLanguageFile;
    // The stored name may differ in case from the file ("kolt.000" for "Kolt.000").
    if (const QString found = lookUpFile(m_strLanguageFile); !found.isEmpty())
        m_strLanguageFile = found;

    settings.g_TableLineWidth =
        wholeNumber("LinienStaerke/LineWidth", "linienStaerkeTabelle/LineWidthTab", QStringLiteral("1"), ini);
    settings.g_PictureLineWidth =
        wholeNumber("LinienStaerke/LineWidth", "linienStaerkeBilder/LineWidthPicture", QStringLiteral("3"), ini);
    settings.documentFont = KoltFont{};
    settings.documentFont.fixedPitch = true;
    readFont("SchriftartDokument/CharacterFontDocument", settings.documentFont, ini);
    readFont("SchriftartUebersicht/CharacterFontSummary", settings.summaryFont, ini);

    settings.dxf.clear();
    for (const DxfKey& key : dxfKeys) {
        const QString name = QString::fromUtf8(key.key), fallback = QString::fromUtf8(key.value);
        if (key.range) {
            const bool whole = key.kind == DxfValueKind::integer;
            const double value = kolt::checkedOption(dxfSection, name, fallback, *key.range, whole, ini);
            settings.dxf.push_back({name, whole ? DxfValue(int(value)) : DxfValue(value)});
            continue;
        }
        settings.dxf.push_back({name, dxfValue(name, fallback, key.kind, ini)});
    }
    m_Options.m_DxfErzeugen = std::get<int>(settings.dxf.back().value);

    for (std::size_t list = 0; list < std::size(positionMarkSections); ++list) {
        const char* section = positionMarkSections[list];
        const QString runningType = list == 3 ? QString() : QStringLiteral("1");
        PositionMarkLayout& layout = settings.positionMarks[list];
        layout.running = readMarkPart(section, runningKeys, runningType, QStringLiteral("8"), QStringLiteral("1"), ini);
        layout.prefix = readMarkPart(section, prefixKeys, QString(), QString(), QString(), ini);
        layout.suffix = readMarkPart(section, suffixKeys, QString(), QString(), QString(), ini);
    }
}
