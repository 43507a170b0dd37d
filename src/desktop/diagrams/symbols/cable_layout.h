#pragma once
// The cable types and the packing of round elements of one size in concentric layers inside a circle.

#include <array>

namespace qvx::g::symbols {

/// One layer of a packing, index 0 at the centre. `count` 0 is an empty layer; −1 a sheath, one circle of
/// radius wireRadius / 2 + pitchRadius around the axis.
struct CableLayer {
    int count = 0;
    float wireRadius = 0;   ///< of each element of the layer
    float pitchRadius = 0;  ///< distance of the element centres from the axis
    float phase = 0;        ///< angle of the first element, radians
};
using CableLayout = std::array<CableLayer, 16>;

/// Resolves a cable type: a standard number 3052 to 3071 becomes its row 14 to 33, a packed designation
/// above 126 the row of that designation; a kind given as a packed kind name becomes its number, and the
/// rows "VVS-…" and "PV-…" make it 6. For a row 1 to 126 `code` becomes 1024 × the row's flag + its strand
/// layout code; otherwise it is left as it was.
void ONDTYP_QKSC(int& type, int& kind, int& code);

/// The packing of the layout `code` inside a circle of `diameter`: 1 to 16 the fixed strand tables, 17 to
/// 999 code / 10 layers (at most 14) of 1, 6, 12, … elements, 1001 one element, 1100 to 1105 a core in
/// rings, other codes from 1000 a centre and code − 1000 elements around it. A code below 1 gives no layers.
CableLayout ONDTYP_QKSD(int code, float diameter);

}  // namespace qvx::g::symbols
