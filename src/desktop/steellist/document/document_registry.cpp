// The registry of the module's documents. An entry stays once made; closing a document empties it.

#include <map>
#include <utility>

#include "document/kolt_doc.h"
#include "qvx/q/paths.h"

namespace {

std::map<QString, CKoltDoc*>& registry() {
    static std::map<QString, CKoltDoc*> documents;
    return documents;
}

}  // namespace

QString CKoltDoc::registryKey(const QString& file) {
    return QString::fromStdString(qvx::q::normalize_path(file.toStdString())).toLower();
}

CKoltDoc* CKoltDoc::getDocument(const QString& file, bool create) {
    if (file.isEmpty())
        return nullptr;
    // Indexing inserts a null entry for an unknown key even without `create`, so null means no
    // document; the reference lets a new one be stored in place.
    CKoltDoc*& entry = registry()[registryKey(file)];
    if (!entry && create)
        entry = new CKoltDoc;
    return entry;
}

CKoltDoc* CKoltDoc::detachDocument(const QString& file) {
    if (file.isEmpty())
        return nullptr;
    // Nulling the entry before the caller closes the document keeps later lookups from returning a
    // deleted pointer.
    return std::exchange(registry()[registryKey(file)], nullptr);
}

std::vector<CKoltDoc*> CKoltDoc::detachAllDocuments() {
    std::vector<CKoltDoc*> documents;
    // Entries are nulled, not erased, so the iteration stays valid.
    for (auto& [key, document] : registry())
        if (document)
            documents.push_back(std::exchange(document, nullptr));
    return documents;
}
