#include "whole_records.h"

#include <algorithm>

namespace qvx::geo {
namespace {

/// Most records are short: one read into this many words, and a second only for a longer record.
constexpr std::size_t first_read_words = 640;

}  // namespace

WholeRecord read_whole_record(int index, q::Key key, int position, std::size_t max_words) {
    WholeRecord record;
    record.words.resize(std::min(first_read_words, max_words));
    q::ReadResult read = q::CORE_QDB_READ_WORDS(index, key, record.words, position);
    if (q::delivered(read.status) && read.length > read.delivered && read.delivered < max_words) {
        record.words.resize(std::min(read.length, max_words));
        constexpr int again = -1;
        read = q::CORE_QDB_READ_WORDS(index, key, record.words, again);
    }
    record.status = read.status;
    record.length = read.length;
    record.words.resize(q::delivered(read.status) ? read.delivered : 0);
    return record;
}

}  // namespace qvx::geo
