#pragma once
// The mesh cutting: the mesh positions of each steel grade and mesh type divided into as few standard meshes
// as a greedy search finds. Pure functions over the document's records; nothing is printed or shown.

#include <QStringList>
#include <span>
#include <vector>

#include "catalogue/types.h"
#include "mesh/cutting_records.h"
#include "reader/records.h"

namespace kolt {

/// `metres` in whole millimetres, as the cutting works with them; halves round up as the decimal was written.
int millimetres(float metres);

/// What the cutting shows of its work at the module's test levels: its field lists, head lists and cutting
/// lists at the steps each title names. Level 2 shows the steps of the divisions and rounds, level 4 the
/// lists around each sort and each mesh as it is stored.
class MeshCutTrace {
  public:
    virtual ~MeshCutTrace() = default;
    /// Whether the tables of `level` (2 or 4) are shown.
    virtual bool shows(int level) const = 0;
    /// The cutting of steel grade `gradeIndex` begins.
    virtual void grade(int gradeIndex) = 0;
    virtual void fields(const QString& title, const std::vector<E_MAT>& fields) = 0;
    virtual void heads(const std::vector<int>& heads) = 0;
    virtual void cutList(const QString& title, const std::vector<B_MAT>& entries) = 0;
};

/// The pieces of one mesh type and steel grade, and its standard mesh.
struct MeshCutJob {
    int typeIndex = 0;
    QString typeName;
    float standardLength = 0;       ///< m
    float standardWidth = 0;        ///< m
    std::vector<SM_POS> positions;  ///< mark, count, length and width in metres; no piece larger than the mesh
    MeshCutTrace* trace = nullptr;  ///< shown the steps when set
};

/// The standard meshes of one job.
struct MeshTypeCut {
    std::vector<B_MAT> entries;  ///< each standard mesh and its pieces, equal neighbours merged
    int patterns = 0;            ///< distinct meshes in `entries`
    int standardMeshes = 0;      ///< the sum of their `anzahl`
    QStringList tooSmall;        ///< marks of positions whose pieces round to 0 mm and are not cut
    QStringList tooMany;         ///< the type, when it has more pieces than `mostPiecesToCut` and is not cut
};

/// The most pieces of one mesh type that are cut: the cutting takes time that grows with about the cube of
/// the pieces, a second or two for a thousand and up to ten for two thousand.
inline constexpr int mostPiecesToCut = 2000;

/// Cuts the pieces of `job`: equal positions merged (their marks joined by "/"), every piece placed once in
/// one standard mesh. A position whose length or width rounds to 0 mm is left out and named in `tooSmall`;
/// a job of more than `mostPiecesToCut` pieces is not cut and its type is named in `tooMany`.
MeshTypeCut cutMeshType(const MeshCutJob& job);

/// The cutting of a whole list.
struct MeshCutting {
    std::vector<B_MAT> list;          ///< per mesh-steel grade: its start, the meshes of each type, its end
    std::vector<int> standardMeshes;  ///< per mesh type: the sum of `anzahl` of its meshes
    QStringList tooSmall;
    QStringList tooMany;
};

/// Cuts every mesh-steel grade (`MATERIAL_TYP::kind` 2, in table order), and in it each mesh type that its
/// positions use, in `typeOrder` (type indexes by name). Positions belong to a grade by `gradeText` and to a
/// type by `typeText`.
MeshCutting cutMeshes(std::span<const MATERIAL_TYP> grades, std::span<const MATTEN_TYP> types,
                      std::span<const int> typeOrder, std::span<const SM_POS> positions, MeshCutTrace* trace = nullptr);

}  // namespace kolt
