// Reading the presentation options of a document from its language file.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "qvx/t/user_dialogs.h"
#include "settings/checked_option.h"
#include "settings/string_table.h"

namespace {

const QString options = QStringLiteral("Optionen/Options");
const QString summary = QStringLiteral("SummeBiegeListe/SummaryBendingList");
const QString summary2 = QStringLiteral("SummeBiegeListe2/SummaryBendingList2");
const QString listMeshes = QStringLiteral("Listenmatte/ListMeshes");

/// The mesh list's column widths, which add up to its column borders.
constexpr const char* listMeshWidthKeys[][2] = {
    {"Space_Bezeichnung/Space_Description", "350"},
    {"Space_Mattenanzahl/Space_MeshNumbers", "115"},
    {"Space_Stababstand/Space_BarDistance", "95"},
    {"Space_StabdurchmesserInnen/Space_BarDiameterInside", "130"},
    {"Space_StabdurchmesserRand/Space_BarDiameterEdge", "130"},
    {"Space_StabanzahlLinks/Space_BarNumberLeft", "120"},
    {"Space_StabanzahlRechts/Space_BarNumberRigth", "120"},
    {"Space_LaengeBreite/Space_LengthWidth", "140"},
    {"Space_UeberstaendeLinks/Space_OutStandLeft", "110"},
    {"Space_UeberstaendeRechts/Space_OutStandRigth", "100"},
    {"Space_Gewicht/Space_Weight", "160"},
    {"Space_Gesamtgewicht/Space_TotalWeight", "180"},
};

/// The summary bending list's column widths, with the all-diameters switch between them.
constexpr const char* summaryWidthKeys[][2] = {
    {"Space_Anzahl/Space_Number", "150"},
    {"Space_Laenge/Space_Length", "250"},
    {"Space_Gewicht/Space_Weight", "250"},
    {"Space_MeterGewicht/Space_MetreWeight", "150"},
    {"Space_Durchmesser/Space_Diameter", "100"},
    {"Space_ABStueckzahl/Space_ABNumberOfPieces", "150"},
    {"Space_AbTyp", "200"},
    {"Space_AbLaenge/Space_AbLength", "250"},
    {"Space_AbHoehe/Space_AbHeigth", "250"},
    {"Space_AbBemerkung/Space_AbComment", "300"},
};
constexpr int widthsBeforeAllDiameters = 5;

using kolt::OptionRange;

/// Decimals of lengths in metres: below none the number format breaks, beyond six no column holds them.
constexpr OptionRange decimalsRange{0, 6};
/// The denominator of the cutting sketch's scale, from 1:1 to a map's 1:1,000,000; 0 would divide by zero.
constexpr OptionRange meshScaleRange{1, 1e6};
/// The print forms of the bar schedule and the mesh list: 1 a table for each diameter or mesh type, 2 a column for
/// each, 3 one table, 0 all three. No other value names a form, and above 3 a grade's list would print no table.
constexpr OptionRange printFormRange{0, 3};
/// Text size factors of the graphic pages: at 0 or below no text or a mirrored one, beyond ten no line fits.
constexpr OptionRange fontFactorRange{0.1, 10};
/// Table column widths in tenths of a millimetre: a column of none or less lays its texts over those beside it
/// (a blank reads as 0), and a metre is wider than any sheet, so that the borders summed always fit in an int.
constexpr OptionRange columnWidthRange{1, 10000};

/// The longest order of page-head items read whole: two hundred items, pages of head lines. Longer ones are refused
/// rather than cut, so that no item is left out of the head without a word.
constexpr int longestHeadOrder = 1000;
constexpr int headOrderTooLongText = 239;

/// The order of the page head's items that the language file gives, or the default where it is longer than
/// `longestHeadOrder`, which a message names and which is written in its place.
QString headOrder(const QString& file) {
    const QString section = QStringLiteral("Language");
    const QString key = QStringLiteral("PosPlanText");
    const QString fallback = QStringLiteral("PROJ,BAUT,BAUH,PLNR,DAT,SEG");
    const QString read = readIniString(section, key, fallback, file);
    // A read cut at its limit ends one short of it where the limit would split a character beyond the basic plane.
    if (read.size() < maxIniValueLength - 1)
        return read;
    constexpr int whole = 0;
    const QString order = readIniValue(section, key, fallback, file, whole);
    if (order.size() <= longestHeadOrder)
        return order;
    qvx_t_userDialogs().message(
        koltMessage(headOrderTooLongText, key, file, QString::number(longestHeadOrder), fallback),
        QVX_T_UserDialogs::Ok);
    fillIniString(section, key, fallback, file);
    return fallback;
}

}  // namespace

