/*
 * Gives signature tags their printable names, with a range check because the tag arrives as a
 * plain int.
 */
#include "jucecorvanelib/src/DeclarativeUI/FunctionType.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

const char* GetFunctionTypeName(int inType)
{
    // Indexed by tag value, so the order must match the FunctionType enumeration.
    static constexpr const char* kNames[kFunctionTypeCount] = {
        "e_void_void",   "e_void_int",          "e_void_int_int",    "e_void_int_float",     "e_void_string",
        "e_void_string_string", "e_void_string_int", "e_void_double", "e_void_double_double", "e_void_double_int"};
    return inType >= 0 && inType < kFunctionTypeCount ? kNames[inType] : "unknown";
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
