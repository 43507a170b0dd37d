#pragma once

/* The C face of the design library: forwarders to its routines, for the result-database elements and other
 * callers that are not C++. Nothing thrown leaves them. The design-code state is read on first use. */

#ifdef __cplusplus
extern "C" {
#endif

#define QVX_D_API __attribute__((visibility("default")))

/* A design value of section/name (NUL-terminated): the INI's value, overridden by a boxed one; see
 * qvx::d::BOXED_VALUE. Answers the number of INI values (below 1 for none), plus 1000 for a boxed value. */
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
/* Information on a group of the current system by query code (see qvx::d::structure::INFO_GRP): -4 without
 * a system, -3 for a group above 999. */
QVX_D_API int qvx_dlib_grpinf(int group, int code);
/* The group of an element number in the current system; -1 without one. */
QVX_D_API int qvx_dlib_is_in_grp(int number);

#ifdef __cplusplus
}
#endif