KoltModuleOptions& koltModuleOptions() {
    static KoltModuleOptions values;
    return values;
}

std::vector<int> posPlanItems(const QString& text) {
    static const QStringList items = {QStringLiteral("PROJ"), QStringLiteral("BAUT"), QStringLiteral("BAUH"),
                                      QStringLiteral("PLNR"), QStringLiteral("DAT"),  QStringLiteral("SEG")};
    constexpr int otherItem = 7;
    QStringList pieces = (text + QLatin1Char(',')).toUpper().split(QLatin1Char(','));
    pieces.removeLast();
    std::vector<int> entries;
    for (const QString& piece : pieces) {
        const int item = int(items.indexOf(piece));
        entries.push_back(item < 0 ? otherItem : item);
    }
    return entries;
}

void CKoltDoc::ReadOptions() {
    KoltOptionBlock& o = m_Options;
    KoltModuleOptions& module = koltModuleOptions();
    const QString& file = m_strLanguageFile;
    const auto text = [&](const QString& section, const char* key, const char* value) {
        return readIniString(section, QString::fromUtf8(key), QString::fromUtf8(value), file);
    };
    const auto checked = [&](const QString& section, const char* key, const char* value, OptionRange range) {
        return kolt::checkedOption(section, QString::fromUtf8(key), QString::fromUtf8(value), range, true, file);
    };
    // A switch or count that the module takes as it stands, whatever whole number it is.
    const auto number = [&](const QString& section, const char* key, const char* value) {
        return kolt::checkedWholeOption(section, QString::fromUtf8(key), QString::fromUtf8(value), file);
    };
    const auto checkedDecimal = [&](const QString& section, const char* key, const char* value, OptionRange range) {
        return kolt::checkedOption(section, QString::fromUtf8(key), QString::fromUtf8(value), range, false, file);
    };
    const QString& bar = o.m_SektionStab;
    const QString& mesh = o.m_SektionMatte;

    o.m_MillimeterStab = number(bar, "Millimeter", "0");
    o.m_MillimeterMatte = number(mesh, "Millimeter", "0");
    o.m_BendingshapeMmStab = number(bar, "Bendingshape_mm", "-1");
    o.m_BendingshapeMmMatte = number(mesh, "Bendingshape_mm", "-1");
    o.m_NeueSeiteML = number(options, "neueSeiteML/NewPageML", "1");
    o.m_NeueSeiteGrafik = number(options, "neueSeiteGrafik/NewPageGraphic", "1");
    // A list that asks for BVBS records gets them, whatever the language file says, also after a language switch.
    const int bvbs = number(options, "BewehrungsdatenBVBS/ReinforcementBVBS", "0");
    o.m_BewehrungsdatenBVBS = m_ListAsksForBvbs ? 1 : bvbs;
    o.m_XEisenLaengeWinkel = number(options, "XEisenLaengeWinkel/XBarsLengthAngle", "1");
    o.m_BLZusatzStab = number(bar, "BLZusatz/BLAdition", "0");
    o.m_BLZusatzMatte = number(mesh, "BLZusatz/BLAdition", "0");
    o.m_FormX1dxdyStab = number(bar, "FormX1dxdy", "0");
    o.m_FormX1AngleStab = number(bar, "FormX1Angle", "0");
    o.m_FormX1dxdyMatte = number(mesh, "FormX1dxdy", "0");
    o.m_FormX1AngleMatte = number(mesh, "FormX1Angle", "0");
    o.m_BendingshapeStab = number(bar, "Bendingshape", "0");
    o.m_BendingshapeMatte = number(mesh, "Bendingshape", "0");
    o.m_VariableAnzahlSpalten =
        number(QStringLiteral("VariabelTabelle/VariableTable"), "VariableAnzahlSpalten/VaribleNumberColumn", "1");
    o.m_NachkommaStelle = int(checked(options, "NachkommaStelle/AfterDecimalPoint", "2", decimalsRange));
    o.m_MattenmaszeInM = number(options, "Mattenmasze_in_m/MeshMeasure_m", "0");
    o.m_Mattenmasstab = 100.0f / float(checked(options, "Mattenmasstab/MeshScale", "100", meshScaleRange));
    o.m_DruckformStab = int(checked(options, "DruckformStab/PrintShapeBar", "2", printFormRange));
    o.m_DruckformMatte = int(checked(options, "DruckformMatte/PrintShapeMesh", "2", printFormRange));
    module.g_StahllisteSpeichern = number(options, "StahllisteSpeichern/SteelListSave", "0");
    module.g_MattenlisteSpeichern = number(options, "MattenlisteSpeichern/MeshListSave", "0");
    const int border = number(options, "SpaltenGrenzeBild/ColumnBorderPicture", "1");
    m_SpaltenGrenzeBild = std::clamp(border, 0, 3);
    if (m_SpaltenGrenzeBild != border)
        fillIniString(options, QStringLiteral("SpaltenGrenzeBild/ColumnBorderPicture"),
                       QString::number(m_SpaltenGrenzeBild), file);
    o.m_KopfZeile = number(options, "KopfZeile/HeadLine", "0");
    o.m_StabnummerAlsDurchmesser = number(options, "StabnummerAlsDurchmesser/BarNumberASDiameter", "0");
    o.m_Ueberlaenge = number(options, "Ueberlaenge/OverLenght", "0");
    o.m_UeberlaengeText = QStringLiteral(" >%1m").arg(o.m_Ueberlaenge);
    o.m_TextBearbeiteteEisen = text(options, "TextBearbeiteteEisen/TextBentBars", "");
    o.m_bTextBearbeiteteEisen = o.m_TextBearbeiteteEisen.isEmpty() ? 0 : 1;
    o.m_TextNichtBearbeiteteEisen = text(options, "TextNichtBearbeiteteEisen/TextNonBentBars", "");
    o.m_bTextNichtBearbeiteteEisen = o.m_TextNichtBearbeiteteEisen.isEmpty() ? 0 : 1;
    o.m_SchneideskizzeBearbeiteteMatten = number(options, "SchneideskitzeBearbeiteteMatten/MeshCutListBentMeshes", "");
    o.m_TextBearbeiteteMatten = text(options, "TextBearbeiteteMatten/TextBentMeshes", "");
    m_PosPlanText = posPlanItems(headOrder(file));
    m_PosPlanTextAnzahl = int(m_PosPlanText.size());
    o.m_BiegeRollenDurchmesserSymbol = number(options, "BiegeRollenDurchmesserSymbol/DiameterOfMandrelSymbol", "0");
    o.m_BiegeRollenDurchmesser = number(options, "BiegeRollenDurchmesser/DiameterOfMandrel", "1");
    o.m_BemerkungInStahlliste = number(options, "BemerkungInStahlliste/CommentInSteelList", "1");
    o.m_MattenBruttoGewicht = number(options, "MattenBruttoGewicht/MeshGrossWeight", "2");
    o.m_TabBearbeiteteEisen = number(options, "TabBearbeiteteEisen/TabBentBars", "");
    module.g_SummeBiegeListe = number(summary, "SummeBiegeListe/SummaryBendingList", "0");
    for (int width = 0; width < int(std::size(summaryWidthKeys)); ++width) {
        if (width == widthsBeforeAllDiameters)
            module.g_alleDurchmesser = number(summary, "alleDurchmesser/AllDiameter", "0");
        module.summaryWidths[width] =
            int(checked(summary, summaryWidthKeys[width][0], summaryWidthKeys[width][1], columnWidthRange));
    }
    module.g_SummeBiegeListe2 = number(summary2, "SummeBiegeListe2/SummaryBendingList2", "0");
    module.g_alleDurchmesser2 = number(summary2, "alleDurchmesser2/AllDiameter2", "0");
    module.summary2Titles[0] = text(summary2, "000", "Zusammenfassung Betonstahlliste");
    module.summary2Titles[1] = text(summary2, "001", "Gesamtlänge");
    module.summary2Titles[2] = text(summary2, "002", "Gesamtgewicht");
    o.m_Inch = number(options, "Inch", "0");
    o.m_Einheitenfaktor = o.m_Inch != 0 ? inchesPerMetre : 1.0;
    if (o.m_Inch != 0) {
        o.m_Millimeter = 0;
        o.m_NachkommaStelle = 1;
    }
    m_SchriftFaktor1 = float(checkedDecimal(options, "SchriftFaktor_1", "1.0", fontFactorRange));
    m_SchriftFaktor2 = float(checkedDecimal(options, "SchriftFaktor_2", "0.7", fontFactorRange));
    m_ListenmatteSpalten[0] = m_ListenmatteSpalten[1] = 0;
    for (int width = 0; width < int(std::size(listMeshWidthKeys)); ++width)
        m_ListenmatteSpalten[width + 2] =
            m_ListenmatteSpalten[width + 1] +
            int(checked(listMeshes, listMeshWidthKeys[width][0], listMeshWidthKeys[width][1], columnWidthRange));
}
