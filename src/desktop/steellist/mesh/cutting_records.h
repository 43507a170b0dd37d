#pragma once
// The records of the mesh cutting: the pieces to cut, where they are placed in the standard meshes, the free
// lengths left over and the cutting list that the sketch draws. Lengths are whole millimetres unless a field
// says otherwise; every record copies by value.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

/// The key by which fields and strips are cut, the greatest first: four whole numbers and, for a strip, a fifth,
/// compared as numbers. A field's key sorts below a strip's that is equal in the first four.
struct MeshSortKey {
    std::array<int, 4> numbers{};
    std::optional<int> fifth;

    /// The key as the traces show it: each number in five places, a field's key ending in four blanks. Compared
    /// as text, it would put a number of six places (an area of 1000 m² or more) behind smaller ones.
    QString text() const {
        const QString first = QString::asprintf("%5i%5i%5i%5i", numbers[0], numbers[1], numbers[2], numbers[3]);
        return first + (fifth ? QString::asprintf("%5i", *fifth) : QStringLiteral("    "));
    }
    bool operator<(const MeshSortKey& other) const {
        return std::tie(numbers, fifth) < std::tie(other.numbers, other.fifth);
    }
};

/// One mesh field: a piece of one position that must be cut from a standard mesh, or a strip made of such
/// pieces.
struct E_MAT {
    int laenge = 0;     ///< along the standard mesh's length
    int breite = 0;     ///< across it
    int x = 0;          ///< offset across the width inside its standard mesh or strip
    int y = 0;          ///< offset along the length inside its standard mesh or strip
    float flaeche = 0;  ///< m²; a piece's comes from the position's metres, not from the rounded millimetres
    /// A piece's length and width as its position gives them, in metres.
    float writtenLaenge = 0, writtenBreite = 0;
    int index = 0;        ///< place in the list being worked on
    int position = 0;     ///< the position the piece belongs to; in the fields of narrow pieces the field's index
    int erstesTeil = -1;  ///< a strip's first member in the member list, a member's next one; -1 none
    int naechstes = -1;   ///< next field of the same standard mesh; -1 ends the chain
    int status = 0;       ///< one of `MeshFieldStatus`
    int herkunft = 0;     ///< place in the complete field list, kept through sorting and copying
    int belegt = -1;      ///< 1 while the free lengths are refilled, else -1
    MeshSortKey schluessel;  ///< the greater key is cut first
};

/// The states of a mesh field.
namespace MeshFieldStatus {
constexpr int free = 0;
constexpr int taken = 1;    ///< taken into a strip, or placed in the current run
constexpr int inStrip = 2;  ///< placed as a strip's member
constexpr int member = 9;   ///< in a standard mesh behind its head
constexpr int head = 10;    ///< the first field of a standard mesh
}  // namespace MeshFieldStatus

/// One placement of a field in a standard mesh.
struct VER_MAT {
    int streifen = 0;  ///< the strip or field that was placed
    int position = 0;  ///< the placed field's position
    int x = 0;
    int y = 0;
    int feld = 0;        ///< the placed field's index
    int anzahl = 0;      ///< first placement of a standard mesh: the placements in it
    /// First placement of a standard mesh: its area less the covered area, mm², which passes the range of an int
    /// from a standard mesh of 2148 m² on.
    std::int64_t verschnitt = 0;
};

/// The free length left in one standard mesh, 20 mm or more.
struct REST {
    int kopf = 0;    ///< the mesh's head field
    int laenge = 0;  ///< free length along the standard mesh
};

/// The kinds of cutting-list entries.
namespace CutEntry {
constexpr int gradeStart = 0;
constexpr int standardMesh = 1;
constexpr int piece = 2;  ///< cut from the standard mesh before it
constexpr int gradeEnd = 9;
}  // namespace CutEntry

/// One entry of the mesh cutting list. A standard mesh is its entry followed by one entry per piece.
struct B_MAT {
    int art = 0;     ///< one of `CutEntry`
    int index = 0;   ///< grade entries: the steel grade; meshes and pieces: the mesh type
    QString text;    ///< a mesh's type name, a piece's position mark
    int x = 0;       ///< a piece's offset across the width, mm
    int y = 0;       ///< a piece's offset along the length, mm
    int breite = 0;  ///< a mesh's width in cm, a piece's in mm
    int laenge = 0;  ///< a mesh's length in cm, a piece's in mm
    int anzahl = 0;  ///< a mesh: the identical standard meshes it stands for
    /// A piece's width and length as its position gives them, in metres.
    float writtenBreite = 0, writtenLaenge = 0;
};

/// The smallest free length that the cutting keeps as a remainder.
inline constexpr int smallestRemainder = 20;
