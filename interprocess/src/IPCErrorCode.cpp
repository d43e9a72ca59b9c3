/*
 * Turns the error values of a message exchange into readable text by table lookup and appends the
 * detail of the single result.
 */
#include "interprocess/src/IPCErrorCode.h"

namespace Corvane {
namespace IPC {

namespace {

// Indexed by the enum value, so order and size must follow IPCErrorCodeEnum. The trailing space in
// the connection text separates it from the detail.
constexpr std::array<const char*, 7> kErrorTexts = {
    "No error.",
    "Unknown error.",
    "Connection to server process failed. ",
    "Timeout while waiting for a reply.",
    "Another operation is in progress.",
    "Tried to receive a reply but not message was sent.",
    "The received message is malformed."};

} // namespace

const IPCErrorCode IPCErrorCode::ok;

IPCErrorCode::IPCErrorCode(IPCErrorCodeEnum inValue, std::string inDetail)
    : mValue(inValue)
    , mDetail(std::move(inDetail))
{
}

std::string IPCErrorCode::GetErrorMessage() const
{
    return GetErrorMessage(mValue) + mDetail;
}

std::string IPCErrorCode::GetErrorMessage(IPCErrorCodeEnum inValue)
{
    // Values 1 to 6 reach the table; 0, negative values and 7 upwards give an empty text.
    if (inValue <= kNoError || inValue >= static_cast<int>(kErrorTexts.size()))
        return std::string();
    return kErrorTexts[static_cast<std::size_t>(inValue)];
}

} // namespace IPC
} // namespace Corvane
