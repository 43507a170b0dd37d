// Section records one after the other: through the database cursor, from memory, or from a section reader.

#include "qvx/h/sections/record_stream.h"

#include <algorithm>

#include "qvx/d/structure/section_reader.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/status.h"

namespace qvx::h::sections {

// Delivers section records one at a time from a database cursor, a list in memory or a section
// reader. Each `next` fills a buffer, sets `length` to its valid words and returns a status as an
// integer. The cursor's position lives in the database, the list keeps an index, and the reader
// keeps its last result for repeating.
int fill_buffer(std::span<const Word> record, RecordBuffer& buffer, int& length) {
    const std::size_t copied = std::min(record.size(), section_record_words);
    buffer.fill(0);
    std::copy_n(record.begin(), copied, buffer.begin());
    length = static_cast<int>(copied);
    return q::to_int(record.size() > copied ? q::Status::truncated : q::Status::ok);
}

int CursorStream::next(RecordBuffer& buffer, int& length) {
    buffer.fill(0);
    const q::ReadResult read = q::CORE_QDB_READ_WORDS(database_, {section_key_high, section_},
                                                      std::span<Word>(buffer).first(section_record_words), 1);
    length = q::delivered(read.status) ? static_cast<int>(read.delivered) : 0;
    return q::to_int(read.status);
}

void CursorStream::step_back() {
    // The empty span takes no words; the call is made for its -1, where `next` passes 1.
    q::CORE_QDB_READ_WORDS(database_, {section_key_high, section_}, std::span<Word>(), -1);
}

int ListStream::next(RecordBuffer& buffer, int& length) {
    // The end leaves `next_` unchanged, so a `step_back` after it makes the last record come
    // again.
    if (next_ >= records_.size()) {
        buffer.fill(0);
        length = 0;
        return q::to_int(q::Status::end_of_key);
    }
    return fill_buffer(records_[next_++], buffer, length);
}

// The tail belongs to the record before `next_`, the one `next` just delivered; writing through
// the span changes the list's own record.
std::span<Word> ListStream::beyond_buffer() const {
    if (next_ == 0 || next_ > records_.size() || records_[next_ - 1].size() <= section_record_words) {
        return {};
    }
    return std::span<Word>(records_[next_ - 1]).subspan(section_record_words);
}

void ListStream::step_back() {
    if (next_ > 0) {
        --next_;
    }
}

int ReaderStream::next(RecordBuffer& buffer, int& length) {
    // A put-back record is repeated once with its status and length, without advancing the reader.
    if (!put_back_) {
        const d::structure::SectionRecordRead read =
            reader_.QDB_SECT_READER_GET(last_, static_cast<int>(section_record_words));
        last_status_ = read.status;
        last_length_ = read.length;
    }
    put_back_ = false;
    buffer = last_;
    length = last_length_;
    return last_status_;
}

}  // namespace qvx::h::sections
