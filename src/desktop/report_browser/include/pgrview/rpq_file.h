#pragma once
// One report file of a report in memory, and the reader workstation through which it is read.

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <cstdint>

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
    /// Opens and activates the reader workstation, having taken the file's time and size just before. An already
    /// open record is reported and refused; when opening fails the record stays closed.
    bool open();
    /// Deactivates and closes the workstation; true when it was closed already.
    bool close();
    bool isOpen() const { return workstation_ > 0; }
    /// Whether the file was rewritten since last seen (its time or size differ); the new state is taken.
    /// A temporary copy never changes.
    bool changed();
    /// Takes the time and size the file had as it was opened last as those of the records read from it, so that
    /// a file replaced while it was being opened is not taken as read.
    void markRead();
    /// Whether the file still has the time and size it had when it was read last, so that the positions read
    /// from it still hold, also after a reload that was declined; a temporary copy always has.
    bool isAsRead() const;
    /// Whether `other` names this record's file: by the same name, or as a link to it or another spelling of
    /// its path.
    bool isFile(const QString& other) const;

    int workstation() const { return workstation_; }
    std::int64_t size = 0;
    unsigned flags = 0;
    QString path;
    QDateTime time;  ///< the modification time as last seen, to the file system's resolution
    /// A pasted graphic's: the title its reading gave a report that had none, which goes with it.
    QString givenTitle;

  private:
    int workstation_;
    QDateTime opened_time_;
    std::int64_t opened_size_ = -1;
    QDateTime read_time_;
    std::int64_t read_size_ = -1;
};
