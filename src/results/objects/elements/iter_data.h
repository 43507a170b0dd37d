#pragma once

// The state behind an element iterator; a family with a richer walk derives its own.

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

    static constexpr int positioned = 0x10;
    static constexpr int at_end = 1;

    QVX_DBO_ElemData* table = nullptr;
    int status = 1;
    int flags = 0;
    int index = -1;
};
