#pragma once
// A record stream that keeps its values as they were written, for tests of the records.

#include <qvx/project/serialization.h>

#include <variant>
#include <vector>

namespace qvx::project::testing {

class ListStream : public QVX_CProjectSerialization {
  public:
    using Value = std::variant<bool, int, double, QString, QStringList>;
    std::vector<Value> values;
    std::size_t next = 0;

    void writeBool(bool value) override { values.emplace_back(value); }
    void writeInt(int value) override { values.emplace_back(value); }
    void writeDouble(double value) override { values.emplace_back(value); }
    void writeStringArray(const QStringList& value) override { values.emplace_back(value); }
    void writeString(const QString& value) override { values.emplace_back(value); }

    bool readBool(bool& value) override { return take(value); }
    bool readInt(int& value) override { return take(value); }
    bool readDouble(double& value) override { return take(value); }
    bool readStringArray(QStringList& value) override { return take(value); }
    bool readString(QString& value) override { return take(value); }

    /// The value kinds in order, one letter a value: S text, L list, I int, D double, B flag.
    std::string kinds() const {
        std::string letters;
        for (const Value& value : values) {
            letters += "BIDSL"[value.index()];
        }
        return letters;
    }

  private:
    template <typename T>
    bool take(T& target) {
        if (next >= values.size()) {
            return false;
        }
        // A value of another kind fails its read and is passed over.
        const T* value = std::get_if<T>(&values[next++]);
        if (!value) {
            return false;
        }
        target = *value;
        return true;
    }
};

}  // namespace qvx::project::testing
