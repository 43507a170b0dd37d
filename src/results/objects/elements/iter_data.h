#pragma once

// The state behind an element iterator; a family with a richer walk derives its own.

#include <memory>

class QVX_DBO_ElemData;

class QVX_DBO_IterData {
  public:
    QVX_DBO_IterData() = default;
    QVX_DBO_IterData(const QVX_DBO_IterData&) = default;
    QVX_DBO_IterData& operator=(const QVX_DBO_IterData&) = default;
    virtual ~QVX_DBO_IterData() = default;

    virtual int init(QVX_DBO_ElemData* table, int mode);
    virtual void reset();
    virtual int begin(int a);
    virtual int next();
    virtual int valid();
    virtual int nextNr();
    virtual int setIter(int a);
    virtual int getNr();

    /// The number of row `index`, -99999 when it cannot be read.
    int numberAt(int index) const;
    /// The row of element number `number`, negative when there is none.
    int rowOfNumber(int number) const;
    /// The row an element argument names: row -a for 0 and below, the row of number a above; negative for
    /// none (also for the lowest integer, which has no negation).
    int rowOfArgument(int a) const;

    static constexpr int positioned = 0x10;
    static constexpr int at_end = 1;

    /// Binds the iterator to `bound` (none for null) and resets it.
    virtual void bind(QVX_DBO_ElemData* bound);
    /// Whether the iterator is bound to a table that went; such an iterator is then unbound and reset.
    bool unbindGone();
    /// Whether the iterator is bound to a table that went: what it kept of the table must not be read.
    bool tableGone() const { return table && tableLifetime.expired(); }

    QVX_DBO_ElemData* table = nullptr;
    std::weak_ptr<const int> tableLifetime;
    int status = 1;
    int flags = 0;
    int index = -1;
};
