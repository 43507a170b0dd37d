#pragma once

// Whether a QDB result database holds records of a kind: nodes, beams, load cases, combinations and so on.
// Every answer comes from the database at the moment of the call.
//
// Each function takes the database index and a status (may be null) and answers true or false. Two kinds of
// test stand behind them:
// - key test, for a kind stored under one key: true when the key holds records, and the status receives the
//   key's update number; false with the status -99999 for a missing key, -4 when the database cannot be asked;
// - next-key test, for a kind whose key lows form a range: true when the first key after the start key low
//   has the same key high and a key low in the kind's range. The status receives 0, or the negated code of a
//   failed key step (5 when no database is open under the index).

#include <list>
#include <map>
#include <vector>

// Key tests.
bool qvx_dbo_hasBeamTendons(int db, int* status);    ///< (100, 5)
bool qvx_dbo_hasBeams(int db, int* status);          ///< (100, 0)
bool qvx_dbo_hasBoundaries(int db, int* status);     ///< (180, 0)
bool qvx_dbo_hasBrics(int db, int* status);          ///< (300, 0)
bool qvx_dbo_hasBscts(int db, int* status);          ///< (140, 0)
bool qvx_dbo_hasCables(int db, int* status);         ///< (160, 0)
bool qvx_dbo_hasConstraints(int db, int* status);    ///< (21, 0)
bool qvx_dbo_hasDampers(int db, int* status);        ///< (171, 0)
bool qvx_dbo_hasGroups(int db, int* status);         ///< (11, 0)
bool qvx_dbo_hasNodes(int db, int* status);          ///< (20, 0)
bool qvx_dbo_hasPipes(int db, int* status);          ///< (190, 0)
bool qvx_dbo_hasQuadDesignParameter(int db, int* status);  ///< (200, 6)
bool qvx_dbo_hasQuadTendons(int db, int* status);    ///< (200, 5)
bool qvx_dbo_hasQuads(int db, int* status);          ///< (200, 0)
bool qvx_dbo_hasRset(int db, int* status);           ///< (188, 0)
bool qvx_dbo_hasSlvl(int db, int* status);           ///< (87, 0)
bool qvx_dbo_hasSprings(int db, int* status);        ///< (170, 0)
bool qvx_dbo_hasSubdomains(int db, int* status);     ///< (20, 100)
bool qvx_dbo_hasSuperpositions(int db, int* status); ///< (14, 0)
bool qvx_dbo_hasSystem(int db, int* status);         ///< (10, 0)
bool qvx_dbo_hasTrus(int db, int* status);           ///< (150, 0)

// Next-key tests: the key high, and the range of the key low found (from key low 0 unless said).
bool qvx_dbo_hasActions(int db, int* status);        ///< 14, 1000000 and up, from 999999
bool qvx_dbo_hasAreas(int db, int* status);          ///< 32, 1 and up
bool qvx_dbo_hasAxes(int db, int* status);           ///< 3, 1 and up
bool qvx_dbo_hasBoreProfiles(int db, int* status);   ///< 2, 1 to 999
bool qvx_dbo_hasCombinations(int db, int* status);   ///< 14, 1 to 9999
bool qvx_dbo_hasCrossSections(int db, int* status);  ///< 9, 1 to 9999
bool qvx_dbo_hasFunctions(int db, int* status);      ///< 13, 1 and up
bool qvx_dbo_hasGeoAreas(int db, int* status);       ///< 5, 1 and up
bool qvx_dbo_hasTirnAxes(int db, int* status);       ///< 40, 1 and up
bool qvx_dbo_hasTirnSpline(int db, int* status);     ///< 42, 1 and up
bool qvx_dbo_hasTirnVertic(int db, int* status);     ///< 41, 1 and up
bool qvx_dbo_hasLines(int db, int* status);          ///< 31, 1 and up
bool qvx_dbo_hasLoadCases(int db, int* status);      ///< 12, 1 to 999999
bool qvx_dbo_hasMaterials(int db, int* status);      ///< 1, 1 to 999
bool qvx_dbo_hasPoints(int db, int* status);         ///< 30, 1 and up
bool qvx_dbo_hasPrestressingSchemes(int db, int* status);  ///< 4, 1 and up
bool qvx_dbo_hasSequence(int db, int* status);       ///< 39, 1 and up
bool qvx_dbo_hasSgrp(int db, int* status);           ///< 37, 1 and up
bool qvx_dbo_hasSlvlResults(int db, int* status);    ///< 87, 1 and up
bool qvx_dbo_hasSpringWorklaw(int db, int* status);  ///< 173, 1 and up
bool qvx_dbo_hasSteelConnections(int db, int* status);  ///< 8, 1 and up
bool qvx_dbo_hasVolumes(int db, int* status);        ///< 33, 1 and up

