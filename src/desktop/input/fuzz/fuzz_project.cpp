// Feeds arbitrary bytes to the project-file layer as a project: it loads the document, lists its openings,
// groups, tasks and dialog pages as the project window does, writes the QDB pages into a new QDB, and saves the
// project and its template. A saved project must load again with the groups and tasks it was saved with.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QString>

#include "fuzz_support.h"
#include "qt_fuzz_support.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/qt/message_box_answers.h"

namespace {

const QString program = QStringLiteral("Fuzz");

void fail_unless(bool sound, const char* what) {
    if (!sound) {
        std::fprintf(stderr, "project fuzz: %s\n", what);
        std::abort();
    }
}

QString inFolder(const char* name) {
    return QString::fromStdString((qvx::fuzz::process_folder() / name).string());
}

/// The names of the groups and of their tasks, in document order, each task as the window shows it.
QStringList listed(QVX_H_ProjectFile& project) {
    QStringList names;
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    for (QVX_H_ProjectTaskGroup& group : groups) {
        names << group.getName();
        std::vector<QVX_H_ProjectTask> tasks;
        group.getTasks(tasks);
        for (const QVX_H_ProjectTask& task : tasks) {
            names << task.getName();
            task.getFunction();
            task.getState();
            task.getSavePosition();
            task.getFileWithPath();
            task.isFileAvailable();
            const QVX_H_ProjectDialog dialog = task.getDialog(QStringLiteral("qdbase"));
            std::vector<QVX_H_ProjectDialogPage> pages;
            dialog.getDialogPagesLike(QString(), pages);
            for (const QVX_H_ProjectDialogPage& page : pages) {
                std::vector<QString> entries;
                page.getEntrysLike(QString(), entries);
            }
        }
    }
    return names;
}

void readInfo(QVX_H_ProjectFile& project) {
    project.getInfoTitle();
    project.getInfoProgram();
    project.getInfoMajorVersion();
    project.getInfoFirstaccess();
    project.getExtendedFileName();
    std::vector<QVX_H_ProjectAccess> accesses;
    project.getAccesses(accesses);
    for (const QVX_H_ProjectAccess& access : accesses) {
        access.getName();
        access.getAccess();
    }
}

void writePages(QVX_H_ProjectFile& project) {
    QVX_H_QDBDoc qdb;
    QFile::remove(inFolder("pages.qdb"));
    if (qdb.newQDBase(inFolder("pages.qdb"))) {
        project.xml2qdb(qdb.index());
        qdb.close();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qvx::fuzz::make_application<QApplication>(argc, argv);
    qvx::qt::setMessageBoxAnswerer([](const qvx::qt::ShownMessageBox&) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = qvx::fuzz::write_qt_file(qvx::fuzz::process_folder() / "project.quorvex", qvx::fuzz::text_of(data, size));
    QVX_H_ProjectFile project(path, program, "1");
    readInfo(project);
    listed(project);
    writePages(project);
    // What the parser made of a file that does not parse is written by a save elsewhere, though the project shows
    // none of it; from the first save on, a save and a load must change nothing.
    const QString saved = inFolder("saved.quorvex");
    const QString again = inFolder("again.quorvex");
    QFile::remove(saved);
    QFile::remove(again);
    if (project.saveAs(saved)) {
        QVX_H_ProjectFile reloaded(saved, program, "1");
        const QStringList names = listed(reloaded);
        if (reloaded.saveAs(again)) {
            QVX_H_ProjectFile second(again, program, "1");
            const QStringList secondNames = listed(second);
            if (secondNames != names) {
                std::fprintf(stderr, "saved: %s\nloaded: %s\n", qPrintable(names.join('|')),
                             qPrintable(secondNames.join('|')));
            }
            fail_unless(secondNames == names, "a saved project loads with other groups or tasks");
        }
    }
    project.saveAsTemplate(inFolder("template.quorvex"), static_cast<int>(size % 2));
    return 0;
}
