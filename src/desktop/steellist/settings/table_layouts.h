#pragma once
// The column layout records of the tabular lists, configurable per column in the language file.

#include <QString>
#include <array>
#include <vector>

/// One column of a layout table; record 0 of a table is a blank head record.
struct SPALTE {
    int m_Id = 0;         ///< what the column shows
    int m_Sichtbar = 0;   ///< 1 printed, 0 hidden
    int m_Nummer = 0;     ///< the first number of the definition
    int m_Breite = 0;     ///< width in the list printers' units; for the two factor records the factor in hundredths
    int m_Zeilen = 0;     ///< caption lines
    int m_MaxLaenge = 0;  ///< characters of the longest caption line
    std::array<QString, 6> m_Titel;
};

/// The keys of the two factor records that follow the columns of the bending-list tables, blanks included.
inline constexpr char factorKey[] = "Faktor    ";
inline constexpr char positionFactorKey[] = "PosFakt   ";

/// The layout tables of a document: the four bending-list tables, in the sections of the list's norm, and three
/// fixed ones.
enum class LayoutTable { barList, barDimensions, meshList, meshDimensions, section, variable, summary2 };
inline constexpr int layoutTableCount = 7;

/// A layout table with its column identifiers and the number of caption lines of its head.
struct TableLayout {
    std::vector<SPALTE> columns;   ///< record 0 the blank head record, then the columns (and the two factors)
    std::vector<int> identifiers;  ///< what each column shows, set with the norm; empty gives 1, 2, ...
    int headerLines = 1;
};
