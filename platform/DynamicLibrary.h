#pragma once

#include <functional>
#include <string>

namespace Corvane {
namespace WrapperLib {

// A loaded shared library or plug-in bundle, over dlopen/dlsym/dlclose. A bundle path stands for
// the binary inside it (Contents/x86_64-linux/<name>.so), whose module entry is "ModuleEntry".
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // True when a handle was obtained; otherwise the loader's text is kept in GetLastError.
    // A library loaded before is closed first.
    bool Load(const char* inPath, bool inIsBundle);

    // The exported factory-style function inSymbol (no arguments, returns T*); empty when the
    // symbol is missing or the bundle entry refused. inCallBundleEntry only matters for a bundle.
    template <typename T>
    std::function<T*()> GetFunction(const char* inSymbol, bool inCallBundleEntry)
    {
        void* address = FindSymbol(inSymbol, inCallBundleEntry);
        if (!address)
            return {};
        return reinterpret_cast<T* (*)()>(address);
    }

    // Any exported symbol of the library; null when it is missing (the loader's text is then
    // in GetLastError).
    void* GetSymbolAddress(const char* inSymbol) { return FindSymbol(inSymbol, false); }

    bool IsLoaded() const { return mHandle != nullptr; }
    bool IsBundle() const { return mIsBundle; }
    const std::string& GetLastError() const { return mLastError; }

private:
    void* FindSymbol(const char* inSymbol, bool inCallBundleEntry);
    void Close();

    void* mHandle = nullptr;
    bool mIsBundle = false;
    std::string mLastError;
};

} // namespace WrapperLib
} // namespace Corvane
