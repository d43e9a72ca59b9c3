#pragma once

#include <exception>
#include <string>

namespace Corvane {

// The exception of our own code: a message plus the source place that raised it.
class CException : public std::exception
{
public:
    CException(std::string inMessage, const char* inFileName, int inLine);
    ~CException() override;

    const char* what() const noexcept override;

private:
    std::string mMessage;
};

} // namespace Corvane
