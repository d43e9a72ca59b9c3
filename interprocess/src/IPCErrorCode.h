#pragma once

#include <array>
#include <string>

namespace Corvane {
namespace IPC {

enum IPCErrorCodeEnum : int
{
    kNoError = 0,
    kUnknownError = 1,
    kConnectionFailed = 2,
    kTimeout = 3,
    kOperationInProgress = 4,
    kNoMessageSent = 5,
    kMalformedMessage = 6
};

// The result of a message exchange with the install helper: a value and a detail text.
class IPCErrorCode
{
public:
    IPCErrorCode(IPCErrorCodeEnum inValue = kNoError, std::string inDetail = std::string());
    virtual ~IPCErrorCode() = default;

    // True on error.
    explicit operator bool() const { return mValue != kNoError; }
    bool operator==(const IPCErrorCode& inOther) const { return mValue == inOther.mValue; }
    bool operator!=(const IPCErrorCode& inOther) const { return !(*this == inOther); }

    IPCErrorCodeEnum GetValue() const { return mValue; }
    // The value's text followed by the detail.
    std::string GetErrorMessage() const;
    // The value's text alone; "" for kNoError and unknown values.
    static std::string GetErrorMessage(IPCErrorCodeEnum inValue);

    static const IPCErrorCode ok;

private:
    IPCErrorCodeEnum mValue;
    std::string mDetail;
};

} // namespace IPC
} // namespace Corvane
