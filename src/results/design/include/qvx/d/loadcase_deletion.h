#pragma once

// Removing a load case with everything stored under its number, or the results of all load cases.

namespace qvx::d {

/// Removes load case `loadcase` from database `database`: its control record, its loads and its results. The
/// further results (main keys 240 to 299 and 340 to 399) stay. Load case 0 removes nothing. Keys the file
/// refuses to remove stay as they were, the others are removed, and the failure is reported (message 10910).
void QDB_DEL_LF(int database, int loadcase);
void QDB_DEL_LF(int loadcase);  ///< in database 1
/// As `QDB_DEL_LF`, for a caller that must know the load case is gone whole: false when a key stayed.
bool remove_loadcase(int database, int loadcase);

/// Removes the loads and every result of every load case of database `database`; the control records stay.
/// Failures are reported as `QDB_DEL_LF`'s are; load cases that cannot be listed are reported and nothing is
/// removed.
void QDB_DEL_ERG(int database);

/// The main key in use for the records of main keys 36 and 38 of the current database: 38, or 36 while the
/// records are still under 36 and `move` is 0 or less. With `move` above 0 every key 36 / n is moved whole to
/// 38 / n, all or nothing: when a read or write fails, every key is as before the call (the writes pending from
/// earlier stay), the failure is reported (message 10910) and the answer is 36. A read that fails before it
/// showed where the records are is reported the same way and answers 36 as well: 38 only when the reads showed
/// records under 38, or none under either.
void QVX_KWLAR(int& main_key, int move);

}  // namespace qvx::d
