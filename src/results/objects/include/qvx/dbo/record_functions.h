#pragma once

// Flat functions on single record kinds of a QDB result database: copying and deleting the records of keys,
// the placement records of an axis, axis names, groups and key lows, node masses, the stored 3D view of the
// animation viewer and the kind of the structural system.

#include <qvx/geo/storage/record_layouts.h>

#include <QString>
#include <list>
#include <set>
#include <utility>
#include <vector>

/// An axis placement record: a record of kind 107 under (3, axis), its first 188 bytes.
using tagQDB_AXIS_PLC = qvx::geo::records::AxisPlacement;

// Copying and deleting. A filter (may be null: every record) names the record kinds (word 0) to copy; an
// empty filter copies none, but the destination keys are emptied still. Every source key is read before
// anything is written, so a copy within one database onto an overlapping range keeps what it copies. A copy
// onto the same database, key high and key lows does nothing and answers 0.

/// Copies the records of one key into (toKeyHigh, toKeyLow) of `toDb`, whose records it replaces. Answers the
/// number of records written; a failed write ends the copy.
int qvx_dbo_copyQDBrecord(int fromDb, int keyHigh, int keyLow, int toDb, int toKeyHigh, int toKeyLow,
                          std::vector<int>* filter);
/// The same into the same key of `toDb`.
int qvx_dbo_copyQDBrecord(int fromDb, int keyHigh, int keyLow, int toDb, std::vector<int>* filter);

/// Copies every key of `keyHigh` into `toDb`, whose keys of `keyHigh` are deleted first. Answers the number of
/// keys from which at least one record was written.
int qvx_dbo_copyQDBrecords(int fromDb, int keyHigh, int toDb, std::vector<int>* filter);
/// Copies the keys from `min` to `max` (either may be null: that end is open) into `toKeyHigh` of `toDb`,
/// each key low moved by toMin - min when both are given. The destination keys that range covers are
/// deleted first, and no others.
int qvx_dbo_copyQDBrecords(int fromDb, int keyHigh, int* min, int* max, int toDb, int toKeyHigh, int* toMin,
                           std::vector<int>* filter);
/// The same into the same key lows of `keyHigh` of `toDb`.
int qvx_dbo_copyQDBrecords(int fromDb, int keyHigh, int* min, int* max, int toDb, std::vector<int>* filter);
/// Deletes the records of every key of `keyHigh` from `min` to `max` (null: open); answers the number of keys.
int qvx_dbo_deleteQDBrecords(int db, int keyHigh, int* min, int* max);

// Axis placements. Functions with a record size answer 1 for any size but 188.

/// Appends the placements of `axis` for `selector` to `out` (not emptied): all for a negative selector, else
/// those for it, for everyone (-1) and, for a positive selector, for every positive one (-2). Answers 0, 3 for
/// an axis without records, or the code of a failed read.
int qvx_dbo_getAxisPlacementVector(int db, int axis, int selector, std::vector<tagQDB_AXIS_PLC>& out,
                                   int recordSize);
/// Appends the placements of `in` to the records of `axis`. Answers 0, or the code of a failed write.
int qvx_dbo_insertAxisPlacementVector(int db, int axis, std::vector<tagQDB_AXIS_PLC>& in, int recordSize);
/// Removes the placements of `axis` for `selector` whose marks share a bit with `mask`, keeping every other
/// record whole and in order, in one write that either happens whole or not at all. Answers 0, or the code of
/// a failed read or write (the records are then as they were).
int qvx_dbo_deleteAxisPlacements(int db, int axis, int selector, int mask);

/// An axis name of four packed characters, with ".part" behind it: a part of four packed characters, or the
/// letter of a number from 1 ("A"). Empty when the name is no text.
QString qvx_dbo_getAxisString(int name, int part);

// Groups and key lows.

/// Inserts the group numbers of (11, 0) into `groups` (not emptied); true when it is not empty.
bool qvx_dbo_getGroups(int db, std::set<int>& groups);
/// Appends the key lows from `min` to `max` of `keyHigh` to `keyLows` (when given; not emptied) and answers
/// their number; 0 with the negated code in `status` when a key step fails (the status is 0 otherwise).
int qvx_dbo_getKwls(int db, int keyHigh, int min, int max, std::list<int>* keyLows, int* status);
/// The same with each key low's update number; also 0 with the negated code when an update number cannot be asked.
int qvx_dbo_getKwlUpdates(int db, int keyHigh, int min, int max, std::list<std::pair<int, int>>* keyLows,
                          int* status);

// Node masses.

/// The masses of a node. Word 0 is a node number, or below -100 the mark of the long form, which fills words
/// 1 to 32 and puts the node in word 33; the short form fills words 1 to 18.
struct massStruct {
    int node = 0;
    float values[32] = {};  ///< words 1 to 32
    int longFormNode = 0;   ///< word 33
};

/// Sums the node masses of kind `type` (0 and 1 by mass class, 2 and above 1000 plain) for `node` (above 0
/// that node, below 0 the first node met, 0 every node) into `mass` (when given). `classes` bit 0x1 takes
/// class 0, 0x2 class 1, 0x4 class 2 (a class taken modulo `modulus` when that is above 0). `position` 0
/// reads from the first record; another position goes on from where the previous call stopped, so nodes read
/// in ascending order each start at their first record. True when a mass above 0 was found.
bool qvx_dbo_getNodeMass(int db, int type, int classes, int node, int modulus, int position, massStruct* mass);

// The 3D view of the animation viewer, key (18, -1).

/// Mode 1: the view as text, "X -3.0000 Y 3.0000 Z -4.0000 POSZ" for the default view (the direction from
/// A to B, the view direction and with perspective " ; PERS", the distance and point A). Any other mode: the
/// stored words as integers joined by "|", empty without a record.
QString qvx_dbo_getVistroPerspektive(int db, int mode);
/// Stores up to 23 integers of a text of mode 0 as the view; nothing for an empty text.
void qvx_dbo_setVistroPerspektive(int db, QString const& text);

// The structural system.

struct structKindSystem {
    int code = 0;          ///< not written here
    int groupDivisor = 0;  ///< word 4 of the system record
    int axisCode = 0;      ///< word 1 of the system record
};

/// The system code (word 0 of the system record), -1 without one; `out` (when given) receives two of its
/// words.
int qvx_dbo_KindOfSystem(int db, structKindSystem* out);