/// Whether any of the design-case kinds (`qvx_dbo_defDesignCases`) has a key low from 1 to 9999; the status
/// receives each test's answer in turn, and a failed step ends the search with false.
bool qvx_dbo_hasDesignCases(int db, int* status);
/// Distribution areas under key high 36, else under 38 (1 and up); a failed step ends with false.
bool qvx_dbo_hasDistributionAreas(int db, int* status);
/// Halfspaces under key high 401, else 402, else 403 (1 and up); a failed step ends with false.
bool qvx_dbo_hasHalfspaces(int db, int* status);

// Tests that read records. The status is that of the key test (or 0), or the negated code of a failed read.

/// Springs (170, 0) of which one couples two nodes (word 2 above 0).
bool qvx_dbo_hasCouplingSprings(int db, int* status);
/// Springs (170, 0) of which one supports a node (word 2 equal to 0).
bool qvx_dbo_hasSupportSprings(int db, int* status);
/// Quads that carry a bedding: their own bedding values (words 16 and 17), or that of their material.
bool qvx_dbo_hasQuadBedding(int db, int* status);
/// Whether material `material` carries a bedding (a record of kind 7 with a value above 0 in word 3 or 4), or
/// the material it names in word 1 does. Every material is tested once a call, so references that form a
/// cycle end.
bool qvx_dbo_hasMatBedding(int db, int material, int* status);
/// Always false: without a material nothing carries a bedding. The status receives the key step's answer.
bool qvx_dbo_hasMatBedding(int db, int* status);
/// Whether a material of 1 to 999 has a prestressing record (kind 1 whose class code c has c / 1000 = 2 and
/// c mod 10 = 1).
bool qvx_dbo_hasMatPrestress(int db, int* status);
/// Groups (11, 0): `count` (may be null) receives the number of distinct group numbers of their records.
bool qvx_dbo_hasGroups(int* count, int db, int* status);

// Any key.

/// The key test on (keyHigh, keyLow).
bool qvx_dbo_hasRecord(int db, int keyHigh, int keyLow, int* status);
/// Whether a key (keyHigh, k) with k above keyLow holds records.
bool qvx_dbo_hasOneRecord(int db, int keyHigh, int keyLow, int* status);
/// Whether a key (keyHigh, k) with k from min to max holds records.
bool qvx_dbo_hasOneRecordMax(int db, int keyHigh, int min, int max, int* status);

/// Lists the key lows after keyLow of keyHigh that hold records, ascending; the map form with their update
/// numbers. The container is emptied first. True when it lists one or more; the status is 0, -99999 for none,
/// or the negated code of a failed key step or update number (the answer is then false, whatever was listed).
bool qvx_dbo_hasRecords(int db, int keyHigh, int keyLow, std::list<int>& keyLows, int* status);
bool qvx_dbo_hasRecords(int db, int keyHigh, int keyLow, std::vector<int>& keyLows, int* status);
bool qvx_dbo_hasRecords(int db, int keyHigh, int keyLow, std::map<int, int>& keyLows, int* status);
/// The same for the key lows from min to max.
bool qvx_dbo_hasRecordsMax(int db, int keyHigh, int min, int max, std::list<int>& keyLows, int* status);
bool qvx_dbo_hasRecordsMax(int db, int keyHigh, int min, int max, std::vector<int>& keyLows, int* status);
bool qvx_dbo_hasRecordsMax(int db, int keyHigh, int min, int max, std::map<int, int>& keyLows, int* status);

/// Copies the first `capacity` (at most 20) key highs of the design-case kinds into `out` in their fixed order
/// (103, 106, 107, 123, 126, 127, 143, 146, 147, 156, 157, 166, 167, 250, 251, 260, 261, 262, 360, 361) and
/// answers how many; a capacity of 0 or less copies nothing and is answered as it is.
int qvx_dbo_defDesignCases(int* out, int capacity);
