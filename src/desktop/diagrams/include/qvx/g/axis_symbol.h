#pragma once
// The drawing of a structural axis: the polygon through its element points and the curved pieces between
// them, from the axis element records of a QDB or from the caller.

#include <vector>

class CQvxBaseDraw;
namespace qvx::geo {
struct tagQDB_AXIS_ATB;
}
using qvx::geo::tagQDB_AXIS_ATB;

/// How the axis polygon is drawn; the curve is always drawn 3.0 wide in colour 4.
struct DrawAxisControl {
    int lineWidth = 4;
    int lineColor = 4;
};

/// Reads the element records (kind 101) of axis `axisKey` from the database `database` and draws them; with
/// `skip` not 0 no record is kept. 0 when drawn, −5 when fewer than two element records were found, the
/// status of the read (4 or above) when one failed; nothing is drawn but for 0.
int qvx_DrawAxis(int database, CQvxBaseDraw* drawer, int axisKey, int skip);
int qvx_DrawAxis(int database, CQvxBaseDraw* drawer, int axisKey, int skip, DrawAxisControl control);
/// Draws the given element records: 0, or −5 for fewer than two.
int qvx_DrawAxis(std::vector<tagQDB_AXIS_ATB> records, CQvxBaseDraw* drawer);
int qvx_DrawAxis(std::vector<tagQDB_AXIS_ATB> records, CQvxBaseDraw* drawer, DrawAxisControl control);
