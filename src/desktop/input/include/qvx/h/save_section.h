#pragma once

// The library's one entry to the cross-section routines.

extern "C" {

/// Copies section `*source_section` of the database open under `*source_index` into section
/// `*target_section` of the work database (index 0), with the section's generated and auxiliary records,
/// its header and type record left out or cut. Answers 0 when copied, 2 after a mirrored reference point, 3
/// when the source holds no such section, 4 when the target could not be written (it is then as it was), 5
/// when no database is open under the source index, 6 for a null argument and 128 when memory ran out.
int qvx_h_save_section_raw(const int* source_index, const int* source_section, const int* target_section);
}
