#pragma once

// A cursor over the rows of one element reader, in their stored order, or placed on an element number. It
// reads only what the reader already holds: bind it again after the reader read its table again.
//
// Results: element numbers; -1 no reader, no such row or no current row; 2 never placed; 9 past the end or a
// missed `setIter`; -99999 a row without a readable number.

class QVX_DBO_ElemData;
class QVX_DBO_IterData;

class QVX_DBO_Iter {
  public:
    QVX_DBO_Iter();
    QVX_DBO_Iter(const QVX_DBO_Iter& other);
    QVX_DBO_Iter& operator=(const QVX_DBO_Iter& other);
    virtual ~QVX_DBO_Iter();

    /// Places the iterator on the first row (0), row -a (a below 0) or element number a; answers its number.
    virtual int begin(int a);
    /// Moves to the next row and answers its number, -1 when there is none.
    virtual int next();
    int operator++() { return next(); }
    /// 0 while the iterator stands on a row.
    virtual int valid();
    /// Moves to the next row: 0 moved, 9 past the end, 2 never placed.
    virtual int nextNr();
    /// Moves a placed iterator to row -a (a 0 or below) or element number a: 0, 9 no such row, 2 never placed.
    virtual int setIter(int a);
    virtual int getNr();
    int getInr() const;

  protected:
    explicit QVX_DBO_Iter(QVX_DBO_IterData* data);
    /// Binds the iterator to a reader's table and resets it; 1 for a null table.
    virtual int init(QVX_DBO_ElemData* table, int mode);
    QVX_DBO_IterData* data() const { return d_; }

  private:
    friend class QVX_DBO_ElemData;
    QVX_DBO_IterData* d_;
    bool owned_;
};
