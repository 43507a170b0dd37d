#pragma once

// The exported functions of the design library for actions and load cases: what the result-database elements
// and the programs that define load cases call. They forward to the routines of qvx/d/actions.h,
// loadcase_info.h, factor_selection.h, load_types.h, loadcase_deletion.h and action_definition.h. Texts with
// a size get a NUL at size - 1; with a size of 0 or less they are not written. Nothing thrown leaves them.

#include <qvx/results/record_layouts.h>

#include <string>

using qvx::results::records::tagQDB_LC_ACT;

#define QVX_D_LOADCASE_API extern "C" __attribute__((visibility("default")))

/// The base index of an action (`ACT_TYPE_ENUM`).
QVX_D_LOADCASE_API int qvx_dlib_act_enum(int action);
/// Fills `record` for `action` and answers the status of `QDB_ACT_INFO`; action 0 sets up the combination
/// state. Answers 0 without setting up while no design code is set.
QVX_D_LOADCASE_API int qvx_dlib_lcact_info(int action, tagQDB_LC_ACT* record);
/// `qvx_dlib_lcact_info`, which sets `read_failed` (when given) to 1 where a read that the answer rests on failed
/// (`qvx::d::action_info`), else to 0: for the libraries that must tell an action that cannot be read from a
/// type without one. A call that throws answers -1 and a failed read.
QVX_D_LOADCASE_API int qvx_dlib_lcact_info_reads(int action, tagQDB_LC_ACT* record, int* read_failed);
/// Defines and stores an action (`QDB_ACT_INIT`); the result also into the 32 bits of `result[0]`.
QVX_D_LOADCASE_API int qvx_dlib_act_init(int action, tagQDB_LC_ACT* record, float* result);

/// The title (size - 1 characters) and the action code (four characters and a NUL: 5 bytes) of a load case.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_bez(int loadcase, char* title, int size, char* code);
/// The program that defined a load case (size - 1 characters) and its second number.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_creator(int loadcase, char* text, int size, int* number);
/// Five eigenvalue words.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_eig(int loadcase, float* words);
/// The four load factors.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_fak(int loadcase, float* factors);
/// The two construction stages.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_iba(int loadcase, int* stages);
/// Kind, action, calculation theory and primary load case.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_kind(int loadcase, int* kind, int* ityp, int* theo, int* plc);
/// The seven load-case factors gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_psi(int loadcase, float* factors);
/// Words 7 to 22 of the control record.
QVX_D_LOADCASE_API void qvx_dlib_lf_info_rlf(int loadcase, float* words);
/// The table index of an action (`LF_TYPE_ENUM`).
QVX_D_LOADCASE_API int qvx_dlib_lftype_enum(int action);
/// The four characters of an action's code, blanks kept. A C++ call: no C caller can take a `std::string`.
__attribute__((visibility("default"))) std::string qvx_dlib_lt_enum_typ(int action);

/// Removes a load case from a database.
QVX_D_LOADCASE_API void qvx_dlib_qdb_del_lf(int database, int loadcase);
/// The product of the selected load-case factors for a load value.
QVX_D_LOADCASE_API float qvx_dlib_qdb_lf_fakt(int selector, float load_value, float* factors);
/// The selector of a factor name of four characters held in one word.
QVX_D_LOADCASE_API int qvx_dlib_qdb_lf_fakt_enum(int name);
/// The text of a selector's factors (size - 1 bytes).
QVX_D_LOADCASE_API void qvx_dlib_qdb_lf_fakt_txt(int selector, char* text, int size);
/// The main key in use of 36 and 38; with `move` above 0 the records of 36 are moved to 38.
QVX_D_LOADCASE_API void qvx_dlib_kwlar(int* main_key, int move);
/// One load type of a main key per call (`QVX_LTYPE_INFO`): control of 3 and result of 8 integers; its name
/// (9 bytes) and description (57 bytes) as NUL-terminated texts.
QVX_D_LOADCASE_API void qvx_dlib_ltype_info(int main_key, int* control, int* result, char* name,
                                            char* description);
