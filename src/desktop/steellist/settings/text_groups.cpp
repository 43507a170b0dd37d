/*
 * Keeps the constant tables behind the language file: the string numbers of each section's texts,
 * the option keys with their default values, and the default column layouts. A text entry holds a
 * string number, not a text, and builtText makes the stored text from it by looking the string up,
 * splitting it at a bar and padding it. A layout column names its caption by index into a caption
 * group or by a letter, so the caption arrays and the layout arrays have to change together. The
 * accessors at the end return spans over data that lives as long as the program, so a caller may
 * keep them.
 */
#include "settings/text_groups.h"

#include "document/kolt_doc.h"
#include "settings/string_table.h"

namespace {
// Entries are found by position, so one inserted in the middle moves the index of those behind it.
// 319 stands in the last two places, which therefore hold the same string.
constexpr TextEntry LanguageTexts[] = {{132, 0}, {114, 0}, {115, 0}, {116, 0}, {117, 0}, {118, 0}, {119, 0},
                                       {120, 0}, {121, 0}, {122, 0}, {123, 0}, {124, 0}, {125, 0}, {126, 0},
                                       {127, 0}, {215, 0}, {216, 0}, {217, 0}, {218, 0}, {319, 0}, {319, 0}};
// A width applies to both halves of a split entry. With {-301, 6} a string "ab|cd" becomes "ab
// |cd    ", while {-302, -6} would give "    ab|    cd".
constexpr TextEntry StahlListeTexts[] = {{300, 0},    {-301, 6},   {-302, -6},  {-303, -4}, {-215, -9}, {-305, -5},
                                         {-306, -10}, {-307, 0},   {-308, -12}, {309, 0},   {-310, 0},  {-311, -9},
                                         {-312, -9},  {-313, -13}, {314, 0},    {125, 0},   {320, 0},   {317, 0},
                                         {318, 0},    {319, 0},    {322, 0},    {321, 0},   {377, 0},   {323, 0},
                                         {-324, 0},   {325, 0},    {326, 0},    {327, 0}};
// Entries 6 and 7, strings 411 and 412, are connection legends: the lists mark a bar's end with
// the first character of such a legend, so these two must keep their places.
constexpr TextEntry VerbindungsmittelListeTexts[] = {{316, 0},  {-400, 0}, {-407, -9}, {-408, 0}, {409, 0},
                                                     {-410, 0}, {411, 0},  {412, 0},   {413, 0},  {144, 0}};
// String 215 also serves the steel list, there nine characters wide and here seven. The width
// belongs to the entry, so one string can head columns of different widths.
constexpr TextEntry MattenListeTexts[] = {{378, 0},    {-379, 8},   {-380, -6},  {-381, 5},  {-215, -7},  {-216, -8},
                                          {-384, -11}, {-385, -12}, {-386, -10}, {-387, -8}, {-388, -14}, {389, 0},
                                          {-390, 0},   {391, 0},    {392, 0},    {393, 0},   {394, 0},    {395, 0},
                                          {396, 0},    {397, 19},   {398, 0},    {399, 0},   {-414, 0}};
constexpr TextEntry AbstandshalterListeTexts[] = {{401, 0},    {-402, 7}, {-403, -8}, {-404, 0}, {-405, -10},
                                                  {-406, -12}, {415, 0},  {-422, 11}, {-423, 0}};
constexpr TextEntry EinbauteilListeTexts[] = {{416, 0},  {-417, 11}, {-418, -8}, {-419, 9},
                                              {-420, 0}, {-421, 0},  {-144, 0}};
constexpr TextEntry MattenschneideskizzeTexts[] = {{424, 0},    {425, 0},    {-426, -8},  {-427, 0},
                                                   {-428, -11}, {-429, -11}, {-430, -13}, {431, 0}};
// Each entry here has a positive number and width 0, so its string is stored as it is, with a "|"
// in it neither trimmed nor padded.
constexpr TextEntry SummeBiegeListeTexts[] = {
    {133, 0}, {330, 0}, {331, 0}, {332, 0}, {215, 0}, {334, 0}, {335, 0}, {336, 0}, {337, 0}, {338, 0}, {339, 0},
    {340, 0}, {341, 0}, {342, 0}, {343, 0}, {359, 0}, {360, 0}, {371, 0}, {372, 0}, {373, 0}, {374, 0}, {375, 0}};
constexpr TextEntry SummeBiegeListe2Texts[] = {{466, 0}, {479, 0}, {480, 0}};
constexpr TextEntry ListenmatteTexts[] = {{134, 0}, {344, 0}, {345, 0}, {346, 0}, {347, 0}, {348, 0}, {349, 0},
                                          {350, 0}, {351, 0}, {352, 0}, {353, 0}, {354, 0}, {355, 0}, {356, 0},
                                          {357, 0}, {358, 0}, {215, 0}, {216, 0}, {361, 0}, {362, 0}, {363, 0},
                                          {364, 0}, {365, 0}, {366, 0}, {367, 0}, {368, 0}, {369, 0}, {370, 0}};
// With {-292, 32} a string of two short halves fills 32 + 1 + 32 = 65 characters. {295, 7} has a
// positive number and is padded as one piece.
constexpr TextEntry SumProjListeTexts[] = {{290, 0}, {-291, 13}, {-292, 32}, {293, 0},
                                           {294, 0}, {295, 7},   {296, 0},   {297, 0}};
constexpr TextEntry BiegeListeTxtDINTexts[] = {{432, 0}, {433, 0}, {443, 0}, {471, 0}, {472, 0}, {434, 0}, {435, 0},
                                               {436, 0}, {437, 0}, {438, 0}, {439, 0}, {440, 0}, {441, 0}, {442, 0},
                                               {444, 0}, {445, 0}, {446, 0}, {478, 0}, {376, 0}, {382, 0}, {383, 0},
                                               {484, 0}, {507, 0}, {508, 0}, {509, 0}, {510, 0}, {-496, 0}};
// The layouts name these by index from 0: dinBar takes 0 to 8 and dinMesh 9 to 18. Strings 215 and
// 457 stand twice because each table has its own run of entries, in the order of its columns.
constexpr TextEntry dinCaptions[] = {{-453, 0}, {-454, 0}, {-455, 0}, {-215, 0}, {-457, 0}, {-458, 0}, {-459, 0},
                                     {-460, 0}, {-461, 0}, {-462, 0}, {-463, 0}, {-464, 0}, {-215, 0}, {-216, 0},
                                     {-457, 0}, {-467, 0}, {-468, 0}, {-469, 0}, {-470, 0}, {-465, 0}};
// One array captions four layouts, the bar and mesh tables of ISO and BS. Entries 0 to 23 follow
// the bar columns and their dimensions; 24 to 29 are taken by mesh columns only. A new caption
// belongs at the end, since an insertion would shift the captionEntry numbers of all four layouts.
constexpr TextEntry isoCaptions[] = {
    {-485, 0}, {-486, 0}, {-487, 0}, {-488, 0}, {-489, 0}, {-490, 0}, {-491, 0}, {-492, 0}, {-493, 0}, {-457, 0},
    {-494, 0}, {-495, 0}, {-496, 0}, {-461, 0}, {-497, 0}, {-498, 0}, {-499, 0}, {-500, 0}, {-501, 0}, {-502, 0},
    {-503, 0}, {-504, 0}, {-505, 0}, {-506, 0}, {-465, 0}, {-462, 0}, {-464, 0}, {-215, 0}, {-216, 0}, {-394, 0}};
// The ten entries match the ten columns of sectionTable one to one, in the same order.
constexpr TextEntry sectionCaptions[] = {{-447, 0},  {-448, -6}, {-449, -7}, {-456, -7}, {-450, -7},
                                         {-451, -5}, {-452, -7}, {-473, -7}, {-474, -7}, {-481, -7}};
constexpr TextEntry variableCaptions[] = {{-475, 0}, {-476, -5}, {-215, -6}, {-477, -6}};
constexpr TextEntry summaryCaptions[] = {{-135, 0}, {-136, 0}, {-137, 0}, {-138, 0}};
// listKind is not the row's index: the last row has 6, and the summary and list mesh rows have 8,
// 9 and 10. A row can therefore be moved without changing its kind, but moving it changes the
// order of the file.
const TextGroup groups[] = {
    {"Language", LanguageTexts, &CKoltDoc::m_aLanguageTexts, -1},
    {"StahlListe/SteelList", StahlListeTexts, &CKoltDoc::m_aSteelListTexts, 0},
    {"VerbindungsmittelListe/ConnectingElementsList", VerbindungsmittelListeTexts, &CKoltDoc::m_aConnElemTexts, 1},
    {"MattenListe/MeshList", MattenListeTexts, &CKoltDoc::m_aMeshListTexts, 2},
    {"AbstandshalterListe/SpacerList", AbstandshalterListeTexts, &CKoltDoc::m_aSpacerTexts, 3},
    {"EinbauteilListe/MountPartsList", EinbauteilListeTexts, &CKoltDoc::m_aMountPartTexts, 4},
    {"Mattenschneideskizze/MeshCutList", MattenschneideskizzeTexts, &CKoltDoc::m_aMeshCutTexts, 5},
    {"SummeBiegeListe/SummaryBendingList", SummeBiegeListeTexts, &CKoltDoc::m_aSumBendTexts, 8},
    {"SummeBiegeListe2/SummaryBendingList2", SummeBiegeListe2Texts, &CKoltDoc::m_aSumBend2Texts, 9},
    {"Listenmatte/ListMeshes", ListenmatteTexts, &CKoltDoc::m_aListMeshTexts, 10},
    {"SumProjListe", SumProjListeTexts, &CKoltDoc::m_aSumProjTexts, -1},
    {"BiegeListeTxtDIN/BendingListTxtDIN", BiegeListeTxtDINTexts, &CKoltDoc::m_aBendTexts, 6},
};

// The sections are all "-", so a row is told apart only by its place and by the member it fills.
// That member must be the one the layouts name as their captions, or the columns would get the
// captions of another norm.
const TextGroup captionGroupList[] = {
    {"-", dinCaptions, &CKoltDoc::m_aBendCaptionsDin, -1},
    {"-", isoCaptions, &CKoltDoc::m_aBendCaptionsIso, -1},
    // The BS group is built from the ISO group's strings.
    {"-", isoCaptions, &CKoltDoc::m_aBendCaptionsBs, -1},
    {"-", sectionCaptions, &CKoltDoc::m_aSectionCaptions, -1},
    {"-", variableCaptions, &CKoltDoc::m_aVariableCaptions, -1},
    {"-", summaryCaptions, &CKoltDoc::m_aSumBend2Captions, -1},
};

// Values are text, written as they would stand in the file, with a point as the decimal sign. Each
// row gives its value here, so none falls back on a string number.
constexpr KeyDefault optionDefaults[] = {
    {"Optionen/Options", "neueSeiteML/NewPageML", "1"},
    {"Optionen/Options", "neueSeiteGrafik/NewPageGraphic", "1"},
    {"Optionen/Options", "BewehrungsdatenBVBS/ReinforcementBVBS", "0"},
    {"Optionen/Options", "NachkommaStelle/AfterDecimalPoint", "2"},
    {"Optionen/Options", "NachkommaStelleGewicht/AfterDecimalPointWeight", "3"},
    {"Optionen/Options", "NachkommaStelleWinkel/AfterDecimalPointAngle", "0"},
    {"Optionen/Options", "Mattenmasze_in_m/MeshMeasure_m", "0"},
    {"Optionen/Options", "Mattenmasstab/MeshScale", "100"},
    {"Optionen/Options", "DruckformStab/PrintShapeBar", "2"},
    {"Optionen/Options", "DruckformMatte/PrintShapeMesh", "2"},
    {"Optionen/Options", "StahllisteSpeichern/SteelListSave", "0"},
    {"Optionen/Options", "MattenlisteSpeichern/MeshListSave", "0"},
    {"Optionen/Options", "SpaltenGrenzeBild/ColumnBorderPicture", "1"},
    {"Optionen/Options", "KopfZeile/HeadLine", "0"},
    {"Optionen/Options", "BemerkungInStahlliste/CommentInSteelList", "1"},
    {"Optionen/Options", "MattenBruttoGewicht/MeshGrossWeight", "2"},
    {"Optionen/Options", "Ueberlaenge/OverLenght", "0"},
    {"Optionen/Options", "StabnummerAlsDurchmesser/BarNumberASDiameter", "0"},
    {"Optionen/Options", "TabBearbeiteteEisen/TabBentBars", "0"},
    {"Optionen/Options", "TextBearbeiteteEisen/TextBentBars", ""},
    {"Optionen/Options", "TextNichtBearbeiteteEisen/TextNonBentBars", ""},
    {"Optionen/Options", "SchneideskitzeBearbeiteteMatten/MeshCutListBentMeshes", "0"},
    {"Optionen/Options", "TextBearbeiteteMatten/TextBentMeshes", ""},
    {"Optionen/Options", "BiegeRollenDurchmesserSymbol/DiameterOfMandrelSymbol", "0"},
    {"Optionen/Options", "BiegeRollenDurchmesser/DiameterOfMandrel", "1"},
    {"Optionen/Options", "Inch", ""},
    {"Optionen/Options", "SchriftFaktor_1", "1.2"},
    {"Optionen/Options", "SchriftFaktor_2", "0.8"},
};

constexpr KeyDefault languageKeys[] = {{"Language", "PosPlanText", "PROJ,BAUT,BAUH,PLNR,DAT,SEG"}};

// These keys share their section with the list mesh texts and follow them, as keysAfterGroup
// returns them for that section name.
constexpr KeyDefault listMeshKeys[] = {
    {"Listenmatte/ListMeshes", "Space_Bezeichnung/Space_Description", "350"},
    {"Listenmatte/ListMeshes", "Space_Mattenanzahl/Space_MeshNumbers", "115"},
    {"Listenmatte/ListMeshes", "Space_Stababstand/Space_BarDistance", "95"},
    {"Listenmatte/ListMeshes", "Space_StabdurchmesserInnen/Space_BarDiameterInside", "130"},
    {"Listenmatte/ListMeshes", "Space_StabdurchmesserRand/Space_BarDiameterEdge", "130"},
    {"Listenmatte/ListMeshes", "Space_StabanzahlLinks/Space_BarNumberLeft", "120"},
    {"Listenmatte/ListMeshes", "Space_StabanzahlRechts/Space_BarNumberRigth", "120"},
    {"Listenmatte/ListMeshes", "Space_LaengeBreite/Space_LengthWidth", "140"},
    {"Listenmatte/ListMeshes", "Space_UeberstaendeLinks/Space_OutStandLeft", "110"},
    {"Listenmatte/ListMeshes", "Space_UeberstaendeRechts/Space_OutStandRigth", "100"},
    {"Listenmatte/ListMeshes", "Space_Gewicht/Space_Weight", "160"},
    {"Listenmatte/ListMeshes", "Space_Gesamtgewicht/Space_TotalWeight", "180"},
};

// The rows from "SumDiameter" on belong to a section that has no text group, so they travel with
// the SumProjListe group. A writer has to take the section from each row, not from the group. Rows
// with a null value take their text from the string table, "SumDiaHeader" for example from string
// 139, so value must be tested before it is used.
constexpr KeyDefault sumProjKeys[] = {
    {"SumProjListe", "AnzahlZeichenSMA/NumberCharactersSMA", "10"},
    {"SumProjListe", "AnzZeichenStabstahl/NumberCharactersBars", "13 7"},
    {"SumProjListe", "AnzZeichenMatten/NumberCharactersMeshes", "13 10"},
    {"SumProjListe", "AnzZeichenAbst/NumberCharactersSpacer", "12"},
    {"SumDiameterList", "SumDiameter", "0"},
    {"SumDiameterList", "SumDiaHeader", nullptr, 139},
    {"SumDiameterList", "SumDiaPlan", nullptr, 140},
    {"SumDiameterList", "SumDiaSummen", nullptr, 141},
    {"SumDiameterList", "SumDiaTotal", nullptr, 142},
    {"SumDiameterList", "SumDiaChar", nullptr, 143},
    {"SumDiameterList", "SumDiaPlanLength", "450"},
    {"SumDiameterList", "SumDiaDiamLength", "175"},
    {"SumDiameterList", "SumDiaAfterDecPoint", "1"},
};

/// The settings that differ between the six bending-list sections; the others have the same value in each.
struct BendingSection {
    // Spelled exactly as in `layouts`, so that a section's settings and its columns land under the
    // same heading.
    const char* section;
    // Text like the two members below it, because it is passed on unchanged as the default of the
    // key "Millimeter".
    const char* millimetre;
    const char* addition;
    const char* shape;
};

// Bar and mesh of a norm have equal settings. DIN differs from ISO in the first two values, and BS
// differs from ISO only in the last.
constexpr BendingSection bendingSections[] = {
    {"BiegeListeStabDIN/BendingListBarDIN", "0", "0", "1"}, {"BiegeListeMattDIN/BendingListMeshDIN", "0", "0", "1"},
    {"BiegeListeStabISO/BendingListBarISO", "1", "1", "1"}, {"BiegeListeMattISO/BendingListMeshISO", "1", "1", "1"},
    {"BiegeListeStabBS/BendingListBarBS", "1", "1", "0"},   {"BiegeListeMattBS/BendingListMeshBS", "1", "1", "0"},
};

// Multiplies the table out into plain rows: six keys for each of six sections and one for the
// variable table, 37 in all. The rows only hold pointers to string literals, so they stay valid
// after the loop.
std::vector<KeyDefault> bendingSettingKeys() {
    std::vector<KeyDefault> keys;
    for (const BendingSection& bending : bendingSections) {
        const char* section = bending.section;
        // The six rows of a section are appended together, which keeps the result grouped by
        // section.
        keys.insert(keys.end(), {{section, "Millimeter", bending.millimetre},
                                 {section, "Bendingshape_mm", "-1"},
                                 {section, "BLZusatz/BLAdition", bending.addition},
                                 {section, "FormX1dxdy", "1"},
                                 {section, "FormX1Angle", "1"},
                                 {section, "Bendingshape", bending.shape}});
    }
    // The variable table has this single setting and no variant for each norm, so it is added
    // once, after the loop.
    keys.push_back({"VariabelTabelle/VariableTable", "VariableAnzahlSpalten/VaribleNumberColumn", "-1"});
    return keys;
}

// The pair divides a bending-list layout: layoutPart looks for the first plainValue entry and
// counts exactly two from there. They must stay adjacent, between the list columns and the
// dimension columns. The letter member carries the default value here. ReadTableLayout names the
// same defaults, 0.3 and 1.0, itself, so a new default has to be entered in both places; it keeps
// them in hundredths, as 30 and 100.
constexpr LayoutDefault factorKeys[] = {{"Faktor", 0, 0, plainValue, "0.3"}, {"PosFakt", 0, 0, plainValue, "1.0"}};

// A row gives key, number, width in tenths of a millimetre, caption entry and letter. Its place
// decides which record it fills, and number and width become the default definition: {"Position",
// 1, 90} gives " 1   90", read back as number 1, width 90. The factors stand at index 9, so the
// bar list gets the first 11 rows and the dimension table the 6 after them.
constexpr LayoutDefault dinBar[] = {
    {"Position", 1, 90, 0, nullptr},
    {"Stueck", 2, 90, 1, nullptr},
    {"Durchm", 3, 80, 2, nullptr},
    {"Laenge", 4, 130, 3, nullptr},
    {"Rollen_dm", 5, 70, 4, nullptr},
    {"Form_typ", 6, 50, 5, nullptr},
    {"Biegeform", 7, 900, 6, nullptr},
    {"Gesamtlg", 8, 150, 7, nullptr},
    {"Gewicht", 9, 150, 8, nullptr},
    factorKeys[0],
    factorKeys[1],
    {"Dim_a", 1, 100, letterCaption, "A"},
    {"Dim_b", 2, 100, letterCaption, "B"},
    {"Dim_c", 3, 100, letterCaption, "C"},
    {"Dim_d", 4, 100, letterCaption, "D"},
    {"Dim_e", 5, 100, letterCaption, "E"},
    {"Dim_h", 6, 100, letterCaption, "H"},
};
// "Rollen_dm" has number 0, which hides the column by default. It still occupies the sixth record,
// and the numbers after it go on with 7, so a user can show it by entering 6 without renumbering
// the others.
constexpr LayoutDefault dinMesh[] = {
    {"Position", 1, 90, 9, nullptr},
    {"Stueck", 2, 90, 10, nullptr},
    {"Mattentyp", 3, 120, 11, nullptr},
    {"Laenge", 4, 100, 12, nullptr},
    {"Breite", 5, 100, 13, nullptr},
    {"Rollen_dm", 0, 70, 14, nullptr},
    {"Form_typ", 7, 50, 15, nullptr},
    {"Biegeform", 8, 780, 16, nullptr},
    {"Gesamtfl", 9, 150, 17, nullptr},
    {"Gewicht", 10, 150, 18, nullptr},
    factorKeys[0],
    factorKeys[1],
    {"Dim_a", 1, 100, letterCaption, "A"},
    {"Dim_b", 2, 100, letterCaption, "B"},
    {"Dim_c", 3, 100, letterCaption, "C"},
    {"Dim_d", 4, 100, letterCaption, "D"},
    {"Dim_e", 5, 100, letterCaption, "E"},
    {"Dim_h", 6, 100, letterCaption, "H"},
};
// Hidden columns keep their rows and the visible ones their own position as number, so 2 is
// followed by 4 and 5 by 8. The dimensions take captions 15 to 21 from the group, where the DIN
// tables print a bare letter.
constexpr LayoutDefault isoBar[] = {
    {"Member", 0, 150, 0, nullptr},
    {"Barmark", 2, 150, 1, nullptr},
    {"TypeSteel", 0, 150, 2, nullptr},
    {"Diameter", 4, 100, 3, nullptr},
    {"Length", 5, 150, 4, nullptr},
    {"NumMemb", 0, 100, 5, nullptr},
    {"NumBar", 0, 100, 6, nullptr},
    {"TotNum", 8, 80, 7, nullptr},
    {"TotLength", 9, 150, 8, nullptr},
    {"Dbr", 10, 80, 9, nullptr},
    {"ShapeCode", 11, 80, 10, nullptr},
    {"EndHook", 12, 100, 11, nullptr},
    {"BendDim", 13, 700, 12, nullptr},
    {"Weight", 0, 120, 13, nullptr},
    {"Index", 0, 80, 14, nullptr},
    factorKeys[0],
    factorKeys[1],
    {"Dim_a", 1, 90, 15, nullptr},
    {"Dim_b", 2, 90, 16, nullptr},
    {"Dim_c", 3, 90, 17, nullptr},
    {"Dim_d", 4, 90, 18, nullptr},
    {"Dim_e", 5, 90, 19, nullptr},
    {"Dim_R", 6, 90, 20, nullptr},
    {"Dim_h", 7, 160, 21, nullptr},
};
// The caption entries jump because the columns shared with the bars reuse the bar captions, while
// type, length, width, count and area of the meshes take 24 and 26 to 29.
constexpr LayoutDefault isoMesh[] = {
    {"Member", 0, 150, 0, nullptr},
    {"MeshPos", 2, 150, 1, nullptr},
    {"TypeSteel", 0, 150, 2, nullptr},
    {"MeshType", 4, 100, 26, nullptr},
    {"Length", 5, 150, 27, nullptr},
    {"Width", 6, 150, 28, nullptr},
    {"NumMemb", 0, 100, 5, nullptr},
    {"NumMesh", 0, 100, 24, nullptr},
    {"TotNum", 9, 150, 7, nullptr},
    {"TotArea", 10, 200, 29, nullptr},
    {"Dbr", 11, 80, 9, nullptr},
    {"ShapeCode", 12, 80, 10, nullptr},
    {"BendDim", 13, 700, 12, nullptr},
    {"Index", 0, 80, 14, nullptr},
    factorKeys[0],
    factorKeys[1],
    {"Dim_a", 1, 100, 15, nullptr},
    {"Dim_b", 2, 100, 16, nullptr},
    {"Dim_c", 3, 100, 17, nullptr},
    {"Dim_d", 4, 100, 18, nullptr},
    {"Dim_e", 5, 100, 19, nullptr},
    {"DIM_R", 6, 100, 20, nullptr},
    {"Dim_h", 7, 100, 21, nullptr},
};
// Indexes the BS caption group, which is built from isoCaptions, so the numbers mean the same
// strings as in isoBar. "Dim_e/R" is one column with its own caption, 23, and the dimension part
// has five columns.
constexpr LayoutDefault bsBar[] = {
    {"Member", 0, 250, 0, nullptr},
    {"Barmark", 2, 150, 1, nullptr},
    {"TypeSize", 3, 120, 2, nullptr},
    {"NumMemb", 0, 100, 5, nullptr},
    {"NumBar", 0, 120, 6, nullptr},
    {"TotNum", 6, 120, 7, nullptr},
    {"Length", 7, 150, 4, nullptr},
    {"ShapeCode", 8, 100, 10, nullptr},
    {"BendDim", 9, 500, 12, nullptr},
    {"RevLetter", 10, 90, 14, nullptr},
    factorKeys[0],
    factorKeys[1],
    {"Dim_a", 1, 100, 15, nullptr},
    {"Dim_b", 2, 100, 16, nullptr},
    {"Dim_c", 3, 100, 17, nullptr},
    {"Dim_d", 4, 100, 18, nullptr},
    {"Dim_e/R", 5, 100, 23, nullptr},
};
// The mesh captions are those of the keys' own columns in the BS caption group.
constexpr LayoutDefault bsMesh[] = {
    {"Member", 0, 100, 0, nullptr},
    {"MeshPos", 2, 100, 25, nullptr},
    {"MeshTyp", 3, 120, 26, nullptr},
    {"NumMemb", 0, 100, 5, nullptr},
    {"NumMesh", 0, 110, 24, nullptr},
    {"TotNum", 6, 120, 7, nullptr},
    {"Length", 7, 150, 27, nullptr},
    {"Width", 8, 150, 28, nullptr},
    {"ShapeCode", 9, 100, 10, nullptr},
    {"BendDim", 10, 500, 12, nullptr},
    {"RevLetter", 11, 90, 14, nullptr},
    factorKeys[0],
    factorKeys[1],
    {"Dim_a", 1, 100, 15, nullptr},
    {"Dim_b", 2, 100, 16, nullptr},
    {"Dim_c", 3, 100, 17, nullptr},
    {"Dim_d", 4, 100, 18, nullptr},
    {"Dim_e/R", 5, 100, 23, nullptr},
};
// Without factor rows the whole array is one table. It is read with the text size factor, and the
// scaled width is cut to a whole number: at a factor of 1.5 a width of 90 becomes 135.
constexpr LayoutDefault sectionTable[] = {
    {"Number", 1, 20, 0, nullptr},   {"Dim_dx", 2, 90, 1, nullptr}, {"Dim_dy", 3, 90, 2, nullptr},
    {"Dim_dz", 4, 90, 3, nullptr},   {"Length", 5, 90, 4, nullptr}, {"Angle", 6, 70, 5, nullptr},
    {"Radius", 7, 90, 6, nullptr},   {"Chord", 8, 90, 7, nullptr},  {"Ausb", 9, 90, 8, nullptr},
    {"AngSect", 10, 90, 9, nullptr},
};
// Rows and variableCaptions run in parallel, four of each.
constexpr LayoutDefault variableTable[] = {{"Pos", 1, 40, 0, nullptr},
                                           {"NumPos", 2, 70, 1, nullptr},
                                           {"Length", 3, 90, 2, nullptr},
                                           {"Section", 4, 90, 3, nullptr}};
// Belongs to a section that also has a text group, SummeBiegeListe2Texts; the column captions come
// from summaryCaptions and not from those texts.
constexpr LayoutDefault summaryTable[] = {{"Diameter", 1, 200, 0, nullptr},
                                          {"DiaWeight", 2, 200, 1, nullptr},
                                          {"Length", 3, 200, 2, nullptr},
                                          {"Weight", 4, 300, 3, nullptr}};

// layoutSection searches this by section name, ignoring case, and returns the first row if nothing
// matches, so the DIN bars must stay in front. Renaming a fixed table's section here needs the
// same change in layoutSection, or that table would silently get the bar columns.
const LayoutSection layouts[] = {
    {"BiegeListeStabDIN/BendingListBarDIN", &CKoltDoc::m_aBendCaptionsDin, dinBar},
    {"BiegeListeMattDIN/BendingListMeshDIN", &CKoltDoc::m_aBendCaptionsDin, dinMesh},
    {"BiegeListeStabISO/BendingListBarISO", &CKoltDoc::m_aBendCaptionsIso, isoBar},
    {"BiegeListeMattISO/BendingListMeshISO", &CKoltDoc::m_aBendCaptionsIso, isoMesh},
    {"BiegeListeStabBS/BendingListBarBS", &CKoltDoc::m_aBendCaptionsBs, bsBar},
    {"BiegeListeMattBS/BendingListMeshBS", &CKoltDoc::m_aBendCaptionsBs, bsMesh},
    {"AbschnittsTabelle/SectionTable", &CKoltDoc::m_aSectionCaptions, sectionTable},
    {"VariabelTabelle/VariableTable", &CKoltDoc::m_aVariableCaptions, variableTable},
    {"SummeBiegeListe2/SummaryBendingList2", &CKoltDoc::m_aSumBend2Captions, summaryTable},
};

// Only ever adds blanks: a text longer than the width comes back whole. padded("Pos", 6) is "Pos
// " and padded("Pos", -6) is "   Pos". Width 0 takes the second branch and leaves the text as it
// is.
QString padded(const QString& text, int width) {
    return width > 0 ? text.leftJustified(width) : text.rightJustified(-width);
}

}  // namespace

