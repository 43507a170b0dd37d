#pragma once
// The presentation options of a steel list, read from its language file.

#include <QString>
#include <array>

/// The option block of a steel-list document, with the values it starts with.
struct KoltOptionBlock {
    int m_DruckformStab = 2;   ///< bar schedule: 1 a table a diameter, 2 a column a diameter, 3 one table; 0 all
    int m_DruckformMatte = 2;  ///< mesh list: 1 a table a mesh, 2 a column a mesh, 3 one table
    int m_Stahlliste = 1;
    int m_Mattenliste = 1;
    int m_Schneideskizze = 0;
    int m_NeueSeiteML = 1;
    int m_NeueSeiteGrafik = 1;
    int m_ListMeshState = 0;
    int m_Biegeliste = 0;  ///< bits of the bending lists; negative while switched off, keeping the bits
    int m_RebuildReport = 0;
    int m_RecomputeSketch = 0;
    int m_ReaderState = 0;
    int m_BLZusatz = 0;
    int m_FormX1dxdy = 0;
    int m_FormX1Angle = 0;
    int m_Bendingshape = 0;
    int m_Millimeter = 0;
    int m_BendingshapeMm = 0;
    int m_BLZusatzStab = 0, m_FormX1dxdyStab = 0, m_FormX1AngleStab = 0, m_BendingshapeStab = 0, m_MillimeterStab = 0,
        m_BendingshapeMmStab = 0;
    int m_BendingshapeMmMatte = 0, m_BLZusatzMatte = 0, m_FormX1dxdyMatte = 0, m_FormX1AngleMatte = 0,
        m_BendingshapeMatte = 0, m_MillimeterMatte = 0;
    int m_NachkommaStelle = 2;
    int m_XEisenLaengeWinkel = 0;
    int m_ListColumnCount = 0;
    int m_ListLineState = 0;
    int m_BewehrungsdatenBVBS = 0;
    int m_KopfZeile = 0;
    int m_ListCounter = 0;
    int m_Ueberlaenge = 0;
    int m_CatalogueState = 0;
    int m_StabnummerAlsDurchmesser = 0;
    int m_BemerkungInStahlliste = 1;
    int m_MattenBruttoGewicht = 0;
    QString m_UeberlaengeText;
    int m_TabBearbeiteteEisen = 0;
    QString m_TextBearbeiteteEisen;
    int m_bTextNichtBearbeiteteEisen = 0;
    QString m_TextNichtBearbeiteteEisen;
    int m_bTextBearbeiteteEisen = 0;
    int m_SchneideskizzeBearbeiteteMatten = 0;
    QString m_TextBearbeiteteMatten;
    int m_BiegeRollenDurchmesserSymbol = 0;
    int m_BiegeRollenDurchmesser = 0;
    int m_Inch = 0;
    double m_Einheitenfaktor = 1.0;
    float m_BendingState1 = 0, m_BendingState2 = 0;
    QString m_SektionStab = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
    QString m_SektionMatte = QStringLiteral("BiegeListeMattDIN/BendingListMeshDIN");
    int m_MattenmaszeInM = 0;
    float m_Mattenmasstab = 0;
    float m_LargestMeshDimension = 0, m_SketchScale = 1.0f;
    int m_DxfErzeugen = 0;
    int m_VariableAnzahlSpalten = 0;

    /// The millimetre switch a list prints with, given its own: inch mode prints inches throughout.
    int listMillimetres(int listSwitch) const { return m_Inch != 0 ? 0 : listSwitch; }
    /// The switch of the bar lists and of the mesh lists, as `listMillimetres` gives them.
    int barMillimetres() const { return listMillimetres(m_MillimeterStab); }
    int meshMillimetres() const { return listMillimetres(m_MillimeterMatte); }
};

/// Prints with the millimetre switch `millimetres` while it lives and gives the switch before it back at its end,
/// so that a list prints in its own unit whatever list printed before it.
class MillimetreScope {
  public:
    MillimetreScope(KoltOptionBlock& options, int millimetres) : options_(options), kept_(options.m_Millimeter) {
        options.m_Millimeter = millimetres;
    }
    ~MillimetreScope() { options_.m_Millimeter = kept_; }
    MillimetreScope(const MillimetreScope&) = delete;
    MillimetreScope& operator=(const MillimetreScope&) = delete;

  private:
    KoltOptionBlock& options_;
    int kept_;
};

/// Inches in a metre: the unit factor of inch mode.
inline constexpr double inchesPerMetre = 39.37007874015748;

/// The option values that all documents of the module share.
struct KoltModuleOptions {
    int g_StahllisteSpeichern = 0;
    int g_MattenlisteSpeichern = 0;
    int g_SummeBiegeListe = 0;
    int g_SummeBiegeListe2 = 0;
    int g_alleDurchmesser = 0;
    int g_alleDurchmesser2 = 0;
    /// Column widths of the summary bending list: number, length, weight, weight per metre, diameter,
    /// spacer pieces, spacer type, spacer length, spacer height, spacer remark (in reading order).
    std::array<int, 10> summaryWidths{};
    std::array<QString, 3> summary2Titles;  ///< title, total length and total weight headings
};
KoltModuleOptions& koltModuleOptions();

/// The head items of a page head: "PROJ" 0, "BAUT" 1, "BAUH" 2, "PLNR" 3, "DAT" 4, "SEG" 5, another piece 7;
/// the text is cut at ",", and a last empty piece after a closing "," does not count.
std::vector<int> posPlanItems(const QString& text);
