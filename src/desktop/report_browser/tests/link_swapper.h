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
/// for as long as it lives; without a pause, as fast as it can.
class LinkSwapper {
  public:
    LinkSwapper(const QString& target, const QString& name, useconds_t pause = 100)
        : swapper_([this, target = QFile::encodeName(target), link = QFile::encodeName(name), pause] {
              while (!stop_) {
                  ::symlink(target.constData(), link.constData());
                  if (pause > 0)
                      ::usleep(pause);
                  ::unlink(link.constData());
                  if (pause > 0)
                      ::usleep(pause);
              }
          }) {}
    ~LinkSwapper() {
        stop_ = true;
        swapper_.join();
    }
    LinkSwapper(const LinkSwapper&) = delete;
    LinkSwapper& operator=(const LinkSwapper&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread swapper_;
};

/// Another program that has `name` be a link to `first` and then a link to `second`, in turn every 100
/// microseconds, for as long as it lives: the name is a link all the while.
class LinkTargetSwapper {
  public:
    LinkTargetSwapper(const QString& first, const QString& second, const QString& name)
        : swapper_([this, targets = std::array{QFile::encodeName(first), QFile::encodeName(second)},
                    name = QFile::encodeName(name)] {
              constexpr useconds_t pause = 100;
              const QByteArray made = name + ".made";
              while (!stop_) {
                  for (const QByteArray& target : targets) {
                      ::unlink(made.constData());
                      ::symlink(target.constData(), made.constData());
                      ::rename(made.constData(), name.constData());
                      ::usleep(pause);
                  }
              }
          }) {}
    ~LinkTargetSwapper() {
        stop_ = true;
        swapper_.join();
    }
    LinkTargetSwapper(const LinkTargetSwapper&) = delete;
    LinkTargetSwapper& operator=(const LinkTargetSwapper&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread swapper_;
};

/// Another program that has `name` be a folder of its own and then a link to `folder`, in turn every 100
/// microseconds, for as long as it lives.
class FolderSwapper {
  public:
    FolderSwapper(const QString& folder, const QString& name)
        : swapper_([this, folder = QFile::encodeName(folder), name = QFile::encodeName(name)] {
              constexpr useconds_t pause = 100;
              const QByteArray own = name + ".folder";
              const QByteArray link = name + ".link";
              ::mkdir(own.constData(), 0755);
              ::symlink(folder.constData(), link.constData());
              while (!stop_) {
                  for (const QByteArray& turn : {own, link}) {
                      ::rename(turn.constData(), name.constData());
                      ::usleep(pause);
                      ::rename(name.constData(), turn.constData());
                  }
              }
          }) {}
    ~FolderSwapper() {
        stop_ = true;
        swapper_.join();
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

  private:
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
