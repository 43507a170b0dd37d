// Look-ups of the task table by kind and by plug-in identifier.

#include <QCoreApplication>
#include <algorithm>

#include "task_table.h"

namespace {

using qvx::h::tasks::TaskRow;

// The kinds a new project's first tasks follow, in order; 70 and 58 have no row in the task table.
constexpr QVX_H_Task task_order[] = {1, 57, 2, 3, 70, 4, 5, 51, 58, 6, 62, 76, 28, 60, 7, 8, 93, 65};

constexpr QVX_H_Task first_group = 90000;
constexpr QVX_H_Task last_group = 99999;
constexpr QVX_H_Task first_wizard = 10000;
constexpr QVX_H_Task last_wizard = 19999;

QString translated(const char* text) {
    return QCoreApplication::translate(qvx::h::tasks::translation_context, text);
}

}  // namespace

const char* qvx_h_getTaskFunction(QVX_H_Task kind) {
    // Headings are found too but carry no identifier, so a known kind can still give null. The
    // returned pointer belongs to the shared string constant and must not be freed.
    const TaskRow* row = qvx::h::tasks::findTask(kind);
    return row && row->function ? row->function->c_str() : nullptr;
}

QVX_H_Task qvx_h_getTaskId(const char* function) {
    if (!function)
        return 0;
    // The first match wins: kinds 7, 8 and 24 share one identifier, which therefore gives 7.
    // Heading rows have a null identifier, so it is tested before it is dereferenced.
    for (const TaskRow& row : qvx::h::tasks::taskTable())
        if (row.function && *row.function == function)
            return row.kind;
    return 0;
}

QVX_H_Task qvx_h_getTaskIdFromName(const QString& function) {
    // The temporary byte array lives until the call returns, which is long enough because only a
    // number comes back.
    return qvx_h_getTaskId(function.toLatin1().constData());
}

QString qvx_h_getTaskName(QVX_H_Task kind) {
    const TaskRow* row = qvx::h::tasks::findTask(kind);
    return row ? translated(row->name) : QString();
}

QPixmap qvx_h_getTaskPixmap(QVX_H_Task kind) {
    const TaskRow* row = qvx::h::tasks::findTask(kind);
    return row && row->icon ? QPixmap(row->icon) : QPixmap();
}

int qvx_h_getTaskOrder(QVX_H_Task kind) {
    const auto place = std::ranges::find(task_order, kind);
    // Places count from 1 so that 0 can mean "not listed": kind 1 gives 1, kind 4 gives 6 and kind
    // 65 gives 18.
    return place == std::end(task_order) ? 0 : static_cast<int>(place - std::begin(task_order)) + 1;
}

QStringList qvx_h_getGroupTitles() {
    QStringList titles;
    for (const TaskRow& row : qvx::h::tasks::taskTable()) {
        // Stopping here also drops the headings 99997 and 90012, whose rows come later.
        if (row.kind == qvx::h::tasks::developer_heading)
            break;
        if (qvx::h::tasks::isHeading(row.kind))
            titles << translated(row.name);
    }
    return titles;
}

bool qvx_h_isGroupTask(QVX_H_Task kind) {
    return kind >= first_group && kind <= last_group;
}

bool qvx_h_isWizardTask(QVX_H_Task kind) {
    return kind >= first_wizard && kind <= last_wizard;
}
