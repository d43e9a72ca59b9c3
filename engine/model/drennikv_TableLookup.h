#pragma once

namespace drennikv
{

// Position of a normalised value among n table points at 0, 1/(n - 1), ..., 1: the lower point
// i and the share t of the next. Values outside 0 to 1 (and NaN) are held at the table's ends.
struct TablePosition
{
    int mIndex;
    double mFraction;
};

inline TablePosition tablePosition(double inValue, int inNumPoints)
{
    if (!(inValue > 0.0))
        return {0, 0.0};
    if (inValue >= 1.0)
        return {inNumPoints - 2, 1.0};
    const double x = inValue * (inNumPoints - 1);
    int i = static_cast<int>(x);
    if (i > inNumPoints - 2)
        i = inNumPoints - 2;
    return {i, x - i};
}

// One-dimensional table of N points over a normalised value.
template <int N>
double lookupTable(const double (&inTable)[N], double inValue)
{
    static_assert(N >= 2, "a table needs two points");
    const TablePosition p = tablePosition(inValue, N);
    return p.mFraction * inTable[p.mIndex + 1] + (1.0 - p.mFraction) * inTable[p.mIndex];
}

// Two-dimensional table: rows over the band's gain value, columns over its frequency value.
template <int Rows, int Columns>
double lookupTable(const double (&inTable)[Rows][Columns], double inColumnValue, double inRowValue)
{
    static_assert(Rows >= 2 && Columns >= 2, "a table needs two points each way");
    const TablePosition column = tablePosition(inColumnValue, Columns);
    const TablePosition row = tablePosition(inRowValue, Rows);
    const int i = column.mIndex;
    const int j = row.mIndex;
    const double t = column.mFraction;
    const double u = row.mFraction;
    return u * (t * inTable[j + 1][i + 1] + (1.0 - t) * inTable[j + 1][i])
           + (1.0 - u) * (t * inTable[j][i + 1] + (1.0 - t) * inTable[j][i]);
}

} // namespace drennikv
