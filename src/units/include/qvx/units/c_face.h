#pragma once

/* The C face of the units library: what a unit id means under the current unit set, for callers that are not
 * C++ and for the libraries that take unit answers through plain calls.
 *
 * - A unit is an id of the units library's tables (13 the metre, 16 the millimetre, 1001 a geometric length;
 *   see docs/units.md). A concrete unit answers for itself; a unit kind answers for its display unit in the
 *   current unit set.
 * - Values are stored in the unit of factor 1 of their dimension (the metre for lengths), so a unit's factor
 *   is both its size in that unit and the stored value of one of it.
 * - An id that names neither a unit nor a kind answers the factor 1, the decimals -1 and no name.
 * - No call throws or fails for any argument.
 */

#ifdef __cplusplus
extern "C" {
#endif

#define QVX_UNITS_API __attribute__((visibility("default")))

/* The factor of the unit: direction 1 the stored value of one unit, direction 0 its size in the unit of
 * factor 1 of its dimension (for a length, in metres). Both are the same number; every other direction
 * answers it too. */
QVX_UNITS_API double qvx_get_unitd(int unit, int direction);

/* The unit's number of decimals under the current unit set; 100 is added for a unit shown in scientific
 * notation, and a fractional one answers 200 plus its denominator. -1 for an unknown id. The direction is
 * that of qvx_get_unitd and changes nothing. */
QVX_UNITS_API int qvx_get_unit_decimals(int unit, int direction);

/* Writes the unit's name (its UTF-8 symbol, as the unit set shows it) into `buffer`: at most size - 1 bytes,
 * never splitting a character, then a zero. Answers the buffer, or null when the unit has no name (an unknown
 * id, or a blank symbol) or there is no buffer (size below 1); the buffer then holds an empty text if it has
 * room. The direction changes nothing. */
QVX_UNITS_API const char* qvx_get_unit_name(int unit, int direction, char* buffer, int size);

/* The factor f that takes a value in `current` to `target`: the value becomes value / f. It is the target's
 * factor over the current one's (an unknown id counting as factor 1). */
QVX_UNITS_API float qvx_q_unit_factor(int target, int current);

/* Writes the unit's label as qvx_get_unit_name does, and an empty text where that answers none. The form is
 * not used (callers pass 1); `size` is the room of `buffer`, zero included. */
QVX_UNITS_API void qvx_q_unit_text(int unit, int form, char* buffer, int size);

/* A value converted by unit id for the procedural routines: a negative code takes a value in unit -code into
 * the unit of factor 1 (value times the factor), a positive code takes a value in the unit of factor 1 into
 * that unit (value over the factor). Code 0 and an unknown id leave the value as it is; a unit kind converts
 * by its display unit. The design routines use 16 (mm), 25 (mm2), 158 (kg/m), 214 (in) and 223 (in2). */
QVX_UNITS_API double qvx_convert_unit(double value, int code);

/* 1 when the unit set shows the unit in scientific (exponent) notation, else 0 (also for an unknown id). The
 * direction changes nothing. */
QVX_UNITS_API int qvx_get_unit_exponent(int unit, int direction);

/* The unit whose symbol or extra name is `text` (UTF-8, compared exactly: "mm", "kN/m2", "%"); -1 for a null
 * text or one that names no unit. `hint` is not used (callers pass 9999). */
QVX_UNITS_API int qvx_unit_fromText(const char* text, int hint);

/* The unit that a unit kind shows in under the current unit set (1001 gives 13, the metre, in unit set 0); a
 * concrete unit answers itself, an unknown id -1. The direction changes nothing. */
QVX_UNITS_API int qvx_unit_default(int unit, int direction);

/* Writes the units a value of `unit` may be given in into `units`, at most `capacity` of them, and answers how
 * many it wrote: a kind's member units, or every unit of a concrete unit's dimension. 0 for an unknown id or
 * no room. The mode is not used (callers pass 0). */
QVX_UNITS_API int qvx_unit_compatible(int unit, int mode, int* units, int capacity);

/* A stored value shown in `unit` (value over the unit's factor; a kind by its display unit) and back (value
 * times the factor). Unit 0 and unknown ids leave the value as it is. */
QVX_UNITS_API float qvx_val_qdb2user(float value, int unit);
QVX_UNITS_API float qvx_val_user2qdb(float value, int unit);
/* The same in double precision. A negative id names no unit either: the value stays as it is, where
 * qvx_convert_unit would take it as a direction. */
QVX_UNITS_API double qvx_val_qdb2user_d(double value, int unit);
QVX_UNITS_API double qvx_val_user2qdb_d(double value, int unit);

/* The unit set (0 to 9) that values are shown in and unit kinds answer for; 0 until set. */
QVX_UNITS_API int qvx_get_unitset(void);
/* The unit set (0 to 9) that typed input is read in (get_active_input_context); 0 until set. */
QVX_UNITS_API int qvx_get_typed_unitset(void);

/* Makes `unitset` the shown and the typed unit set when it is 0 to 9, and ignores any other number. Answers
 * the shown unit set in force afterwards. */
QVX_UNITS_API int qvx_set_unitset(int unitset);
/* The same for the shown or the typed unit set alone, each answering the one it sets. The core library's
 * settings 103 (shown) and 104 (typed) are these two. */
QVX_UNITS_API int qvx_set_shown_unitset(int unitset);
QVX_UNITS_API int qvx_set_typed_unitset(int unitset);

#ifdef __cplusplus
}
#endif
