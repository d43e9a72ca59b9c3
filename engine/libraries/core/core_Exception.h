#pragma once

#include <exception>

namespace core
{

// Base of the engine's own exceptions; carries no data and keeps the standard text.
class Exception : public std::exception
{
};

} // namespace core
