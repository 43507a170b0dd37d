#pragma once

// Reading the loads of a load case record by record, scaled by a load factor, with records of older layouts
// brought to the current one.

#include <qvx/results/record_layouts.h>

#include <cstdint>
#include <optional>

#include "qvx/d/loadcase_info.h"

namespace qvx::d {

using LoadDataRecord = results::records::LoadDataRecord;

/// A reader of the loads of one load case under one main key. Closed (database -1) until rewound; it closes
/// itself at the end of the key. A caller may derive from it: the reader closes through `close`.
class QDB_LC_READER {
  public:
    virtual ~QDB_LC_READER();
    /// Releases the key and closes the reader.
    virtual void close();

    int database = -1;  ///< -1 while closed
    int main_key = 12;
    int loadcase = 0;   ///< 0 while closed
    LoadcaseRecord control{};  ///< the control record, read when the reader was rewound on main key 12
};

/// Clears a reader: database -1, load case 0; the main key stays.
void QDB_LC_READER_INIT(QDB_LC_READER& reader);

/// Opens the reader on `database`, `loadcase` and `main_key` (12 when not given; also 23, 101, 151, 161, 176,
/// 183, 201, 202, 203 and 302) at the key's start; on main key 12 the control record is read and the loads
/// follow. Answers the positioning status (0, or 3 when the key holds no records); 4, and main key 12
/// unpositioned, for another main key; the read's status (4 and above), with the reader closed, when the control
/// record cannot be read (9 when it holds not a single word).
int QDB_LC_READER_REWIND(QDB_LC_READER& reader, int database, int loadcase, std::optional<int> main_key = {});

/// What `QDB_LC_READER_GET` delivered besides its status.
struct LoadRead {
    int words = 0;      ///< the record's words, after a widening; 0 when none was read
    int converted = 0;  ///< 4 when the record was brought from an older layout
};

/// Reads the next load into `record` (cleared first; at most `capacity` words, at most 1026), its load values
/// multiplied by `factor` when one is given. Answers the read's status: above 1 when there is none, and the
/// reader is then closed.
int QDB_LC_READER_GET(QDB_LC_READER& reader, LoadDataRecord& record, LoadRead* read = nullptr,
                      std::optional<int> capacity = {}, std::optional<float> factor = {});

/// Steps back one record, so that the next `QDB_LC_READER_GET` gives the same record again.
int QDB_LC_READER_BACK(QDB_LC_READER& reader);

/// Releases the key and closes the reader (database -1, load case 0, main key 12).
void QDB_LC_READER_CLOSE(QDB_LC_READER& reader);
/// The same, for a reader that ceases to exist.
void QDB_LC_READER_FINAL(QDB_LC_READER& reader);

}  // namespace qvx::d
