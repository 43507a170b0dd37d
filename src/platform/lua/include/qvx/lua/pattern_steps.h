#pragma once
// How long a Lua pattern search may take at worst, known before it runs.

#include <cstddef>
#include <string_view>

namespace qvx::lua {

/// An estimate of the most character steps Lua's matcher takes to search a subject of `subject_length`
/// characters for `pattern`, trying every start position unless the pattern begins with "^" and
/// `anchor_honoured` (string.gmatch reads "^" as a character). Each "*", "+" or "-" item may end anywhere in
/// the subject; it counts as sharing the subject with the others unless what follows it goes on from at
/// most one of those ends: the pattern's end, a final "$", or one mandatory character of a class its own
/// class never matches. k items sharing n characters try (n + k)! / (n! k!) ways at one start. A scan that
/// can fail afterwards ("%s+x", "%b()" wherever it stands) counts as one such item, a "?" that shares doubles
/// the count, and a back reference compares, at each way, as many characters as its capture may hold (the whole
/// subject where the capture is not closed before it), 64 a step. A tail of ".*" or ".-" followed only by items
/// that may match nothing at the end ("(.-)%s*$") matches wherever it is reached, so what comes before it is
/// tried only once. Each way walks the pattern's items, so a pattern without repeated items still takes as many
/// steps as it has items at each start. A malformed pattern is estimated as far as it reads; the matcher
/// reports its fault itself.
double worst_case_pattern_steps(std::string_view pattern, std::size_t subject_length, bool anchor_honoured);

/// The same estimate for searching `subject` itself: a single-character item may end only within the longest run
/// of its class in the subject, and a "%b" scans no further than the longest scan from one of its opening
/// characters, so trims, splits and captures over texts of short words and gaps count in proportion to the
/// subject, however long it is. The first counted item of an unanchored search, after single characters only,
/// and the one after the first sharing item of an anchored one, are reached from places that all differ: each
/// place is charged with the run from there, so a long run costs its length squared over two, once, not at
/// every place. A run that ends the subject, before items that may match nothing there, ends the search and
/// counts its length; a lazy item before single characters to the pattern's end walks no further than their
/// next match. A back reference's capture holds no more than the runs its items reach. Each class looked for takes one
/// pass over the subject (and a pass for each such character), counted as one step a character in the answer; where the
/// passes would go beyond `steps_allowed`, the remaining items count as reaching the whole subject, with no
/// pass.
/// At most worst_case_pattern_steps() for the subject's length and the passes taken.
double worst_case_pattern_steps_in(std::string_view pattern, std::string_view subject, bool anchor_honoured,
                                   double steps_allowed);

/// The most steps, in the same measure, that a plain find (string.find with its plain flag) of a needle of
/// `needle_length` characters takes in a subject of `subject_length`: at each start it may compare the
/// whole needle.
double worst_case_plain_find_steps(std::size_t needle_length, std::size_t subject_length);

}  // namespace qvx::lua
