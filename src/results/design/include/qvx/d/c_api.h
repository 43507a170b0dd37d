#pragma once

/* The C face of the design library: forwarders to its routines, for the result-database elements and other
 * callers that are not C++. Nothing thrown leaves them. The design-code state is read on first use. */

#ifdef __cplusplus
extern "C" {
#endif

#define QVX_D_API __attribute__((visibility("default")))

/* A design value of section/name (NUL-terminated): the INI's value, overridden by a boxed one; see
 * qvx::d::BOXED_VALUE. Answers the number of INI values (below 1 for none), plus 1000 for a boxed value, or -4
 * when the database's boxed values could not be read (another program holds the file locked, or it is damaged;
 * an error message says so), which is never an answer for none. */
QVX_D_API int qvx_dlib_boxed_value(const char* section, const char* name, float* value);

/* The fields of the design-code state: class, country, year, identifier and code family. */
QVX_D_API int qvx_dlib_qdb_get_dcclas(void);
QVX_D_API int qvx_dlib_qdb_get_dcntry(void);
QVX_D_API int qvx_dlib_qdb_get_dcyear(void);
QVX_D_API int qvx_dlib_qdb_get_idcode(void);
QVX_D_API int qvx_dlib_qdb_get_ntcode(void);

/* Reads the design-code state of the current database again. */
QVX_D_API void qvx_dlib_ini_code(void);

/* Makes the database current and reads its design-code state; every first-use step runs again. */
QVX_D_API void qvx_dlib_ini_switch(int database);

/* Loads the structural system of database index `database` afresh and makes it current; the first call of the
 * process also reads the design-code state. */
QVX_D_API void qvx_d_initialize(int database);
/* Does nothing. */
QVX_D_API void qvx_d_finalize(int unused);
/* The fixing bit mask of a fixing code, by its remainder divided by 100 (0 for a negative code). */
QVX_D_API int qvx_d_localFixingKTLtoKFIX(int code);

/* The current structural system (loaded first when none is current): its box (minimum x, y, z, then maximum
 * x, y, z; zeros without a system), axis code, gravity axis and group divisor (0 without a system) and problem
 * type (-1 without a system). */
QVX_D_API void qvx_dlib_qdb_get_box(float (*box)[3]);
QVX_D_API int qvx_dlib_qdb_get_iachs(void);
QVX_D_API int qvx_dlib_qdb_get_igdir(void);
QVX_D_API int qvx_dlib_qdb_get_igdiv(void);
QVX_D_API int qvx_dlib_qdb_get_iprob(void);
/* The system type of database index `slot`, reloading it when it is not current and its records changed;
 * -999 outside 0 to 15. The second form also copies the 88-word system record when the type is not negative. */
QVX_D_API int qvx_dlib_qdb_get_syst(int slot);
QVX_D_API int qvx_dlib_qdb_get_systx(int slot, int* record);
/* Keeps (mode 0) or removes (mode bit 1) the records of a key of database `database` whose word `word`
 * (from 1) is `value`; mode bit 4 leaves the result under the key of the work database. Only the one value
 * is read, whatever `count` says beyond 1; a count below 1 selects nothing. */
QVX_D_API void qvx_dlib_qdb_condense_keyx(int database, int key_high, int key_low, int word, int value, int count,
                                          int mode);
/* Information on a group of the current system by query code (see qvx::d::structure::INFO_GRP): -4 without
 * a system, -3 for a group above 999. */
QVX_D_API int qvx_dlib_grpinf(int group, int code);
/* The group of an element number in the current system; -1 without one. */
QVX_D_API int qvx_dlib_is_in_grp(int number);

/* The cross-section reader behind an opaque handle (see qvx::d::structure::QDB_SECT_READER). Allocate gives a
 * closed reader, or null when memory ran out; deallocate frees it and nulls the handle. Rewind and get answer 90
 * for a null handle (get then sets *length and *converted to 0); get takes a 1028-word area and at most
 * max_length words (0 to 1027, else 1027). The counts answer -1 and cs (-1, -1) for a null handle. map_cs and
 * get_title pack the first 32 characters of the title into count words, or zero them when there is none. */
QVX_D_API void qdb_sect_reader_c_allocate(void** handle);
QVX_D_API void qdb_sect_reader_c_deallocate(void** handle);
QVX_D_API int qdb_sect_reader_c_rewind(void* handle, int database, int section, int stage, int block, int flags);
QVX_D_API int qdb_sect_reader_c_get(void* handle, int* area, int* length, int max_length, int* converted);
QVX_D_API int qdb_sect_reader_c_block(void* handle);
QVX_D_API int qdb_sect_reader_c_grp(void* handle);
QVX_D_API int qdb_sect_reader_c_ics(void* handle);
QVX_D_API int qdb_sect_reader_c_num_cs(void* handle);
QVX_D_API void qdb_sect_reader_c_cs(void* handle, int* pair, int index);
QVX_D_API int qdb_sect_reader_c_map_cs(void* handle, int stage, int* words, int count);
QVX_D_API int qdb_sect_reader_c_get_title(void* handle, int number, int* words, int count);

#ifdef __cplusplus
}
#endif
