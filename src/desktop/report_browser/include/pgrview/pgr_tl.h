#pragma once
// The chapter settings file (".pgr") beside a report: which modules and entries are active and expanded, the
// pictures and texts the user inserted, the lines inserted or removed, the text view's display switches and
// the positions of both views. One record a line, words separated by blanks; see docs/report-browser.md.

#include <QImage>
#include <QString>
#include <QStringList>

#include "qvx/t/text_list.h"

class QTreeView;
class RpqLineList;
class RpqModel;
class RpqNode;

class PgrTL : public QVX_T_Liste {
  public:
    /// Reads the file; a missing or foreign one gives the header, the default "SHOW" line and "ENDE". A file that
    /// cannot be read gives them too, set aside, so that it is never written over.
    explicit PgrTL(const QString& fileName);

    /// Whether the file began with the header, or a module group has been written.
    bool valid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    /// Sets the list aside, for a text export: from now on it reads and writes nothing.
    void setAside();
    /// Whether the file holds lines that do not begin with the header: a file of something else, which the defaults
    /// would be written over.
    bool foreign() const { return foreign_; }
    /// Whether the file is there but could not be read (the read has named it), so that it is set aside.
    bool unreadable() const { return unreadable_; }

    /// The text view's display switches (bit 0 echo, 1 errors, 2 warnings, 3 statistics, 4 table of contents,
    /// 5 legend), from the "SHOW" line, else from the options' view flags.
    int readShow() const;
    /// The five "PAGE" values; false without a "PAGE" line of six words.
    bool readPage(int* page, int* constant, int* hScroll, int* vScroll, int* picture) const;
    void writeShow(int displayFlags, int printFlags);
    void writePage(int textPage, int constant, int hScroll, int vScroll, int picture);
    /// Writes the group of a module that has a module name, in place of an older group of that name.
    void writeModule(RpqNode* module, RpqModel* model, QTreeView* tree);
    /// Applies the file to the tree; the number of entries it inserted.
    int applyTo(RpqModel* model, QTreeView* tree);
    /// Keeps only the first group of each module name.
    void removeDuplicateModules();

    /// Makes the group of the module the one read; its state, or -1.
    int findModule(const QString& key, const QString& name);
    /// The next record of the group for an entry titled `title`: a "KAPT" record of that title (its "EDIT"
    /// records applied to `lines` when they fit), or a picture or text record (+0x10 "IMAG", +0x20 "INSE",
    /// +0x40 "TEXT"). Its state, and its index in `index`; -1 at the group's end. An empty title is looked for as
    /// any other.
    int nextItemRecord(const QString& title, int* index, RpqLineList* lines);
    /// The "IMAG" record read last: its state, or -1 when the picture cannot be had. A bare file name is looked
    /// for in this file's folder, beside the report; `path` is the name as stored.
    int readPictureFile(QString* caption, QString* path, QImage* image, int* index);
    /// The "INSE" record read last with its data lines: its state, or -1 when they are incomplete.
    int readPictureData(QString* caption, QImage* image, int* index);
    /// The lines of the text record read last.
    QStringList readTexts() const;

    /// The bytes of a pasted picture as data lines of at most 496 characters.
    static QStringList encodePictureData(const QByteArray& bytes);

  private:
    QVX_T_Zeile* findRecord(const char* keyword) const;
    QVX_T_Zeile* groupEnd(QVX_T_Zeile* group) const;
    void deleteGroupBody(QVX_T_Zeile* group);
    QVX_T_Zeile* writeEntry(QVX_T_Zeile* after, RpqNode* entry, int index, int state);
    void applyEdits(RpqLineList* lines);
    int applyEntries(RpqModel* model, QTreeView* tree, RpqNode* module, bool fresh, bool expanded);
    QVX_T_Zeile* afterData(QVX_T_Zeile* line) const;

    bool valid_ = false;
    bool set_aside_ = false;
    bool foreign_ = false;
    bool unreadable_ = false;
    QVX_T_Zeile* reading_ = nullptr;
    QVX_T_Zeile* group_end_ = nullptr;
    QVX_T_Zeile* text_first_ = nullptr;  ///< the first line of the text record read last
};
