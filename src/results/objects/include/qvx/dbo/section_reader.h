#pragma once

// The cross-section reader of the structural-system utilities behind a handle that the element readers of a
// database keep.

/// Reads the records of one cross-section (key (9, section)) in order.
class QdbSectReader {
  public:
    QdbSectReader();
    ~QdbSectReader();
    QdbSectReader(const QdbSectReader&) = delete;
    QdbSectReader& operator=(const QdbSectReader&) = delete;

    /// The next record into `buffer`, at most `maxBytes` bytes; `byteCount` receives the bytes delivered and
    /// `status` 1 when the record was brought from an older layout (each when given). Answers the reader's
    /// code: 0 a record, 1 a record whose continuation did not fit, 2 and up none, 90 without a reader.
    int get(void* buffer, int* byteCount, int maxBytes, int* status);
    /// Positions the reader on section `section` of database `db` with the reader's stage, block and options;
    /// answers 0, -1 for a stage before the section's first, or the database's code.
    int rewind(int db, int section, int stage, int block, int flags);

  private:
    void* handle_ = nullptr;
};
