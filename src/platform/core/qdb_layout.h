#pragma once

// The layout of a QDB file (docs/qdb.md): its identification, its tables and the statements on them.

#include <cstddef>
#include <cstdint>

namespace qvx::q::layout {

// The file identification: SQLite's application id "QVXQ" and the layout version in the user version.
inline constexpr std::uint32_t application_id = 0x51565851;
inline constexpr std::uint32_t version = 1;

// Stamp 1 belongs to keys that hold records but were never stamped (a file written by another program);
// -1 to keys never seen. Handed-out stamps start above both.
inline constexpr std::int64_t first_stamp = 2;
inline constexpr std::int64_t unstamped_key = 1;
inline constexpr std::int64_t unknown_key = -1;

inline constexpr const char* schema_sql =
    "PRAGMA application_id = 1364613201;"  // application_id
    "PRAGMA user_version = 1;"
    "CREATE TABLE qdb_record (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL, number INTEGER NOT NULL,"
    " words BLOB NOT NULL, PRIMARY KEY (key_high, key_low, number)) WITHOUT ROWID;"
    "CREATE TABLE qdb_key (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL, stamp INTEGER NOT NULL,"
    " PRIMARY KEY (key_high, key_low)) WITHOUT ROWID;"
    "CREATE TABLE qdb_setting (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "INSERT INTO qdb_setting VALUES ('next_stamp', 2);";
static_assert(application_id == 1364613201 && version == 1, "schema_sql writes both as numbers");

// A connection waits for another program's commit to end, from its first statement on: setting the cache's size
// reads the file's schema, which a commit may hold locked. The cache has room for the dirty pages of a large
// batch of writes between flushes.
inline constexpr const char* connection_sql = "PRAGMA busy_timeout = 2000; PRAGMA cache_size = -32768;";

// A damaged file may hold record numbers that are text or reals; the cursor walks pass over them, since
// they have no place in the order of the numbers.
inline constexpr const char* sql_records_after =
    "SELECT number, words FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 AND number > ?3"
    " AND typeof(number) = 'integer' ORDER BY number";
// The same for the batches of a file open for reading, which test the numbers' type as they step: that costs
// less than SQL's typeof(). They read the record they go on from as well, which tells at a key's end that the
// key holds records without a statement of its own; its words, which may be long, are not read.
inline constexpr const char* sql_batch_after =
    "SELECT number, CASE WHEN number > ?3 THEN words END FROM qdb_record"
    " WHERE key_high = ?1 AND key_low = ?2 AND number >= ?3 ORDER BY number";
// The same for records too long for a page, with the key in the last two columns. SQLite tests a row against the
// upper bound of a search by reading the whole row, so that bound would read every long record twice: here the
// key's end is no bound, and the batch stops at the first record of another key, whose words it does not read.
// The key's records from ?3 on lie together in the primary key's order, so the batch meets the same records either
// way. Testing each row costs more than the bound where the records are short.
inline constexpr const char* sql_long_batch_after =
    "SELECT number, CASE WHEN key_high = ?1 AND key_low = ?2 AND number > ?3 THEN words END, key_high, key_low"
    " FROM qdb_record WHERE (key_high, key_low, number) >= (?1, ?2, ?3) ORDER BY key_high, key_low, number";
inline constexpr const char* sql_at =
    "SELECT words FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 AND number = ?3";
inline constexpr const char* sql_last_before =
    "SELECT number FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 AND number < ?3"
    " AND typeof(number) = 'integer' ORDER BY number DESC LIMIT 1";
inline constexpr const char* sql_all =
    "SELECT words FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 ORDER BY number";
inline constexpr const char* sql_any = "SELECT 1 FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 LIMIT 1";
inline constexpr const char* sql_count = "SELECT count(*) FROM qdb_record WHERE key_high = ?1 AND key_low = ?2";
inline constexpr const char* sql_longest =
    "SELECT coalesce(max(length(words)), 0) FROM qdb_record WHERE key_high = ?1 AND key_low = ?2";
inline constexpr const char* sql_last_number =
    "SELECT coalesce(max(number), 0) FROM qdb_record WHERE key_high = ?1 AND key_low = ?2"
    " AND typeof(number) = 'integer'";
inline constexpr const char* sql_insert = "INSERT INTO qdb_record VALUES (?1, ?2, ?3, ?4)";
inline constexpr const char* sql_update =
    "UPDATE qdb_record SET words = ?4 WHERE key_high = ?1 AND key_low = ?2 AND number = ?3";
inline constexpr const char* sql_delete = "DELETE FROM qdb_record WHERE key_high = ?1 AND key_low = ?2";
// The key steps, plain and passing over the keys that are no pair of 32-bit integers (text, reals or larger
// integers in a damaged file). The plain form is tried first, as it costs no test of every row it passes.
// The bounds are tested on each row found ("+" keeps SQLite from searching the primary key by them): searched
// by them, a step began at the lowest key and passed over every key before the one it stepped from.
#define QVX_QDB_REPRESENTABLE_KEY                                                                          \
    " AND typeof(key_high) = 'integer' AND typeof(key_low) = 'integer'"                                     \
    " AND +key_high BETWEEN -2147483648 AND 2147483647 AND +key_low BETWEEN -2147483648 AND 2147483647"
// A step to the next key looks beyond the key low under the same key high and beyond the key high, and takes the
// nearer: SQLite would search a comparison of the pair (key_high, key_low) from the first record of the key
// stepped from and test every record of that key.
#define QVX_QDB_KEY_STEP(compare, order, filter)                                                                 \
    "SELECT key_high, key_low FROM (SELECT key_high, key_low FROM qdb_record WHERE key_high = ?1 AND key_low " \
    compare " ?2" filter " ORDER BY key_low " order " LIMIT 1) UNION ALL SELECT key_high, key_low FROM"          \
    " (SELECT key_high, key_low FROM qdb_record WHERE key_high " compare " ?1" filter " ORDER BY key_high "      \
    order ", key_low " order " LIMIT 1) ORDER BY key_high " order ", key_low " order " LIMIT 1"
inline constexpr const char* sql_next_key = QVX_QDB_KEY_STEP(">", "ASC", "");
inline constexpr const char* sql_next_representable_key = QVX_QDB_KEY_STEP(">", "ASC", QVX_QDB_REPRESENTABLE_KEY);
inline constexpr const char* sql_previous_key = QVX_QDB_KEY_STEP("<", "DESC", "");
inline constexpr const char* sql_previous_representable_key =
    QVX_QDB_KEY_STEP("<", "DESC", QVX_QDB_REPRESENTABLE_KEY);
#undef QVX_QDB_KEY_STEP
inline constexpr const char* sql_first_of_high =
    "SELECT key_high, key_low FROM qdb_record WHERE key_high = ?1 AND key_low >= ?2 ORDER BY key_low LIMIT 1";
inline constexpr const char* sql_first_representable_of_high =
    "SELECT key_high, key_low FROM qdb_record WHERE key_high = ?1 AND key_low >= ?2" QVX_QDB_REPRESENTABLE_KEY
    " ORDER BY key_low LIMIT 1";
// The keys that were ever stamped, those emptied or erased included.
inline constexpr const char* sql_next_stamped_key =
    "SELECT key_high, key_low FROM qdb_key WHERE (key_high, key_low) > (?1, ?2)" QVX_QDB_REPRESENTABLE_KEY
    " ORDER BY key_high, key_low LIMIT 1";
inline constexpr const char* sql_first_stamped_of_high =
    "SELECT key_high, key_low FROM qdb_key WHERE key_high = ?1 AND key_low >= ?2" QVX_QDB_REPRESENTABLE_KEY
    " ORDER BY key_low LIMIT 1";
#undef QVX_QDB_REPRESENTABLE_KEY
inline constexpr const char* sql_stamp = "SELECT stamp FROM qdb_key WHERE key_high = ?1 AND key_low = ?2";
inline constexpr const char* sql_store_stamp =
    "INSERT INTO qdb_key VALUES (?1, ?2, ?3) ON CONFLICT (key_high, key_low) DO UPDATE SET stamp = excluded.stamp";
inline constexpr const char* sql_next_stamp = "SELECT value FROM qdb_setting WHERE name = 'next_stamp'";
inline constexpr const char* sql_quick_check = "PRAGMA quick_check(1)";
/// Changes when another connection commits to the file, not with the connection's own commits.
inline constexpr const char* sql_data_version = "PRAGMA data_version";
inline constexpr const char* sql_store_next_stamp = "UPDATE qdb_setting SET value = ?1 WHERE name = 'next_stamp'";

}  // namespace qvx::q::layout
