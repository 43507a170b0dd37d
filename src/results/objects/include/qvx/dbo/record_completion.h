#pragma once

// Completions of compactly stored result records, applied by their record heads before the items read a
// record. A completion works on the record buffer (32-bit words, floats unless said otherwise) and the number
// of words read: it sets words that were not read to the undefined value -99999 and derives further words
// behind the stored ones, which the head then reads as part of a longer record. The buffer must hold the
// completed length: 88 words for `completeQUAD_NRI`, 87 `completeQUAD_REI`, 50 `completeBEAM_DES`, 314
// `completeBEAM_RFC`, 30 the beam stress records, 31 `completeBEAM__SP`, 53 `completeGRP_LC_0` and
// `completeSPRI_RES`, 21 `completeSLVL__RS`.

#include <cstdint>

class QVX_DBO_Elem;
class QVX_DBO_IterCros;

/// The angle of a reinforcement layer's direction word into `angle` (a float word): "   X" and "   0" give 0,
/// "   Y" and "  90" pi/2, a number of degrees that angle modulo 180 in radians; four blanks or an undefined
/// `amount` give -99999; "****" (a failed layer) makes `amount` 999999. The float -99999 and 0 stay as they are.
void decodeLayerDirection(std::int32_t word, std::int32_t& angle, std::int32_t& amount);

/// A quad reinforcement record at a node: the six layer angles in words 82 to 87 (from the direction words
/// 11 to 16 of the amounts 2, 3, 6, 4, 5, 7), the integer mask of failed or missing layers in word 81 (bits 8,
/// 16, 128, 32, 64, 256 for those amounts, 4 for a failed shear design in word 8; 1 and 2 when the third
/// layers 6 and 7 exist). Failed amounts become undefined.
void completeQUAD_NRI(std::int32_t* record, int words);
/// The same for the element form, whose words all lie one lower (mask in word 80, angles 81 to 86).
void completeQUAD_REI(std::int32_t* record, int words);

/// A beam design record: words 18 to 25 move to 40 to 47 when word 16 is 0; word 49 (integer) the rounded-up
/// class of word 39 (at most 4, 3 for values above 3 up to 4); word 48 word 38 cut to three decimals.
void completeBEAM_DES(std::int32_t* record, int words);

/// A beam reinforcement record after a header record whose word 1 is `header` (the version, stored in
/// integer word 79). With `sections` placed on the record's cross-section (word 1), the reinforcement of
/// groups 0 to 9 in words 82 to 91 with their kind texts, and the design warnings of the 15 layer pairs as
/// texts from word 122, in `language` (0 German, 1 English).
void completeBEAM_RFC(std::int32_t* record, int words, int header, QVX_DBO_IterCros* sections, int language);

/// A beam stress record: integer word 29 = word 1, modulo 1024 for words 1 from 1024 to 4095.
void completeBeamStressRecord(std::int32_t* record, int words);
/// A beam section stress record: integer word 29 = word 1 - 92.
void completeBEAM__SC(std::int32_t* record, int words);
/// A beam section point record: integer word 29 = word 1, word 30 = word 4 - word 3 (undefined unless both are
/// defined).
void completeBEAM__SP(std::int32_t* record, int words);

/// A group summary record, whose words 39 to 47 hold the group's counts, for a database holding the element
/// kinds `kinds` (bits 1 beams, 2 springs, 4 trusses, 8 cables, 16 pipes, 32 quads, 64 bricks, 128 boundary
/// elements, 512 constraints): decodes the flag word 7 into words 48 to 52 and makes values its flags
/// exclude undefined; the counts of kinds the database lacks become the integer -99999.
void completeGRP_LC_0(std::int32_t* record, int words, int kinds);

/// A node load record: false for a record that is none (no node, a wrong code in word 1, a value above 1e16).
/// Words 2 and 3 are multiplied by `factor` (unless it is -99999) once: word 1 gains 1000000 as the mark.
bool completeNODE_L_V(std::int32_t* record, int words, float factor, int unused);

/// A storey level result: words 18, 19, 20 the lengths of the vectors in words (4, 5), (10, 11), (14, 15);
/// the words up to 17 that were not read are undefined.
void completeSLVL__RS(std::int32_t* record, int words);

/// A spring result: words 1, 6 and 7 along the axis of the spring of word 0 (from `springs`) as the vectors of
/// words 44 to 46, 47 to 49 and 50 to 52, the first and the last plus the components in words 3 to 5 and 9 to
/// 11. A sum is undefined only when all its terms are. The words up to 43 that were not read are undefined.
void completeSPRI_RES(std::int32_t* record, int words, QVX_DBO_Elem* springs);
