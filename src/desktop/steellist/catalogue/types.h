#pragma once
// The bar, mesh and spacer types of a steel-list document: copies of the catalogue's entries, and the types
// that the reader adds for what the catalogue lacks. The printed lists keep their per-table sums in them.

#include <QString>

/// One bar type.
struct STAB_TYP {
    float m_Durchmesser = 0;  ///< mm
    float m_Gewicht = 0;      ///< kg/m
    int m_Benutzt = 0;        ///< 1 when a position of the list uses the type
    int m_Spalte = 0;         ///< column in the bar table being printed, -1 none
    QString m_Sorte;          ///< steel grade; "-" while not tied to one
    double m_SummeLaenge = 0;
    double m_LaengeGerade = 0;   ///< total length of straight bars, m
    double m_LaengeGebogen = 0;  ///< total length of machined bars, m
    /// Pieces of straight and of machined bars: lines of a list add up to more than an int holds.
    long long m_AnzahlGerade = 0;
    long long m_AnzahlGebogen = 0;
    int m_PositionenGerade = 0;
    int m_PositionenGebogen = 0;
    int m_Aktiv = 1;  ///< bit 0: the type may be listed
    QString m_Text;   ///< display text: the catalogue name, or the diameter as the reader formats it
    /// False for a type the reader made for a diameter that the catalogue lacks, whose bending data are unknown.
    bool inCatalogue = true;
};

/// Which kind of mesh a mesh type is (`MATTEN_TYP::m_ListenMatte`), unless it is a list mesh's index.
namespace kolt {
constexpr int standardMesh = -9;  ///< a stock mesh of the catalogue
constexpr int meshFromLine = -1;  ///< made from a mesh line that gave its weight
}  // namespace kolt

/// One mesh type.
struct MATTEN_TYP {
    QString m_Name;
    float m_Gewicht = 0;  ///< kg/m²
    float m_Laenge = 0;   ///< standard length, m
    float m_Breite = 0;   ///< standard width, m
    int m_Benutzt = 0;
    int m_AnzahlMatten = 0;    ///< standard meshes of the cutting
    float m_Durchmesser = 0;   ///< bar diameter field, copied to the positions
    float m_Durchmesser2 = 0;  ///< cross-bar diameter field
    int m_Spalte = 0;          ///< column in the mesh table being printed; in the cutting 1 = used by the grade
    QString m_Sorte;
    int m_NamenLaenge = 0;                   ///< length of the name in characters
    double m_Flaeche = 0;                    ///< area sum of the mesh table being printed
    int m_SortenIndex = 0;                   ///< index of the type's steel-grade sum
    int m_ListenMatte = kolt::standardMesh;  ///< standardMesh, meshFromLine, or the index of its list mesh
};

/// A mesh type in the name order of the printed lists.
struct MATTEN_TYP_SORT {
    QString m_Name;
    int m_Index = 0;  ///< of the mesh type
};

/// One spacer type.
struct ABST_TYP {
    QString m_Name;
    float m_Wert = 0;
    long long m_Anzahl = 0;  ///< spacers of the type, counted by the printed list
};
