// Feeds arbitrary bytes to the report browser as a report file: it reads the chapter tree alone and the whole
// report, loads every module and asks every entry of the tree for what the views show. A damaged report may
// give less or nothing, but every node it gives hangs in the tree.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QModelIndex>
#include <QString>

#include "fuzz_support.h"
#include "qt_fuzz_support.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"

namespace {

void fail_unless(bool sound, const char* what) {
    if (!sound) {
        std::fprintf(stderr, "report fuzz: %s\n", what);
        std::abort();
    }
}

void read(const QString& path, bool treeOnly) {
    RpqModel model;
    model.reading.treeOnly = treeOnly;
    RpqFile* file = model.addFile(path);
    if (!file) {
        return;
    }
    int index = -1;
    model.readFile(file, index);
    for (RpqNode* node : model.flatNodes()) {
        fail_unless(node->parent != nullptr, "a node outside the tree");
    }
    for (RpqNode* module : model.moduleList()) {
        model.loadModule(module, true);
    }
    for (const QModelIndex& entry : model.allIndexesInOrder()) {
        for (const int role : {Qt::DisplayRole, Qt::ToolTipRole, Qt::DecorationRole, Qt::CheckStateRole}) {
            model.data(entry, role);
        }
        model.depth(entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qvx::fuzz::make_application<QApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = qvx::fuzz::write_qt_file(qvx::fuzz::process_folder() / "report.rpq", qvx::fuzz::text_of(data, size));
    read(name, true);
    read(name, false);
    return 0;
}
