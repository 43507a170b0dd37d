#pragma once
// One division of a field list into standard meshes, the step that the cutting repeats with other pairings
// and refilled meshes. Used only by the cutting.

#include <QStringList>
#include <vector>

#include "mesh/cutting_records.h"

namespace kolt {
class MeshCutTrace;
}

namespace kolt::mesh {

/// What every division of one mesh type works with.
struct MeshSheet {
    int typeIndex = 0;
    QString typeName;
    int length = 0;    ///< standard length, mm
    int width = 0;     ///< standard width, mm
    int lengthCm = 0;  ///< as the cutting list shows the standard mesh
    int widthCm = 0;
    int minLength = 0;  ///< the smaller of the standard and the shortest piece, less 5 mm
    int minWidth = 0;   ///< the smaller of the standard and the narrowest piece, less 2 mm
    QStringList marks;  ///< per position
    MeshCutTrace* trace = nullptr;
};

/// Shows `fields` under `title` when the trace shows `level`.
void traceFields(const MeshSheet& sheet, int level, const char* title, const std::vector<E_MAT>& fields);

/// A division's standard meshes.
struct Division {
    std::vector<B_MAT> entries;
    int patterns = 0;
    std::vector<REST> remainders;  ///< free length ascending
};

/// Places every free field of `fields` (status 0) into standard meshes and appends their heads to `heads`;
/// fields that already are heads or members keep their meshes. The entries hold every head's mesh, in the
/// order of `heads`.
Division divideIntoMeshes(const MeshSheet& sheet, std::vector<E_MAT>& fields, std::vector<int>& heads);

/// The cutting-list entries of the meshes of `heads`, consecutive equal meshes merged; the pattern count.
int storeMeshes(const MeshSheet& sheet, const std::vector<E_MAT>& fields, const std::vector<int>& heads,
                std::vector<B_MAT>& entries);

/// The fields of the mesh that starts at `head`, in chain order.
std::vector<int> meshChain(const std::vector<E_MAT>& fields, int head);

/// Sorts fields or strips by their keys, the greatest first, with the module's Shell sort; the trace shows
/// them before and after under `what` and " vor MattenSort", " nach MattenSort".
void sortByKey(std::vector<E_MAT>& fields, const MeshSheet* sheet = nullptr, const char* what = nullptr);

/// The key of a field, or with `fifth` that of a strip.
MeshSortKey sortKey(int a, int b, int c, int d);
MeshSortKey sortKey(int a, int b, int c, int d, int fifth);

/// The area in a key: hundredths of a square metre, truncated.
int keyArea(float squareMetres);

}  // namespace kolt::mesh
