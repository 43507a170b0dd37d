/*
 * Lays a disk over SQLite's default one that can make reads of main database files fail. SQLite
 * opens a file through `open_file`, which places the real file right behind the wrapper and hands
 * SQLite a method table that forwards to it. Only `read_file` ever steps in, steered by one
 * process-wide flag that `FailingDisk` sets and clears. The forwarding functions rely on
 * `real_disk`, which is set when the layer is first made, before SQLite can call them.
 */
#include "qvx/q/testkit/failing_disk.h"

#include <sqlite3.h>

#include <atomic>

namespace qvx::q::testkit {
namespace {

std::atomic<bool> failing{false};
std::atomic<int> failed{0};

sqlite3_vfs* real_disk = nullptr;

/// A file of the failing disk: what SQLite sees, with the real file behind it in the same allocation.
struct File {
    sqlite3_file base;  // first, so that SQLite's pointer is one to a `File`
    sqlite3_file* real;
    // Fixed when the file is opened; false for journals, write-ahead logs and temporary files.
    bool database;
};

File& own(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}

sqlite3_file* real(sqlite3_file* file) {
    return own(file).real;
}

// Only the real file is closed here. Its memory is part of the block that SQLite allocated for the
// wrapper, so there is nothing to free.
int close_file(sqlite3_file* file) {
    return real(file)->pMethods->xClose(real(file));
}

int read_file(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // The error is returned before the real file is touched, so the buffer stays as it was. A read
    // that SQLite repeats counts again.
    if (own(file).database && failing) {
        ++failed;
        return SQLITE_IOERR_READ;
    }
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int write_file(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}

int truncate_file(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}

int sync_file(sqlite3_file* file, int flags) {
    return real(file)->pMethods->xSync(real(file), flags);
}

int file_size(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}

int lock_file(sqlite3_file* file, int level) {
    return real(file)->pMethods->xLock(real(file), level);
}

int unlock_file(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}

int check_reserved_lock(sqlite3_file* file, int* reserved) {
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}

// SQLite answers a request for the file pointer itself, with the wrapper. A read made directly
// through that pointer, as `file_change_counter` does, therefore passes through `read_file` and
// can fail and be counted too.
int file_control(sqlite3_file* file, int operation, void* argument) {
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}

int sector_size(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}

int device_characteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// This and the next three calls carry the shared index of write-ahead logging, so that mode works
// here as far as the real disk supports it.
int map_shared_memory(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, memory);
}

int lock_shared_memory(sqlite3_file* file, int offset, int count, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}

void shared_memory_barrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}

int unmap_shared_memory(sqlite3_file* file, int remove) {
    return real(file)->pMethods->xShmUnmap(real(file), remove);
}

// Version 2: no memory-mapped pages, so that every page is read through `read_file`.
const sqlite3_io_methods file_methods = {
    2,
    close_file,
    read_file,
    write_file,
    truncate_file,
    sync_file,
    file_size,
    lock_file,
    unlock_file,
    check_reserved_lock,
    file_control,
    sector_size,
    device_characteristics,
    map_shared_memory,
    lock_shared_memory,
    shared_memory_barrier,
    unmap_shared_memory,
    nullptr,
    nullptr,
};

int open_file(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* flags_out) {
    File& opened = own(file);
    // The real file starts at the first byte after the wrapper: with eight-byte pointers `File`
    // takes 24 bytes, so at offset 24.
    opened.real = reinterpret_cast<sqlite3_file*>(&opened + 1);
    opened.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // The real disk is passed in place of the wrapper's own pointer, because its functions may
    // look up their private data through it.
    const int result = real_disk->xOpen(real_disk, name, opened.real, flags, flags_out);
    // SQLite closes a file whose methods are set, also after a failed open; the real file decides.
    opened.base.pMethods = opened.real->pMethods ? &file_methods : nullptr;
    return result;
}

int delete_file(sqlite3_vfs*, const char* name, int sync) {
    return real_disk->xDelete(real_disk, name, sync);
}

int access_file(sqlite3_vfs*, const char* name, int flags, int* result) {
    return real_disk->xAccess(real_disk, name, flags, result);
}

int full_path(sqlite3_vfs*, const char* name, int size, char* path) {
    return real_disk->xFullPathname(real_disk, name, size, path);
}

void* open_library(sqlite3_vfs*, const char* name) {
    return real_disk->xDlOpen(real_disk, name);
}

void library_error(sqlite3_vfs*, int size, char* message) {
    real_disk->xDlError(real_disk, size, message);
}

void (*library_symbol(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return real_disk->xDlSym(real_disk, library, symbol);
}

void close_library(sqlite3_vfs*, void* library) {
    real_disk->xDlClose(real_disk, library);
}

int randomness(sqlite3_vfs*, int size, char* bytes) {
    return real_disk->xRandomness(real_disk, size, bytes);
}

int sleep_for(sqlite3_vfs*, int microseconds) {
    return real_disk->xSleep(real_disk, microseconds);
}

int current_time(sqlite3_vfs*, double* time) {
    return real_disk->xCurrentTime(real_disk, time);
}

int last_error(sqlite3_vfs*, int size, char* message) {
    return real_disk->xGetLastError(real_disk, size, message);
}

int current_time_64(sqlite3_vfs*, sqlite3_int64* time) {
    return real_disk->xCurrentTimeInt64(real_disk, time);
}

/// The failing disk, made over the default one at the first use and kept for the program's life: files opened
/// through it may outlive every `FailingDisk`.
sqlite3_vfs& failing_disk() {
    static sqlite3_vfs disk = [] {
        // This must run before the layer is registered as the default, or the layer would find
        // itself and forward to itself without end. The constructor keeps that order, since
        // `failing_disk()` is evaluated as an argument of the registering call.
        real_disk = sqlite3_vfs_find(nullptr);
        sqlite3_vfs made{};
        // Version 2 is the one that adds `xCurrentTimeInt64`; the system-call hooks of version 3
        // are not offered.
        made.iVersion = 2;
        // SQLite allocates this many bytes for each file, so the size must cover the wrapper and
        // the real file together.
        made.szOsFile = static_cast<int>(sizeof(File)) + real_disk->szOsFile;
        made.mxPathname = real_disk->mxPathname;
        made.zName = "qvx_failing_disk";
        made.xOpen = open_file;
        made.xDelete = delete_file;
        made.xAccess = access_file;
        made.xFullPathname = full_path;
        made.xDlOpen = open_library;
        made.xDlError = library_error;
        made.xDlSym = library_symbol;
        made.xDlClose = close_library;
        made.xRandomness = randomness;
        made.xSleep = sleep_for;
        made.xCurrentTime = current_time;
        made.xGetLastError = last_error;
        made.xCurrentTimeInt64 = current_time_64;
        return made;
    }();
    return disk;
}

}  // namespace

// SQLite allocates files aligned for eight bytes; the real file behind a `File` starts at such a boundary too.
static_assert(sizeof(File) % alignof(sqlite3_int64) == 0);

FailingDisk::FailingDisk() {
    // The 1 makes this the default disk, which connections opened without naming a disk then use.
    // Files already open stay on the disk they were opened with.
    sqlite3_vfs_register(&failing_disk(), 1);
    failing = false;
    failed = 0;
}

FailingDisk::~FailingDisk() {
    failing = false;
    // The real disk becomes the default again first, so that SQLite need not pick a new one when
    // the layer goes. Unregistering only takes the layer off SQLite's list; files still open keep
    // calling its functions.
    sqlite3_vfs_register(real_disk, 1);
    sqlite3_vfs_unregister(&failing_disk());
}

void FailingDisk::fail_reads() {
    failing = true;
}

void FailingDisk::heal() {
    failing = false;
}

// The count survives `heal()` and starts again at 0 with the next `FailingDisk`.
int FailingDisk::failures() const {
    return failed;
}

}  // namespace qvx::q::testkit
