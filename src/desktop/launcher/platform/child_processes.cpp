#include "platform/child_processes.h"

#include <qvx/os/process.h>

#include <signal.h>

#include <system_error>

namespace qvx::t {

struct ChildProcesses::Child {
    qvx::os::Process process;
};

ChildProcesses::ChildProcesses() = default;

ChildProcesses::~ChildProcesses() {
    for (auto& [id, child] : children_) child->process.detach();
}

qint64 ChildProcesses::start(const QString& program, const QStringList& arguments, const QString& folder) {
    std::vector<std::string> command{program.toStdString()};
    for (const QString& argument : arguments) command.push_back(argument.toStdString());
    qvx::os::ProcessOptions options;
    if (!folder.isEmpty()) options.working_folder = folder.toStdString();
    // The programs run on after the environment: one that kept a descriptor of ours, a pipe that our own caller
    // reads above all, would hold it open as long as it runs.
    options.own_standard_files = true;
    try {
        auto child = std::make_unique<Child>(Child{qvx::os::Process::start(command, options)});
        const qint64 id = child->process.id();
        children_[id] = std::move(child);
        return id;
    } catch (const std::system_error&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

bool ChildProcesses::running(qint64 id) {
    const auto found = children_.find(id);
    return found != children_.end() && found->second->process.running();
}

bool ChildProcesses::terminate(qint64 id) {
    if (!running(id)) return false;
    return ::kill(static_cast<pid_t>(id), SIGTERM) == 0;
}

}  // namespace qvx::t
