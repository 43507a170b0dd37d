// The flat functions of the cross-section reader: a reader behind an opaque handle.

#include <algorithm>
#include <new>
#include <string>

#include "guarded.h"
#include "qvx/d/c_api.h"
#include "qvx/d/structure/section_reader.h"
#include "qvx/q/status.h"
#include "qvx/q/text.h"

namespace structure = qvx::d::structure;

namespace {

using qvx::d::exports::guarded;

// Rewind and get answer this for a null handle, and get also for a null area. The other queries
// answer -1 instead.
constexpr int null_handle_status = 90;
/// The flat functions hand out this many characters of a title.
constexpr std::size_t flat_title_characters = 32;

// The cast is unchecked, so the handle must be null or one that allocate stored. A null handle
// comes out as a null pointer, which callers have to test before use.
structure::QDB_SECT_READER* reader_of(void* handle) {
    return static_cast<structure::QDB_SECT_READER*>(handle);
}

/// Packs the first 32 characters of `title` into `words`, or zeroes them when there is no title.
void put_title(const std::optional<std::string>& title, int* words, int count) {
    // A count of zero or less has to stop here, because a negative one would turn into a huge size
    // in the cast below.
    if (!words || count <= 0) {
        return;
    }
    const std::span<qvx::q::Word> target(words, static_cast<std::size_t>(count));
    // Zeroing comes first, so the words are already the complete answer when there is no title.
    std::fill(target.begin(), target.end(), 0);
    if (title) {
        // The room is counted in characters, four to a word: 8 words hold the full 32, while 4
        // words leave room for only 16.
        qvx::q::pack_text(title->substr(0, qvx::q::whole_characters(*title, flat_title_characters)),
                          target.size() * 4, target);
    }
}

// Shared frame of the two title queries. `query` gets the reader, an empty title to fill and a
// flag to raise when the title counts. Its return value is passed on untouched, whether or not a
// title was found. A null handle gives -1, and the caller's words are zeroed then too, so they
// never keep stale text.
template <class Query>
int title_query(void* handle, int* words, int count, Query&& query) {
    structure::QDB_SECT_READER* reader = reader_of(handle);
    if (!reader) {
        put_title(std::nullopt, words, count);
        return -1;
    }
    std::string title;
    bool copied = false;
    const int result = query(*reader, title, copied);
    put_title(copied ? std::optional<std::string>(title) : std::nullopt, words, count);
    return result;
}

}  // namespace

extern "C" {

// `*handle` is overwritten without being looked at, so a reader still held there must be
// deallocated first or it is lost. When memory runs out the handle becomes null, which the other
// functions accept.
void qdb_sect_reader_c_allocate(void** handle) {
    if (handle) {
        *handle = new (std::nothrow) structure::QDB_SECT_READER();
    }
}

// Nulling the caller's handle makes a second call with it do nothing. Copies of the handle kept
// elsewhere are not nulled and must not be used afterwards.
void qdb_sect_reader_c_deallocate(void** handle) {
    if (handle && *handle) {
        delete reader_of(*handle);
        *handle = nullptr;
    }
}

int qdb_sect_reader_c_rewind(void* handle, int database, int section, int stage, int block, int flags) {
    structure::QDB_SECT_READER* reader = reader_of(handle);
    if (!reader) {
        return null_handle_status;
    }
    return guarded([&] { return reader->QDB_SECT_READER_REWIND(database, section, stage, block, flags); },
                   qvx::q::allocation_failed_status);
}

// `length` and `converted` may each be null when the caller does not want them. `area` is required
// and must have room for `section_area_words` integers, since the fixed-size span is built from
// the bare pointer without a check.
int qdb_sect_reader_c_get(void* handle, int* area, int* length, int max_length, int* converted) {
    structure::QDB_SECT_READER* reader = reader_of(handle);
    if (!reader || !area) {
        if (length) {
            *length = 0;
        }
        if (converted) {
            *converted = 0;
        }
        return null_handle_status;
    }
    // The fallback has the same shape as a real read, with length 0 and not converted, so the
    // lines below fill the outputs in the same way after a failure.
    const auto read = guarded(
        [&] {
            return reader->QDB_SECT_READER_GET(std::span<int, structure::section_area_words>(area, structure::section_area_words),
                                              max_length);
        },
        structure::SectionRecordRead{qvx::q::allocation_failed_status, 0, false});
    if (length) {
        *length = read.length;
    }
    if (converted) {
        *converted = read.converted ? 1 : 0;
    }
    return read.status;
}

int qdb_sect_reader_c_block(void* handle) {
    return handle ? reader_of(handle)->QDB_SECT_READER_BLOCK() : -1;
}

int qdb_sect_reader_c_grp(void* handle) {
    return handle ? reader_of(handle)->QDB_SECT_READER_GRP() : -1;
}

int qdb_sect_reader_c_ics(void* handle) {
    return handle ? reader_of(handle)->QDB_SECT_READER_ICS() : -1;
}

int qdb_sect_reader_c_num_cs(void* handle) {
    return handle ? reader_of(handle)->QDB_SECT_READER_DEFDATA() : -1;
}

// `pair` must hold two integers. It is written for a null handle as well, as (-1, -1).
void qdb_sect_reader_c_cs(void* handle, int* pair, int index) {
    if (!pair) {
        return;
    }
    const structure::StagePair found = handle ? reader_of(handle)->QDB_SECT_READER_CS(index) : structure::StagePair{-1, -1};
    pair[0] = found[0];
    pair[1] = found[1];
}

int qdb_sect_reader_c_map_cs(void* handle, int stage, int* words, int count) {
    return title_query(handle, words, count, [&](const structure::QDB_SECT_READER& reader, std::string& title,
                                                 bool& copied) {
        const int entry = reader.QDB_SECT_READER_MAP_CS(stage, &title);
        // An empty title counts as none, so the words end up zeroed while the entry is still
        // answered.
        copied = !title.empty();
        return entry;
    });
}

int qdb_sect_reader_c_get_title(void* handle, int number, int* words, int count) {
    return title_query(handle, words, count, [&](const structure::QDB_SECT_READER& reader, std::string& title,
                                                 bool& copied) {
        const int result = reader.QDB_SECT_READER_GET_TITLE(number, &title);
        copied = !title.empty();
        return result;
    });
}

}  // extern "C"
