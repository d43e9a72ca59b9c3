#include "basictools/CException.h"

namespace Corvane {

CException::CException(std::string inMessage, const char* inFileName, int inLine)
    : mMessage(std::move(inMessage))
{
    mMessage += "(";
    // A null file name is taken as empty, since appending a null pointer to a string is undefined.
    mMessage += inFileName ? inFileName : "";
    mMessage += "::Line ";
    mMessage += std::to_string(inLine);
    mMessage += ")";
}

CException::~CException() = default;

const char* CException::what() const noexcept
{
    return mMessage.c_str();
}

} // namespace Corvane
