#pragma once
// The base of the module's documents: a file that can be opened, a modified flag, and a close that ends the
// document. Documents have no views; the report browser shows the report files they write.

#include <QString>

class CDocument {
  public:
    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    /// False when the file cannot be read; otherwise empties the document, clears the modified flag and
    /// answers true. Reading the file is the derived document's work.
    virtual bool OnOpenDocument(const QString& path);
    /// Ends the document: it is deleted, so the caller must not touch it afterwards.
    virtual void OnCloseDocument();
    /// Whether the document may close; a document without a file of its own to save always may.
    virtual bool SaveModified();
    /// Empties the document; nothing here.
    virtual void DeleteContents();

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  private:
    bool modified_ = false;
};
