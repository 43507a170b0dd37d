#pragma once

// The core library's operations under the names the procedural geometry routines call them by. Each forwards
// to the typed interface (database.h, databases.h, text.h, messages.h, printer.h), whose rules hold; an index
// names a database of `databases()`.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "qvx/q/database.h"
#include "qvx/q/key.h"
#include "qvx/q/status.h"

namespace qvx::q {

/// The length of the names in the axis-variable and item records.
inline constexpr std::size_t record_name_characters = 16;

/// The index of the current database (the selector is -1).
int CORE_QDB_INDEX(int selector = -1);

/// Moves `key` to the next (direction 1) or previous (-1) key that holds records, into the next kind when its
/// kind has no further key. False, and (0, 0), when there is none or no database is open under `index`; throws
/// `StorageError` where the keys cannot be read.
bool CORE_QDB_NEXT_KEY(int index, Key& key, int direction);

/// Reads a record of `key` through its cursor into `buffer` (see `Database::read`); `no_database` when no
/// database is open under `index`. The work database's key 0 is the scratch area.
ReadResult CORE_QDB_READ_WORDS(int index, Key key, std::span<Word> buffer, int position);

/// The same into a buffer of any word-sized record layout, such as an array of reals or of layout structs.
template <class Element>
ReadResult CORE_QDB_READ(int index, Key key, std::span<Element> buffer, int position) {
    static_assert(std::is_trivially_copyable_v<Element> && sizeof(Element) % sizeof(Word) == 0);
    const std::span<Word> words(reinterpret_cast<Word*>(buffer.data()), buffer.size_bytes() / sizeof(Word));
    return CORE_QDB_READ_WORDS(index, key, words, position);
}

/// Writes a record through the key's cursor: mode 0 the only record (none empty the key), 1 appended, -1 over
/// the record read last.
Status CORE_QDB_WRITE_WORDS(int index, Key key, std::span<const Word> record, int mode);

template <class Element>
Status CORE_QDB_WRITE(int index, Key key, std::span<const Element> record, int mode) {
    static_assert(std::is_trivially_copyable_v<Element> && sizeof(Element) % sizeof(Word) == 0);
    const std::span<const Word> words(reinterpret_cast<const Word*>(record.data()), record.size_bytes() / sizeof(Word));
    return CORE_QDB_WRITE_WORDS(index, key, words, mode);
}

/// Ends the access to a key: drops its cursor.
void CORE_QDB_RELEASE_KEY(int index, Key key);

/// Reports the failed allocation (message `number`, usually 10901) and throws `AllocationFailed`.
[[noreturn]] void CORE_ALLOC_FAILED(int number, std::string_view routine);

/// Reports a numbered message with its integer values and returns.
void CORE_MESSAGE(int code, std::string_view text, std::span<const int> values = {});

/// The characters packed in the words (16 for a record name).
std::string CORE_WORDS_TO_TEXT(std::span<const Word> words, std::size_t characters = record_name_characters);
/// Packs the characters into the words, blank-padded.
void CORE_TEXT_TO_WORDS(std::span<Word> words, std::string_view text, std::size_t characters = record_name_characters);

/// The integer code of a name in record words (see `text_code`).
Word CORE_TEXT_CODE(std::span<const Word> words);

/// The trace-line fields of the process's line printer (see `LinePrinter`).
void CORE_PRINT_TEXT(std::string_view text, std::optional<int> width = std::nullopt);
void CORE_PRINT_INT(long long value, int width);
void CORE_PRINT_REAL(double value, double format_code);
void CORE_PRINT_END();

}  // namespace qvx::q
