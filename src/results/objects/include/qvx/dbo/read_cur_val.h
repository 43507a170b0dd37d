#pragma once

// The current-values record of element reading: what an item list hands an element reader (`setCurValues`)
// while it reads the values of element rows into a result view.

#include <cstdint>
#include <list>

class QVX_DBO_ItemBasic;
class QVX_DBO_ResultRead;

struct strcReadCurVal {
    int kind = 3;
    int elementIndex = 0;
    int itemsWithoutPosition = 0;
    int itemsWithPosition = 0;
    QVX_DBO_ResultRead* view = nullptr;
    std::list<QVX_DBO_ItemBasic*>* items = nullptr;
    int elementNumber = 0;
    int filterNumber = 0;
    int kwh = 0;
    int kwl = 0;
    int group = 0;
    int loopKwl = 0;
    std::int64_t wide = 0;
    float undefined = -99999.0F;
    int extra = 0;
    // What the cross-section scan reads.
    int sectionNumber = 0;
    int beginArgument = 0;  ///< a section number, or a negated row
    int stageSelector = 0;
    int sectionMode = 0;    ///< the two low bits: 2 or 3 keep negative polygons and polygon points
};
