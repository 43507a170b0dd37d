#pragma once
// The key under which a project database keeps a drawing.

#include <QString>

namespace qvx::project::server {

/// The key of the drawing file `name` in the project database at `database_path`, both read with "\" as
/// "/". For a drawing in the database's folder it is the drawing's name without its extension; for one
/// in a folder below, that folder relative to the database's, upper-cased, followed by the name ("SUB/b");
/// for any other the whole of `name`. Folders compare without case.
QString drawing_key(const QString& name, const QString& database_path);

}  // namespace qvx::project::server
