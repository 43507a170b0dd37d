#pragma once
// The C face of the report files: workstations, normalisation transformations and the metafile reader.
// Workstation ids are positive and of the caller's choosing; type 120 reads a report, 121 writes one.
// Unless a call says otherwise it answers 0 on success, and 1 to 5 as `qvx::report::WorkstationStatus` does.
// Null pointers are refused.

extern "C" {

#define QVX_REPORT_API __attribute__((visibility("default")))

/* Starts and ends the drawing system; the end closes every workstation. The error file is not used. */
QVX_REPORT_API int gks_open_kernel(const char* error_file, int unused);
QVX_REPORT_API void gks_close_kernel(void);

/* Workstations. `path` is UTF-8. */
QVX_REPORT_API int gks_open_ws(int workstation, const char* path, int type);
QVX_REPORT_API int gks_activate_ws(int workstation);
QVX_REPORT_API int gks_deactivate_ws(int workstation);
QVX_REPORT_API int gks_close_ws(int workstation);
/* A writer's open picture ends; a clear also writes a clear record. The flag is not used. */
QVX_REPORT_API int gks_clear_ws(int workstation, int flag);
QVX_REPORT_API int gks_update_ws(int workstation, int flag);
/* The workstation window in metres (its extent in mm becomes the picture's) and viewport. */
QVX_REPORT_API int gks_set_ws_window(int workstation, float xmin, float xmax, float ymin, float ymax);
QVX_REPORT_API int gks_set_ws_viewport(int workstation, float xmin, float xmax, float ymin, float ymax);

/* Normalisation transformations: the selected one's window is the drawing layer's. */
QVX_REPORT_API void gks_select_xform(int transformation);
QVX_REPORT_API void gks_set_window(int transformation, float xmin, float xmax, float ymin, float ymax);
QVX_REPORT_API void gks_set_viewport(int transformation, float xmin, float xmax, float ymin, float ymax);
/* A text at (x, y); `text` is UTF-8. */
QVX_REPORT_API void gks_text_xy(float x, float y, const char* text);
/* A picture name part (`final` 0) or the picture's caption (`final` 1) on writer `workstation`. */
QVX_REPORT_API int qvx_report_caption(int workstation, const char* text, int final);

/* The reader: the same workstations, of type 120. */
QVX_REPORT_API int gks_metafile_open_ws(int workstation, const char* path, int type);
QVX_REPORT_API int gks_metafile_activate_ws(int workstation);
QVX_REPORT_API int gks_metafile_deactivate_ws(int workstation);
QVX_REPORT_API int gks_metafile_close_ws(int workstation);
/* The number of modules and of pictures; 0 for a workstation that is no open reader. */
QVX_REPORT_API int gks_metafile_module_count(int workstation);
QVX_REPORT_API int gks_metafile_picture_count(int workstation);
/* To directory entry `entry` (module k is entry k + 1, entry 1 the file's start) or picture `number` (1 the
   file's first record, a later one its 'H' record). */
QVX_REPORT_API int gks_metafile_goto_module(int workstation, int entry);
QVX_REPORT_API int gks_metafile_goto_picture(int workstation, int number);
/* The position, for `gks_metafile_setpos`, which answers nonzero when it positioned the reader. */
QVX_REPORT_API int gks_metafile_getpos(int workstation, int* position);
QVX_REPORT_API int gks_metafile_setpos(int workstation, int position);
/* The position as block (position / 256) and offset (position % 256). */
QVX_REPORT_API int gks_metafile_getpos_ex(int workstation, int* block, int* offset);
/* The next record's kind and byte length, not consumed; answers the kind. Kind 0 at the end, above 255 at
   damage. */
QVX_REPORT_API int gks_metafile_peek_item(int workstation, int* kind, int* length);
QVX_REPORT_API int gks_metafile_skip_item(int workstation);
/* Consumes the next record. The counts and the length go in as the room (at most 10 integers, 2 reals and 4095
   text bytes are delivered) and come out as what was delivered; a longer text is cut before a UTF-8 character
   that does not fit whole, and ends with a zero when there is room for it. Answers the kind (0 at the end, above 255 at damage). */
QVX_REPORT_API int gks_metafile_read_item(int workstation, int* kind, int* integers, int* integer_count, float* reals,
                                          int* real_count, char* text, int* text_length);
/* Consumes the next record as a drawing primitive: head = {kind, points, 0, integers, 0, value} with the counts
   delivered (at most the room), the integers, and the points as three floats each. Answers the kind. */
QVX_REPORT_API int gks_metafile_read_primitive(int workstation, int integer_room, int point_room, int* head,
                                               int* integers, float* points);

/* The line printer of report output (see qvx/report/line_printer.h). Texts are UTF-8; `column` counts from 1 (0
   appends), `symbol` 1 makes "D" the diameter sign, `width` pads or cuts, attribute 32 makes a title line. */
QVX_REPORT_API void qvx_prt_init(void);
/* Starts a module of the report being written on the report unit (setting 210) with its module header and a
   fresh first page; `type` (121) is not used. 0 on success, 1 without a report. */
QVX_REPORT_API int qvx_report_start(int type);
QVX_REPORT_API void qvx_prt_text(int column, const char* text, int symbol, int width, int attributes);
QVX_REPORT_API void qvx_prt_char(int character, int count);
/* Ends the body line; the code (10, a line feed) is not used otherwise. */
QVX_REPORT_API void qvx_prt_posi(int code);
/* `count` empty lines, one for 0. */
QVX_REPORT_API void qvx_prt_nl(int count);
QVX_REPORT_API void qvx_prt_ueber_init(void);
QVX_REPORT_API void qvx_prt_ueber_text(int column, const char* text, int symbol, int width, int attributes);
QVX_REPORT_API void qvx_prt_ueber_char(int character, int count);
QVX_REPORT_API void qvx_prt_ueber_nl(int count);
/* A page feed; the code (10) is not used otherwise. */
QVX_REPORT_API void qvx_prt_eject(int code);
/* A new page unless `lines` lines are still free; the flag is not used. */
QVX_REPORT_API void qvx_prt_newpage(int lines, int flag);
QVX_REPORT_API void qvx_prt_temp_clear(void);
QVX_REPORT_API void qvx_prt_temp_text(int column, const char* text, int symbol, int width, int attributes);
QVX_REPORT_API void qvx_prt_temp_char(int character, int count);
/* The temporary line into `buffer` of `size` bytes, ended by a zero and cut at a character's start; its length. */
QVX_REPORT_API int qvx_prt_temp_getline(char* buffer, int size);

/* The run-time parameter `code` of the core library (101: the report language). */
QVX_REPORT_API int qvx_lib_getparam(int code);
}
