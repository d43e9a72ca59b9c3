#pragma once

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// The signature tag of every signal and slot; a signal connects only to a slot of the same tag.
enum FunctionType
{
    e_void_void = 0,
    e_void_int,
    e_void_int_int,
    e_void_int_float,
    e_void_string,
    e_void_string_string,
    e_void_string_int,
    e_void_double,
    e_void_double_double,
    e_void_double_int
};

constexpr int kFunctionTypeCount = 10;

// "e_void_void" ... "e_void_double_int"; "unknown" outside the tags.
const char* GetFunctionTypeName(int inType);

// The tag of a signature, and the signature of a tag.
template <typename Signature>
struct FunctionTypeOf;

#define TOLVA_FUNCTION_TYPE(inTag, ...)                                                                      \
    template <>                                                                                              \
    struct FunctionTypeOf<void(__VA_ARGS__)>                                                                 \
    {                                                                                                        \
        static constexpr FunctionType value = inTag;                                                         \
    };

TOLVA_FUNCTION_TYPE(e_void_void)
TOLVA_FUNCTION_TYPE(e_void_int, int)
TOLVA_FUNCTION_TYPE(e_void_int_int, int, int)
TOLVA_FUNCTION_TYPE(e_void_int_float, int, float)
TOLVA_FUNCTION_TYPE(e_void_string, const std::string&)
TOLVA_FUNCTION_TYPE(e_void_string_string, const std::string&, const std::string&)
TOLVA_FUNCTION_TYPE(e_void_string_int, const std::string&, int)
TOLVA_FUNCTION_TYPE(e_void_double, double)
TOLVA_FUNCTION_TYPE(e_void_double_double, double, double)
TOLVA_FUNCTION_TYPE(e_void_double_int, double, int)

#undef TOLVA_FUNCTION_TYPE

// Calls inVisitor.template operator()<Signature>() for the signature of a tag; false outside
// the tags.
template <typename Visitor>
bool VisitFunctionType(int inType, Visitor&& inVisitor)
{
    switch (inType)
    {
    case e_void_void: inVisitor.template operator()<void()>(); return true;
    case e_void_int: inVisitor.template operator()<void(int)>(); return true;
    case e_void_int_int: inVisitor.template operator()<void(int, int)>(); return true;
    case e_void_int_float: inVisitor.template operator()<void(int, float)>(); return true;
    case e_void_string: inVisitor.template operator()<void(const std::string&)>(); return true;
    case e_void_string_string: inVisitor.template operator()<void(const std::string&, const std::string&)>(); return true;
    case e_void_string_int: inVisitor.template operator()<void(const std::string&, int)>(); return true;
    case e_void_double: inVisitor.template operator()<void(double)>(); return true;
    case e_void_double_double: inVisitor.template operator()<void(double, double)>(); return true;
    case e_void_double_int: inVisitor.template operator()<void(double, int)>(); return true;
    default: return false;
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
