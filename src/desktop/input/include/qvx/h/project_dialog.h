#pragma once
// The dialog data of a task: named dialogs holding named pages holding named entries, one input value each.
// Value handles; a null one answers "unassigned" and its setters do nothing. Where an undo puts a copy of a task
// (or of its group) back, the handles of its dialogs and pages find theirs again in the copy: the one of the same
// name with as many of the name in front of it. One the copy lacks answers as a null handle.

#include <QDomElement>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct QVX_H_ProjectFileData;
class QVX_H_ProjectDialogPage;

class QVX_H_ProjectDialog {
  public:
    QVX_H_ProjectDialog() = default;

    QString getName() const;
    void setName(const QString& name);
    QString getAttribut(const QString& name) const;
    void setAttribut(const QString& name, const QString& value);
    /// The first page of that name, made when missing.
    QVX_H_ProjectDialogPage getDialogPage(const QString& name) const;
    /// Adds a page without looking for one of that name.
    QVX_H_ProjectDialogPage addDialogPage(const QString& name) const;
    /// Empties `pages` and lists the pages whose names begin with `prefix` (case counts).
    void getDialogPagesLike(const QString& prefix, std::vector<QVX_H_ProjectDialogPage>& pages) const;
    void deletePage(const QString& name);
    void deletePages();
    void deletePagesLike(const QString& prefix);
    /// Deletes every page whose name `doomed` accepts, in one pass over the pages.
    void deletePagesWhere(const std::function<bool(const QString& name)>& doomed);
    bool isNull() const { return record_ == nullptr; }

  private:
    friend class QVX_H_ProjectTask;
    friend class QVX_H_ProjectFile;
    struct Record;
    QVX_H_ProjectDialog(std::weak_ptr<QVX_H_ProjectFileData> file, QDomElement element);
    /// Whether the handle has a dialog, found again where an undo put a copy of its task back; a handle of a
    /// dialog the copy lacks answers as a null one.
    bool live() const;
    /// A handle of a page of this dialog, which finds its page again as the dialog does.
    QVX_H_ProjectDialogPage pageHandle(QDomElement page) const;

    std::shared_ptr<Record> record_;
};

class QVX_H_ProjectDialogPage {
  public:
    QVX_H_ProjectDialogPage() = default;
    /// A page of `file` on `element` (a "page" of a dialog or of the QDB section).
    QVX_H_ProjectDialogPage(std::weak_ptr<QVX_H_ProjectFileData> file, QDomElement element);

    QString getName() const;
    QString getAttribut(const QString& name) const;
    void setAttribut(const QString& name, const QString& value);
    /// The value of the entry `name`, or `default_value`. Through one handle, reading, writing and deleting a
    /// page's entries in any order take time that grows with their number.
    QString getEntry(const QString& name, const QString& default_value) const;
    /// Sets the first entry of that name, or adds one.
    void setEntry(const QString& name, const QString& value);
    /// Adds an entry without looking for one of that name.
    void addEntry(const QString& name, const QString& value);
    /// Appends the values of the entries whose names begin with `prefix` (all for an empty one) to `values`.
    void getEntrysLike(const QString& prefix, std::vector<QString>& values) const;
    void deleteEntry(const QString& name);
    bool isNull() const { return record_ == nullptr; }

  private:
    friend class QVX_H_ProjectDialog;
    struct Record;
    /// Whether the handle has a page, found again where an undo put a copy of its task back; a handle of a page
    /// the copy lacks answers as a null one.
    bool live() const;

    std::shared_ptr<Record> record_;
};
