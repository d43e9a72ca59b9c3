#pragma once

#include <cstddef>
#include <string>

// Numbers as text in the "C" locale's notation (a point before the decimals, no grouping),
// whatever locale the host set for the process or the thread: files written under one locale
// are read the same under any other. Each function reads or writes exactly what the C library
// function it is named after does in the "C" locale.
namespace Corvane {
namespace numbertext {

// strtod / strtof: leading blanks, sign, decimal or hexadecimal digits, exponent, "inf", "nan";
// outEnd (when given) points after the number, or at inText when none was read; errno is ERANGE
// for a value out of range.
double ReadDouble(const char* inText, char** outEnd = nullptr);
float ReadFloat(const char* inText, char** outEnd = nullptr);

// std::stod / std::stof: as ReadDouble / ReadFloat, outUsed (when given) the characters read;
// std::invalid_argument without a number, std::out_of_range for a value out of range. errno is
// left as it was.
double StringToDouble(const std::string& inText, std::size_t* outUsed = nullptr);
float StringToFloat(const std::string& inText, std::size_t* outUsed = nullptr);

// snprintf: the length of the whole text, of which at most inSize - 1 characters and a null are
// written; negative on an encoding error. Allocates nothing.
int Print(char* outText, std::size_t inSize, const char* inFormat, ...) __attribute__((format(printf, 3, 4)));
// The same text as a string.
std::string Printed(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));

// printf's "%.*f": fixed notation with inDecimals decimals ("%f", and std::to_string's, with the
// default six).
std::string FixedText(double inValue, int inDecimals = 6);

} // namespace numbertext
} // namespace Corvane
