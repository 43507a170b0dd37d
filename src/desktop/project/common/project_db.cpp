#include <qvx/project/project_db.h>

namespace {

// Set once, while the implementation's library loads, before any caller asks for a database.
QVX_CProjectDB::Factory registered_factory = nullptr;

}  // namespace

QVX_CProjectDB* QVX_CProjectDB::createProjectDB() { return registered_factory ? registered_factory() : nullptr; }

void QVX_CProjectDB::setFactory(Factory factory) {
    if (factory) {
        registered_factory = factory;
    }
}
