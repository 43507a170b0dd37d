#pragma once
// One report file of a report in memory, and the reader workstation through which it is read.

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <cstdint>

#include "pgrview/rpq_node.h"

class RpqFile {
    Q_DECLARE_TR_FUNCTIONS(RpqFile)

  public:
    /// The bits of `flags`.
    enum Flag : unsigned {
        Fresh = 0x1,          ///< read, or to be read again; cleared once the chapter settings are applied
        TemporaryCopy = 0x4,  ///< a temporary copy of a pasted graphic file
        TemplateEdited = 0x10,
    };

    /// A closed record of the file; its workstation id comes from the library-wide counter.
    explicit RpqFile(const QString& path, unsigned flags = 0);
    RpqFile(const RpqFile&) = delete;
    RpqFile& operator=(const RpqFile&) = delete;
    /// Closes the workstation when it is open.
    ~RpqFile();

    /// Takes the path (made absolute), its size and its modification time; true when the file exists and is
    /// not empty.
    bool init(const QString& path);
    /// Takes `copy`, just copied from the file, in its place, as `init` does. What was read of the file stands
    /// in the copy only where it still stood in the file, so that a copy of a file written anew since is not.
    bool initAsCopy(const QString& copy);
    /// Opens and activates the reader workstation, having taken the file's stamp just before. An already
    /// open record is reported and refused; when opening fails the record stays closed.
    bool open();
    /// Deactivates and closes the workstation; true when it was closed already.
    bool close();
    bool isOpen() const { return workstation_ > 0; }
    /// Whether the file was rewritten since last seen (its time, size or entry's change time differ); the new
    /// state is taken. A temporary copy never changes.
    bool changed();
    /// Takes the stamp the file had as it was opened last as that of the records read from it, so that a file
    /// replaced while it was being opened is not taken as read.
    void markRead();
    /// Whether the file still has the stamp it had when it was read last, so that the positions read from it
    /// still hold, also after a reload that was declined; a temporary copy always has.
    bool isAsRead() const;
    /// Whether `other` names this record's file: by the same name, or as a link to it or another spelling of
    /// its path.
    bool isFile(const QString& other) const;

    int workstation() const { return workstation_; }
    std::int64_t size = 0;
    unsigned flags = 0;
    const std::uint64_t serial = rpqNextSerial();
    QString path;
    QDateTime time;  ///< the modification time as last seen, to the file system's resolution
    /// A pasted graphic's: the title its reading gave a report that had none, which goes with it.
    QString givenTitle;
    /// The "[PAGEOFFSET]" items read from the file, counted into the report's as well: they no longer count once
    /// the file is read again.
    int pageOffsetItems = 0;

    /// What tells one state of the file from another: its modification time and size, and the time its entry
    /// changed last, which a file renamed into its place or given back an old modification time changes too.
    struct Stamp {
        QDateTime time;
        QDateTime changeTime;
        std::int64_t size = -1;
        bool operator==(const Stamp&) const = default;
    };

  private:
    int workstation_;
    QDateTime seen_change_time_;
    Stamp opened_;
    Stamp read_;
};
