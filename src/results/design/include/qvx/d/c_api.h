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

#ifdef __cplusplus
}
#endif
