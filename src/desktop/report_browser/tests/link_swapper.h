#pragma once
// Another program racing a writer: a link to a kept file put under the name it writes and taken away again, and
// how often the kept file was written over. Test use only.

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

namespace pgrview_test {

/// Another program that puts a link to `target` under `name` and takes it away again every `pause` microseconds,
/// for as long as it lives; without a pause, as fast as it can. The first link is there once it is made, however late
/// its thread starts, and none is left once it ends.
class LinkSwapper {
  public:
    LinkSwapper(const QString& target, const QString& name, useconds_t pause = 100)
        : target_(QFile::encodeName(target)), link_(QFile::encodeName(name)) {
        ::symlink(target_.constData(), link_.constData());
        swapper_ = std::thread([this, pause] {
            // Ends with the link taken away.
            for (;;) {
                if (pause > 0)
                    ::usleep(pause);
                ::unlink(link_.constData());
                if (stop_)
                    break;
                if (pause > 0)
                    ::usleep(pause);
                ::symlink(target_.constData(), link_.constData());
            }
        });
    }
    ~LinkSwapper() {
        stop_ = true;
        swapper_.join();
    }
    LinkSwapper(const LinkSwapper&) = delete;
    LinkSwapper& operator=(const LinkSwapper&) = delete;

  private:
    const QByteArray target_;
    const QByteArray link_;
    std::atomic<bool> stop_{false};
    std::thread swapper_;
};

/// Another program that has `name` be a link to `first` and then a link to `second`, in turn every 100
/// microseconds, for as long as it lives: the name is a link all the while, from the moment it is made, however late
/// its thread starts.
class LinkTargetSwapper {
  public:
    LinkTargetSwapper(const QString& first, const QString& second, const QString& name)
        : targets_{QFile::encodeName(first), QFile::encodeName(second)}, name_(QFile::encodeName(name)) {
        link(targets_.front());
        swapper_ = std::thread([this] {
            constexpr useconds_t pause = 100;
            while (!stop_) {
                for (const QByteArray& target : targets_) {
                    link(target);
                    ::usleep(pause);
                }
            }
        });
    }
    ~LinkTargetSwapper() {
        stop_ = true;
        swapper_.join();
    }
    LinkTargetSwapper(const LinkTargetSwapper&) = delete;
    LinkTargetSwapper& operator=(const LinkTargetSwapper&) = delete;

  private:
    /// Puts a link to `target` in the name's place at once, so that the name never leads to nothing.
    void link(const QByteArray& target) const {
        const QByteArray made = name_ + ".made";
        ::unlink(made.constData());
        ::symlink(target.constData(), made.constData());
        ::rename(made.constData(), name_.constData());
    }

    const std::array<QByteArray, 2> targets_;
    const QByteArray name_;
    std::atomic<bool> stop_{false};
    std::thread swapper_;
};

/// Another program that has `name` be a folder of its own and then a link to `folder`, in turn every 100
/// microseconds, for as long as it lives. The folder of its own is there once it is made, however late its thread
/// starts.
class FolderSwapper {
  public:
    FolderSwapper(const QString& folder, const QString& name)
        : name_(QFile::encodeName(name)), own_(name_ + ".folder"), link_(name_ + ".link") {
        ::mkdir(own_.constData(), 0755);
        ::symlink(QFile::encodeName(folder).constData(), link_.constData());
        ::rename(own_.constData(), name_.constData());
        swapper_ = std::thread([this] {
            constexpr useconds_t pause = 100;
            // The folder of its own stands under the name already as the first turn begins.
            for (bool first = true; !stop_; first = false) {
                for (const QByteArray* turn : {&own_, &link_}) {
                    if (!first || turn != &own_)
                        ::rename(turn->constData(), name_.constData());
                    ::usleep(pause);
                    ::rename(name_.constData(), turn->constData());
                }
            }
        });
    }
    ~FolderSwapper() {
        stop_ = true;
        swapper_.join();
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

  private:
    const QByteArray name_;
    const QByteArray own_;
    const QByteArray link_;
    std::atomic<bool> stop_{false};
    std::thread swapper_;
};

/// How many of `runs` calls of `run` changed the file `kept`, which holds a line of text before each of them.
inline int timesWrittenOver(const QString& kept, int runs, const std::function<void()>& run) {
    const QByteArray text = "kept text\n";
    const auto keep = [&] {
        QFile file(kept);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    int writtenOver = 0;
    for (int at = 0; at < runs && keep(); ++at) {
        run();
        QFile file(kept);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != text)
            ++writtenOver;
    }
    return writtenOver;
}

}  // namespace pgrview_test
