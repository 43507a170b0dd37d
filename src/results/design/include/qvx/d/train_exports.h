#pragma once

// The exported functions of the design library for traffic load trains: reading and storing a train, the
// factors of a traffic group, the notional lanes, and the catalogue of train types and load items. They
// forward to the routines of qvx/d/train_records.h, train_builder.h, train_lanes.h and train_catalogue.h.
// A null pointer is an output not wanted (or, for a train, no train: nothing is done). Nothing thrown leaves
// them.

#include <qvx/results/record_layouts.h>

#include <string>

using qvx::results::records::tagQDB_LC_TRAI;

#define QVX_D_TRAIN_API extern "C" __attribute__((visibility("default")))

/// Reads the train of `loadcase` into `train[0]` (the head) and `train[1]` to `train[capacity]` (its loads,
/// fitted into the region of `region`: shift, upper and lower bound; all 0 when null) by the read options;
/// `count` gets the number of loads, also beyond the capacity, or -1 without a head, or the negated status of a
/// read that failed (-4 and below).
QVX_D_TRAIN_API void qvx_dlib_qdb_lft_get(int loadcase, tagQDB_LC_TRAI* const train, int capacity, int* count,
                                          float* const region, int options);
/// The five factors of a traffic group.
QVX_D_TRAIN_API void qvx_dlib_qdb_lft_gfak(int group, float* const factors);
/// Builds (`*count` 0) or takes (`*count` > 0) the items of `train` and stores the train under load case
/// `number` (see qvx::d::QDB_LFT_PUT); `train` has `capacity` item entries behind the head.
QVX_D_TRAIN_API void qvx_dlib_qdb_lft_put(int number, tagQDB_LC_TRAI* const train, int* count, int capacity);
/// Divides the cross section of `section` (reference, upper and lower limit, axis, upper and lower edge) into
/// the notional lanes of `rule`: `section` gets the whole cross section and then three values a lane (centre,
/// upper, lower limit), `lanes` the number of lanes and their identifiers. The caller sizes both arrays for
/// every lane its carriageway can have.
QVX_D_TRAIN_API void qvx_dlib_qdb_lft_width(int rule, float* section, int* lanes);
/// The 17 lane rules, eight characters each without NUL (136 bytes), and their count.
QVX_D_TRAIN_API void qvx_dlib_qdb_lft_width_info(int* names, int* count);
/// Proposes the head of a catalogue load item (see qvx::d::QVX_LTITEM_INFO): three codes in and out, three
/// head words and 28 parameters out. Answers the item's position or a negative status.
QVX_D_TRAIN_API int qvx_dlib_ltitem_info(int type, int item, int* const codes, int* const head_words,
                                         float* const parameters);
/// The name of a code: the text of its characters, or a real train's name, blank-padded to 127 characters
/// (mode not 0); mode 0 converts a blank text and leaves `name` all blanks.
QVX_D_TRAIN_API void qvx_dlib_lttyp_conv(int mode, int code, std::string& name);
/// Class, number, code word, name (32 characters in 8 words), code group and code count of a train type
/// (a type number, or 0 and -k for catalogue index k). When none is found the number is -1, the name's first
/// word 54 and the other outputs keep their values.
QVX_D_TRAIN_API void qvx_dlib_lttyp_info(int type, int* train_class, int* number, int* code, int* const name,
                                         int* group, int* code_count);
/// Unit, label (16 bytes in 4 words) and class of a parameter of a train type.
QVX_D_TRAIN_API void qvx_dlib_lttyp_infopar(int type, int parameter, int* unit, int* const label, int* parameter_class);
