#pragma once
// The private data of the shared program actions.

#include <qvx/qt/menu.h>
#include <qvx/t/actions.h>

#include <QPointer>
#include <utility>
#include <vector>

class QVX_QT_MainWindow;
class QVX_QT_SignalMapper;

struct QVX_T_QuorvexActions::Private {
    bool kolt_mode = false;
    int section_action = 0;
    int child_id = 0;
    int database_index = -1;
    QString app_name;
    QString database;
    /// The actions made, by number. The parent widget owns them, and a program may delete one it was given: its
    /// entry then reads null, and the number's action is made again when next asked for.
    std::vector<std::pair<int, QPointer<QVX_QT_Action>>> created;
    QWidget* parent = nullptr;
    QVX_QT_SignalMapper* mapper = nullptr;
    QVX_QT_ActionGroup* mdi_actions = nullptr;
    QVX_QT_ActionGroup* executables = nullptr;
    /// The "Database Tools" menu of the program menus: the main window owns it, so one menu serves every filling
    /// of a program menu rather than a new one staying behind each time. Null until made, and where the program
    /// deleted it.
    QPointer<QVX_QT_Menu> database_tools;

    /// The action made for the (positive) number, or null; null too where the program has deleted it.
    QVX_QT_Action* made(int number) const {
        for (const auto& [each, action] : created)
            if (each == number)
                return action;
        return nullptr;
    }
    /// Records the action made for the number, in place of one that was deleted.
    void record(int number, QVX_QT_Action* action) {
        for (auto& [each, kept] : created)
            if (each == number) {
                kept = action;
                return;
            }
        created.emplace_back(number, action);
    }
};

namespace qvx_t_actions {

/// Numbers above this one choose a section of the last section menu shown.
constexpr int section_offset = 10000;

const QVX_T_QuorvexActions::ACTIONS* find_action(int number);
QVX_QT_MainWindow* main_window(QWidget* parent);
/// The file name of the database of section n: "section_<nnnn>.qdb".
QString section_file_name(int section);
/// The database of section n of the document: "<folder>/<base>_sections/section_<nnnn>.qdb".
QString section_database(const QString& document, int section);

}  // namespace qvx_t_actions
