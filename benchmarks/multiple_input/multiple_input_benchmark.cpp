// Reading the longest texts that a line edit holds (32,767 characters) as multiple input, and a short one that
// repeats an empty group as often as a count can say: groups nested as deep as the text allows, closed and
// not, long lists, loops and repeats. Each must be read within 100 ms and a few megabytes beyond what the
// program holds before it.

#include <malloc.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/h/checks.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int longest_text = 32767;  // what a line edit holds
constexpr int runs = 5;
constexpr double most_milliseconds = 100;
constexpr double most_megabytes = 8;

struct Text {
    const char* name;
    QString text;
};

/// `head` repeated `times`, then `middle`, then `tail` repeated `times`.
QString nested(const QString& head, int times, const QString& middle, const QString& tail) {
    return head.repeated(times) + middle + tail.repeated(times);
}

std::vector<Text> texts() {
    return {
        {"a repeat of an empty group", "2147483647*()"},
        {"a repeat of a blank value", "2147483647* "},
        {"16,383 nested groups", nested("(", 16383, "1", ")")},
        {"32,767 groups never closed", QString(longest_text, '(')},
        {"16,383 groups never closed before 16,384 spaces", QString(16383, '(') + QString(16384, ' ')},
        {"8,191 nested groups each after a value", nested("1,(", 8191, "1", ")")},
        {"4,095 nested repeats", nested("99999*(", 4095, "1", ")")},
        {"16,384 values", QString("1,").repeated(16383) + "1"},
        {"2,730 loops of a billion steps", QString("1 999999999,").repeated(2730)},
        {"32,767 empty items", QString(longest_text, ',')},
    };
}

/// The resident memory of the process in kilobytes: now, and the most since the last reset of that mark.
std::pair<long, long> residentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        qvx::bench::fail("multiple input: the resident memory cannot be read: " + status.errorString().toStdString());
    }
    const QString text = QString::fromLatin1(status.readAll());
    const auto field = [&](const char* name) {
        const auto match = QRegularExpression(QString(name) + R"(:\s+(\d+))").match(text);
        if (!match.hasMatch()) {
            qvx::bench::fail(std::string("multiple input: the process's status has no ") + name);
        }
        return match.captured(1).toLong();
    };
    return {field("VmRSS"), field("VmHWM")};
}

/// Gives freed memory back and makes the present resident memory the mark of the most.
void resetPeak() {
    malloc_trim(0);
    // Without it the mark would hold the most of an earlier text, and the memory of this one be taken too high.
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1 || !clear.flush()) {
        qvx::bench::fail("multiple input: the mark of the most resident memory cannot be reset: " +
                         clear.errorString().toStdString());
    }
}

qvx::h::CheckResult read(const QString& text) {
    qvx::h::NumberSettings settings;
    settings.bitctrl = qvx::h::bits::multiple_input;
    return qvx::h::checkForList(text, 0, -1, settings, 1, StructLineEditMultiInput(), StructLineEditDRALIXInput());
}

/// The median time of one reading, in milliseconds, and the memory it took beyond what was resident before.
std::pair<double, double> measure(const QString& text) {
    resetPeak();
    const long before = residentKilobytes().first;
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const qvx::h::CheckResult result = read(text);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        static_cast<void>(result);
    }
    const long peak = residentKilobytes().second;
    std::nth_element(milliseconds.begin(), milliseconds.begin() + runs / 2, milliseconds.end());
    return {milliseconds[runs / 2], static_cast<double>(peak - before) / 1024};
}

std::string figure(double value, const char* unit) {
    return QString::number(value, 'f', 2).toStdString() + " " + unit;
}

}  // namespace

int main() {
    bool held = true;
    for (const Text& each : texts()) {
        const auto [milliseconds, megabytes] = measure(each.text);
        const std::string name = "reading " + std::string(each.name) + " as multiple input";
        held &= qvx::bench::report_check(name + ", time", figure(milliseconds, "ms"),
                                         "<= " + figure(most_milliseconds, "ms"), milliseconds <= most_milliseconds);
        held &= qvx::bench::report_check(name + ", memory", figure(megabytes, "MB"),
                                         "<= " + figure(most_megabytes, "MB"), megabytes <= most_megabytes);
    }
    return held ? 0 : 1;
}
