#pragma once

/* The C face of the core library, for callers that are not C++ and for the procedural routines' ordinal calls.
 *
 * Everything here forwards to the C++ interface (qvx/q/database.h and its neighbours); its rules hold.
 * - A database index is 0 (the work database in memory) or that of an open file, 1 to 15.
 * - A key is (kwh, kwl). Record statuses: 0 read, 1 read but truncated, 2 end of key, 3 no key, 4 and up
 *   failure (see qvx/q/status.h); 128 when memory ran out.
 * - The qvx_qdb_* calls count record lengths in bytes; all others in 32-bit words.
 * - Read positions: 0 the first record (with length 0 only rewinds), any positive number the next, -1 the one
 *   read last again (with length 0 steps back one record).
 * - Write modes: 0 the only record (length 0 empties the key), 1 (any positive position) appended, -1 over the
 *   record read last.
 * - Texts with a length are fixed-length fields, not NUL-terminated unless said.
 * Calls "by reference" take pointers, as the procedural routines pass them; null stands for an absent argument.
 */

#ifdef __cplusplus
extern "C" {
#endif

#define QVX_Q_API __attribute__((visibility("default")))

/* Files and the current database. */

/* Opens (and with any mode but 95 creates) a QDB file; mode 95 opens for reading only. Answers the new index,
 * or a negative code: -2 already open, -3 all indexes used, -4 no memory, -17 path not found, -27 file not
 * found, -28 cannot create, -38 no write permission, -47 wrong version, -48 not a QDB file. */
QVX_Q_API int qvx_qdb_init(const char* utf8_name, int mode);
/* Commits and closes; 0 when done, 1 when the index is not that of an open file (the work database stays), 4 when
 * it closed but writes or update stamps were lost on the way. A commit that fails is reported, and read back as
 * after a failed qvx_qdb_flush. */
QVX_Q_API int qvx_qdb_close(int index);
/* Commits what was written; 0 when done, 4 when the file could not be written, 5 when the index is not open. After
 * a 4, the work database's scopes saved into the file's section records since its last flush are read again from
 * them (see qvx_var_saveSection). */
QVX_Q_API int qvx_qdb_flush(int index);
/* The level of messages wanted; 10 and above keep opening quiet. */
QVX_Q_API void qvx_qdb_msglevel(int level);
/* With -1 the current index; with an index the state bits: 2 when a database is open there, else 0. */
QVX_Q_API int qvx_qdb_status(int index);
/* Makes the index current (how: 0, 1 or -1); 0 when done, 1 when refused. */
QVX_Q_API int qvx_qdb_use(int index, int how);
/* The file name (UTF-8) of the index; "" for the work database or an index not open. Valid until it closes. */
QVX_Q_API const char* qvx_qdb_getname(int index);
/* 1 while the database system is blocked (which only tests make it), else 0. */
QVX_Q_API int qvx_qdb_isblocked(void);
/* Ordinal 906: readies the file name (UTF-8) of a shadow copy for use; there is nothing to ready here, so 0. */
QVX_Q_API int qvx_q_prepare_shadow_file(const char* utf8_name);
/* Ordinal 907: 1 when a file of that name (UTF-8) exists, else 0. */
QVX_Q_API int qvx_q_shadow_file_exists(const char* utf8_name);

/* Records, lengths in bytes. */

/* Reads through the key's cursor. On entry *length is the room in bytes, on return the record's full length,
 * also when it did not fit, so a caller can grow its buffer and read again with -1. */
QVX_Q_API int qvx_qdb_get(int index, int kwh, int kwl, void* buffer, int* length, int position);
/* As qvx_qdb_get on the current database. */
QVX_Q_API int qvx_qdb_getb(int kwh, int kwl, void* buffer, int* length, int position);
/* Writes length bytes (whole words) at a position: 0 the only record, positive appended, -1 over the last read. */
QVX_Q_API int qvx_qdb_put(int index, int kwh, int kwl, const void* data, int length, int position);
/* Removes the key's records; 0 when done. */
QVX_Q_API int qvx_qdb_del(int index, int kwh, int kwl);
QVX_Q_API int qvx_qdb_kdel_ex(int index, int kwh, int kwl);
/* Puts the cursor before the first record: 0, or 3 when the key holds no records. */
QVX_Q_API int qvx_qdb_rewind_ex(int index, int kwh, int kwl);
/* Drops the key's cursor. qvx_qdb_free acts on the current database. */
QVX_Q_API void qvx_qdb_free_ex(int index, int kwh, int kwl);
QVX_Q_API void qvx_qdb_free(int kwh, int kwl);
/* 2 when the key holds records, 0 when not, -1 on failure. */
QVX_Q_API int qvx_qdb_kexist_ex(int index, int kwh, int kwl);
/* The key's update stamp: it changes with every write, touch and removal, and is negative without records. */
QVX_Q_API int qvx_qdb_getupdate_ex(int index, int kwh, int kwl);
/* Steps the key, which need not exist. Modes: 1 the next key, -1 the previous one, -2 and -3 the first key of
 * kwh; 5 and -6 are 1 and -3 that also give keys emptied or removed since they held records (their update stamps
 * are negative); (0, 0) when there is none. Mode 2 leaves kwh and sets kwl to the smallest positive key low
 * of kwh, or else to its largest negative one, or else 0. Answers 0 when a key was found, 4 when not, 5 and up
 * on failure: 5 no database under the index, 6 an unknown mode, 10 the file could not be read, 128 no memory;
 * after the last two the key is (0, 0). */
QVX_Q_API int qvx_qdb_kenq_ex(int index, int* kwh, int* kwl, int mode);
QVX_Q_API int qvx_qdb_enq(int index, int* kwh, int* kwl, int mode);

/* Records by reference, lengths in words (the procedural routines' calls, by the ordinal they import). */

/* Ordinals 950 and 1321: reads; *length is the room in, the record's full length out. Ordinal 1321 with
 * position 0 and a room of 2 words answers the length of the key's longest record. */
QVX_Q_API void qvx_q_read_record(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                                 const int* position, int* status);
QVX_Q_API void qvx_q_read_record_variable(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                                          const int* position, int* status);
/* Ordinal 1317: writes with mode 0, 1 or -1. Ordinal 947: writes at a position (0 only record, positive
 * appended, -1 over the last read). */
QVX_Q_API void qvx_q_write_record(const int* index, const int* kwh, const int* kwl, const int* record,
                                  const int* length, const int* mode, int* status);
QVX_Q_API void qvx_q_write_record_at(const int* index, const int* kwh, const int* kwl, const int* record,
                                     const int* length, const int* position, int* status);
/* Ordinal 934: rewinds the key; ordinal 935: ends the access to a key; ordinal 960: to all keys of a database. */
QVX_Q_API void qvx_q_position_key(const int* index, const int* kwh, const int* kwl, int* status);
QVX_Q_API void qvx_q_release_key(const int* index, const int* kwh, const int* kwl);
QVX_Q_API void qvx_q_release_database(const int* index);
/* Ordinal 932: removes the key's records. Ordinal 939: *status 2 when the key holds records, else 0. */
QVX_Q_API void qvx_q_delete_key(const int* index, const int* kwh, const int* kwl);
QVX_Q_API void qvx_q_key_status(const int* index, const int* kwh, const int* kwl, int* status);
/* Ordinal 940: the key's update stamp. */
QVX_Q_API void qvx_q_key_stamp(const int* index, const int* kwh, const int* kwl, int* stamp);
/* Ordinal 928: the neighbouring key (direction 1 next, -1 previous) of the database, as qvx_q_key_step gives it:
 * (0, 0) past the end and where the keys cannot be stepped; ordinal 951: a key step of qvx_qdb_kenq_ex's modes on
 * the current database. The last argument of 928 is not used. */
QVX_Q_API void qvx_q_neighbour_key(const int* index, int* kwh, int* kwl, const int* direction, const void* unused);
QVX_Q_API int qvx_q_enumerate_key(int* kwh, int* kwl, const int* mode);
/* Ordinals 956 and 955: with selector -1 the current index into *index; makes *index current (mode 0). */
QVX_Q_API void qvx_q_current_database(const int* selector, int* index);
QVX_Q_API void qvx_q_use_database(const int* index, const int* mode);

/* The geometry routines' named record calls. Their lengths out are the words delivered, never above the room.
 * qvx_q_record_read_default reads the current database. */
QVX_Q_API void qvx_q_record_read_seq(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                                     const int* position, int* status);
QVX_Q_API void qvx_q_record_read(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                                 const int* position, int* status);
QVX_Q_API void qvx_q_record_read_default(const int* kwh, const int* kwl, int* buffer, int* length, const int* position,
                                         int* status);
QVX_Q_API void qvx_q_record_write(const int* index, const int* kwh, const int* kwl, const int* record,
                                  const int* length, const int* mode, int* status);
QVX_Q_API void qvx_q_record_write_pos(const int* index, const int* kwh, const int* kwl, const int* record,
                                      const int* length, const int* position, int* status);
/* *status 2 when the key holds records, else 0. */
QVX_Q_API void qvx_q_key_exists(const int* index, const int* kwh, const int* kwl, int* status);
/* Replaces (kwh, kwl) by the next (1) or previous (-1) key with records; (0, 0) past the end. */
QVX_Q_API void qvx_q_key_step(const int* index, int* kwh, int* kwl, const int* direction, const int* unused);
/* Groups the writes to a key of the current database: its stamp changes at the end, and at each flush that stores
 * the group's changes. */
QVX_Q_API void qvx_q_begin_update(const int* kwh, const int* kwl);
QVX_Q_API void qvx_q_end_update(const int* kwh, const int* kwl);

/* Packed text: four characters a word, the first in the lowest byte, blank-padded. */

/* Ordinal 1084 and the named unpack: the characters of the words into text (length characters). */
QVX_Q_API void qvx_q_unpack_text(const int* words, char* text, int length);
/* The characters of text (length characters) into words, blank-padded. */
QVX_Q_API void qvx_q_pack_text(const char* text, int* words, int length);
/* Ordinal 829: n characters of the words into buffer, NUL-terminated (the buffer holds n + 1). Ordinal 838:
 * count words (four characters each) into buffer, NUL-terminated. */
QVX_Q_API void qvx_q_text_of_field(const int* words, char* buffer, const int* characters);
QVX_Q_API void qvx_q_text_of_words(const int* words, const int* count, char* buffer);
/* Ordinal 1197: the four bytes of a label word as its four characters (length 4). Ordinal 1204: four characters
 * into a label word, blank-padded when length is below 4. */
QVX_Q_API void qvx_q_word_to_text(const int* label, char* text, int length);
QVX_Q_API void qvx_q_text_to_word(int* label, const char* text, int length);
/* The named text calls. qvx_text2word: the first four characters of the zero-terminated text into one word,
 * blank-padded (a null text gives four blanks). qvx_word2text: the word's four characters into text[0..3],
 * without a terminator. */
QVX_Q_API void qvx_text2word(int* word, const char* text);
QVX_Q_API void qvx_word2text(const int* word, char* text);
/* qvx_text2words: the zero-terminated text into count words, cut at count * 4 characters and blank-padded.
 * qvx_words2text: the count words' characters without trailing blanks and zero bytes into text, zero-terminated
 * (the buffer holds count * 4 + 1). A count below 1 writes no word and an empty text. */
QVX_Q_API void qvx_text2words(int* words, int count, const char* text);
QVX_Q_API void qvx_words2text(const int* words, int count, char* text);
/* The integer code of a name in record words. */
QVX_Q_API int qvx_q_text_code(const int* words);
/* The value right-aligned in the four characters of text; asterisks when it does not fit. */
QVX_Q_API void qvx_q_int_to_text(const int* value, char* text);
QVX_Q_API void qvx_q_upper_case(char* text, const int* length);

/* The text catalogue (see qvx/q/catalogue.h; qvx/q/qt_text.h has the QString forms). */

/* The text of code (NUL-terminated; trailing blanks ignored) for selector = language x 10 + variant, in UTF-8,
 * into buffer, NUL-terminated and cut to size - 1 bytes at a character boundary; size 256 or 512 is usual, and
 * a size of 0 or less writes nothing. Answers the text's full length in bytes, or -1 when the catalogue has no
 * such text (the buffer then holds ""). */
QVX_Q_API int qvx_q_catalogue_text(int selector, const char* code, char* buffer, int size);

/* The design-code INI files one at a time (see qvx/q/design_ini.h): file is "en.ini", a national file such as
 * "DIN.ini", or a design code's name (".ini" is added); a name holding "/", "\\" or ".." names no file. The two
 * integers before the buffer are not used. A value is copied NUL-terminated and cut at a character boundary;
 * the answer is the number of bytes copied, -1 when the file, section or key is missing, -2 without a buffer
 * (size below 2 for the key list, below 1 otherwise). */

/* With a key, its value; with a null key, the section's key names, each ended by a NUL, the list ended by an
 * empty name (only whole names are copied). */
QVX_Q_API int qvx_ini_read(const char* file, const char* section, const char* key, int unused_a, int unused_b,
                           char* buffer, int size);
/* The value of the key for a design code: "KEY@<code number>" or "KEY@<code text>" of the file before KEY. */
QVX_Q_API int qvx_ini_readForCode(const char* file, const char* section, const char* key, int code_number,
                                  const char* code_text, int unused_a, int unused_b, char* buffer, int size);

/* The design code of the database's design record (key 10/1): 1 with its name (blanks trimmed), the class as a
 * code word ("" for a numbered class) into the two buffers of 100 bytes and the country into *number; 0 when the
 * database has no such record, the record names no code, or it cannot be read (reported as message 10910). */
QVX_Q_API int qvx_qdb_designCode(int index, char* name, char* text, int* number);

/* Messages and assertions, to the sink a program installs. */

/* A numbered message raised in a routine, with one integer value or none (value null); the fourth argument is
 * not used. */
QVX_Q_API void qvx_q_message(const int* number, const char* routine, const int* value, const int* unused,
                             const char* text, int routine_length, int text_length);
/* Ordinal 1212: a numbered message with its text and count integer values (none when values is null). */
QVX_Q_API void qvx_q_report_message(const int* number, const char* text, const int* values, const int* count,
                                    int text_length);
/* Ordinal 976: an error report of the numbered message with count values. */
QVX_Q_API void qvx_q_error_report(const int* number, const char* routine, const int* count, const int* values,
                                  int routine_length);
/* Ordinal 1223: reports the name and values when the condition is 0 (-1 is true). */
QVX_Q_API void qvx_q_assert(const int* condition, const char* name, const int* values, const int* count,
                            int name_length);

/* Printing of trace lines. */

/* Ordinal 1256: the unit number of the trace lines. */
QVX_Q_API int qvx_q_trace_unit(void);
QVX_Q_API void qvx_q_print_text(const char* text, const int* width, int length);
QVX_Q_API void qvx_q_print_int(const int* value, const int* width);
QVX_Q_API void qvx_q_print_real(const double* value, const double* format_code);
QVX_Q_API void qvx_q_print_end(void);

/* Settings and start-up. */

/* Ordinal 1258: bit 0 of *answer set when a bit of mask is on in the option group, cleared when not. */
QVX_Q_API void qvx_q_option_bit(int* answer, const int* group, const int* mask);
/* Ordinal 867 sets a numbered setting, ordinal 868 reads it. */
QVX_Q_API void qvx_q_set_setting(const int* number, const int* value);
QVX_Q_API int qvx_q_setting(const int* number);
/* The numbered settings by value, as the drawing libraries call them: set, read, and read through a pointer
 * (null reads 0). 101 is the output language (0 German, non-zero English). */
QVX_Q_API void qvx_q_set_param(int code, int value);
QVX_Q_API int qvx_q_get_param(int code);
QVX_Q_API int qvx_q_test_param(const int* code);
/* Ordinal 1028: a one-letter setting ("l": non-zero for English names). */
QVX_Q_API int qvx_q_letter_setting(const char* letter);
/* Ordinal 642: the running program's four-character tag (null keeps the tag it has). */
QVX_Q_API void qvx_q_set_program_tag(const char* tag);
/* Finds a data file of the installation (a name below the data folder, such as "results/qdbase.qdb"). Mode 3
 * writes its full path (UTF-8, NUL-terminated, cut to size - 1 bytes at a character boundary; a buffer of 1025
 * bytes is usual) and answers the path's full length; -1 when there is no such file (the buffer then holds
 * ""), -2 for another mode. */
QVX_Q_API int qvx_q_find_data_file(const char* name, int mode, char* buffer, int size);
/* Rewrites the UTF-8 file name in `path` (a buffer of `size` bytes) in place as its absolute, lexically normal
 * form without extension, a relative name taken from `base` (null or "" the current folder); see
 * qvx/q/paths.h. Answers the new length, or -1 (and leaves `path` as it was) when it does not fit. */
QVX_Q_API int qvx_normalize_path(char* path, int size, const char* base);
/* The program's call-back table of 17 slots; the library copies it. */
QVX_Q_API void SetFunctions(void* const* table);

/* Variables and formulas. */

/* 1: the variable store is available. */
QVX_Q_API int qvx_q_variables_available(void);
/* Stores count values under (owner, axis, name): from *element on, or, when element is null, as the whole
 * variable. The name is a blank-padded field of name_length characters. An element below 0, or values that would
 * lie beyond element 99999 (the highest a list has, so also a whole variable of more than 100000 values), store
 * nothing and report message 6. */
QVX_Q_API void qvx_q_variable_store(const int* owner, const int* axis, const char* name, const double* values,
                                    const int* count, const int* element, int name_length);
/* The number of values the variable holds; 0 when it is not set. */
QVX_Q_API int qvx_q_variable_count(const int* owner, const int* axis, const char* name, int name_length);
/* Evaluates a formula of text_length characters with the context (axis, -element) and mode (0 every element,
 * 1 the context's element). *count is the room of results in, the number of results out (also beyond the
 * room; only the room is filled). Answers 0, or a formula status above 0. */
QVX_Q_API int qvx_q_expression_evaluate(const char* text, double* results, int* count, const int* context,
                                        const int* mode, int text_length);

/* The variables of the text input language that each QDB keeps (see qvx/q/database_variables.h), by scope
 * number. A database index of 0 means the attached database; before any attach, and after a detach, that is the
 * work database. Texts are NUL-terminated UTF-8; names are kept in their case and found in any case, without a
 * leading "#", at most 16 bytes; comments are cut at 32 bytes; scope names are at most 32 bytes. Values are doubles in the
 * database's units; -99999 is an undefined value. The writing calls answer 0 when done, 1 when refused (no
 * database open there, a name or an argument out of range), 4 when the database could not be written or keeps
 * its variables in a record this library cannot read whole (message 10913): that record is never written over.
 * The reading calls answer -4 when the variables could not be read (the file locked by another program for longer
 * than the wait, or damaged): never the end of the list, an empty name or an undefined element. A record read only
 * in part gives the variables it kept, and -4 (the value read 4) where it would answer none. */

/* Makes the variables of the database the ones seen by the reading calls and the typed formulas; -1 detaches. */
QVX_Q_API int qvx_var_attach(int index);
/* The i-th (from 1) variable seen, ordered by scope and then name: answers its scope, -3 past the last, or -4.
 * *count is 0 for a plain variable and the last index of a list (at least 1); a variable of more than one value,
 * also one stored whole by qvx_q_variable_store, counts as a list. */
QVX_Q_API int qvx_var_enum(int position, int* count, char* name, int name_size, char* comment, int comment_size,
                           int* unit);
/* The scope's name into the buffer ("" when it has none); answers its length in bytes, or -4 (the buffer then
 * holds ""). */
QVX_Q_API int qvx_var_scopeName(int scope, char* name, int size);
/* The base value and unit of a variable of the scope: 0, 1 when there is none (value -99999, unit 0), or 4 when
 * the variables could not be read. The count is not needed. */
QVX_Q_API int qvx_var_getValue(int scope, const char* name, int count, double* value, int* unit);
/* Element index of the variable at the position of qvx_var_enum (or else of that name in any scope): 0, -1
 * when the element is undefined (value -99999), or -4. */
QVX_Q_API int qvx_var_getListItem(int position, int index, const char* name, int name_size, double* value);
/* Stores or replaces a plain variable. */
QVX_Q_API int qvx_var_putValue(int database, int scope, const char* name, const char* comment, double value,
                               int unit);
/* Stores or replaces a list of elements first to last (0 <= first <= last <= 99999), from values; elements
 * before first are undefined. */
QVX_Q_API int qvx_var_putList(int database, int scope, const char* name, const char* comment, const double* values,
                              int first, int last, int unit);
/* Names the scope (at most size bytes of name); an empty name takes its name away. A name longer than 32 bytes
 * is refused (1) and the scope keeps the name it had. */
QVX_Q_API int qvx_var_putScopeName(int database, int scope, const char* name, int size);
/* Removes the variables of the scope whose names match the pattern ("*" any run, "?" one character). */
QVX_Q_API int qvx_var_deleteScope(int database, int scope, const char* pattern);
/* Copies the scope's variables into the section records (kind 98) of the key (kwh, kwl) of the database, in place
 * of those there; other records of the key stay. qvx_var_loadSection makes the section records the scope's
 * variables; when they cannot be read it answers 4 and the scope stays as it was. Section records this library
 * cannot read whole (one cut short, nameless, with a zero byte inside its name or comment, longer than its variable,
 * or a name held twice) are neither read nor written over: both calls answer 4 with message 10913. The kind must be
 * 98. */
QVX_Q_API int qvx_var_saveSection(int scope, int database, int kwh, int kwl, int kind);
QVX_Q_API int qvx_var_loadSection(int scope, int database, int kwh, int kwl, int kind);
/* The first name base1, base2, ... (base without "#") that no variable seen has in any scope: 0, 1 when the
 * name would be longer than 16 bytes or than the buffer's size - 1 bytes (the buffer then holds ""), or 4 when
 * the variables could not be read whole. */
QVX_Q_API int qvx_findFirstNotExistingVar(const char* base, int scope, char* name, int size);

#ifdef __cplusplus
}
#endif