std::span<const TextGroup> textGroups() {
    return groups;
}

std::span<const TextGroup> captionGroups() {
    return captionGroupList;
}

std::span<const KeyDefault> languageOptionDefaults() {
    return optionDefaults;
}

// Compares the full section name, including case. A group without further keys, among them the
// caption groups with "-", gets an empty span, which a caller can loop over without a test.
std::span<const KeyDefault> keysAfterGroup(const char* section) {
    const QString name = QString::fromLatin1(section);
    if (name == QLatin1String("Language"))
        return languageKeys;
    if (name == QLatin1String("Listenmatte/ListMeshes"))
        return listMeshKeys;
    if (name == QLatin1String("SumProjListe"))
        return sumProjKeys;
    return {};
}

// The rows are computed, not constant, so they are built at the first call and kept in a static
// vector. A local vector would leave the returned span pointing at freed memory.
std::span<const KeyDefault> bendingListSettings() {
    static const std::vector<KeyDefault> keys = bendingSettingKeys();
    return keys;
}

std::span<const LayoutSection> defaultLayouts() {
    return layouts;
}

// The sign of the number only selects the splitting, hence the absolute value for the lookup. A
// result for a negative number contains at least one "|", whatever the string holds.
QString builtText(const TextEntry& entry) {
    const QString text = koltString(std::abs(entry.number));
    const int bar = text.indexOf(QLatin1Char('|'));
    // Tested before the bar's position, so a string with a bar stays in one piece when its entry
    // does not ask for two lines.
    if (entry.number >= 0)
        return padded(text, entry.width);
    // Covers a string without a bar and one that begins with it. "kg" becomes "kg|", a first line
    // with an empty second one; "|kg" has no first half to split off and is kept whole as "|kg|".
    if (bar <= 0)
        return padded(text, entry.width) + QLatin1Char('|');
    // Only the first bar splits: "a|b|c" leaves "b|c" as the second half, padded as one text.
    // Trimming comes before padding, so blanks in the string do not count towards the width. An
    // empty second half stays empty instead of becoming a line of blanks.
    const QString second = text.mid(bar + 1).trimmed();
    return padded(text.left(bar).trimmed(), entry.width) + QLatin1Char('|') +
           (second.isEmpty() ? second : padded(second, entry.width));
}
