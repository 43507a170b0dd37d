/*
 * Offers databases, messages, text packing and the line printer as free functions with plain
 * arguments. Each passes its work on and keeps no state here; the database calls look their index
 * up anew every time and answer for one that has nothing open.
 */
#include "qvx/q/core_calls.h"

#include "qvx/q/databases.h"
#include "qvx/q/messages.h"
#include "qvx/q/printer.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

std::optional<WriteMode> write_mode(int mode) {
    switch (mode) {
        case 0:
            return WriteMode::replace;
        case 1:
            return WriteMode::append;
        case -1:
            return WriteMode::replace_current;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The argument is ignored; the answer is the current index whatever is passed.
int CORE_QDB_INDEX(int) {
    return databases().current();
}

// A negative direction goes back, zero or a positive one forward. A storage failure leaves as an
// exception, whereas the read and write calls turn it into a status.
bool CORE_QDB_NEXT_KEY(int index, Key& key, int direction) {
    const Database* database = databases().find(index);
    std::optional<Key> found;
    if (database) {
        found = direction < 0 ? database->previous_key(key) : database->next_key(key);
    }
    // The key is overwritten even when none is found, so a caller must test the result before
    // going on from it.
    key = found.value_or(Key{});
    return found.has_value();
}

// Position 0 reads the first record, a positive one the record after the last read, and -1 that
// record again. With an empty buffer, 0 rewinds and -1 steps back.
ReadResult CORE_QDB_READ_WORDS(int index, Key key, std::span<Word> buffer, int position) {
    Database* database = databases().find(index);
    return database ? database->read(key, buffer, position) : ReadResult{Status::no_database};
}

Status CORE_QDB_WRITE_WORDS(int index, Key key, std::span<const Word> record, int mode) {
    Database* database = databases().find(index);
    const auto how = write_mode(mode);
    if (!database) {
        return Status::no_database;
    }
    // An empty record in mode 0 removes the key's records, while in mode 1 it is added as a record
    // of no words.
    return how ? database->write(key, record, *how) : Status::bad_argument;
}

// Drops the key's read position, so the next read with a positive position starts at the first
// record.
void CORE_QDB_RELEASE_KEY(int index, Key key) {
    if (Database* database = databases().find(index)) {
        database->release(key);
    }
}

void CORE_ALLOC_FAILED(int number, std::string_view routine) {
    alloc_failed(routine, number);
}

void CORE_MESSAGE(int code, std::string_view text, std::span<const int> values) {
    Message message = make_message(code, {}, text);
    message.integers.assign(values.begin(), values.end());
    report_message(message);
}

std::string CORE_WORDS_TO_TEXT(std::span<const Word> words, std::size_t characters) {
    return unpack_text(words, characters);
}

void CORE_TEXT_TO_WORDS(std::span<Word> words, std::string_view text, std::size_t characters) {
    pack_text(text, characters, words);
}

Word CORE_TEXT_CODE(std::span<const Word> words) {
    return text_code(words);
}

void CORE_PRINT_TEXT(std::string_view text, std::optional<int> width) {
    line_printer().text(text, width);
}

void CORE_PRINT_INT(long long value, int width) {
    line_printer().integer(value, width);
}

void CORE_PRINT_REAL(double value, double format_code) {
    line_printer().real(value, format_code);
}

void CORE_PRINT_END() {
    line_printer().end();
}

}  // namespace qvx::q
