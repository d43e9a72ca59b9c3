// The binder of a module's lazy-binding stubs (cmake/TolvaLazyLibraries.cmake): a stub whose slot
// is empty calls tolva_lazy_bind, which loads the stub's library at the first call of any of its
// functions and fills the slot. The libraries of the plug-in's editor and of features a session
// may not use so cost nothing to a host that never calls them.

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

extern "C" {
// The stubs' tables, written with them.
extern void* tolva_lazy_slots[];
extern void* tolva_lazy_handles[];
extern bool tolva_lazy_missing[];
extern const std::uint32_t tolva_lazy_symbol_count;
extern const std::uint32_t tolva_lazy_library_count;
extern const std::uint32_t tolva_lazy_library_names[];
extern const std::uint32_t tolva_lazy_symbol_names[];
extern const std::uint16_t tolva_lazy_symbol_libraries[];
extern const char tolva_lazy_strings[];
// What a function does whose library or symbol cannot be found: nothing, answering zero.
void tolva_lazy_nothing();

__attribute__((visibility("hidden"))) void* tolva_lazy_bind(std::uint32_t inSymbol);
}

namespace {

std::mutex gBindLock;

// When the module is unloaded, the libraries it opened go with it; a stub called after that
// binds again.
struct Unbinder
{
    ~Unbinder()
    {
        std::lock_guard<std::mutex> lock(gBindLock);
        for (std::uint32_t symbol = 0; symbol < tolva_lazy_symbol_count; ++symbol)
            __atomic_store_n(&tolva_lazy_slots[symbol], nullptr, __ATOMIC_RELEASE);
        for (std::uint32_t library = 0; library < tolva_lazy_library_count; ++library)
        {
            if (tolva_lazy_handles[library])
                dlclose(tolva_lazy_handles[library]);
            tolva_lazy_handles[library] = nullptr;
        }
    }
} gUnbinder;

void* Open(std::uint32_t inLibrary)
{
    if (tolva_lazy_handles[inLibrary] || tolva_lazy_missing[inLibrary])
        return tolva_lazy_handles[inLibrary];
    const char* name = tolva_lazy_strings + tolva_lazy_library_names[inLibrary];
    tolva_lazy_handles[inLibrary] = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!tolva_lazy_handles[inLibrary])
    {
        const char* error = dlerror();
        std::fprintf(stderr, "%s is not available, its functions do nothing: %s\n", name, error ? error : "");
        tolva_lazy_missing[inLibrary] = true;
    }
    return tolva_lazy_handles[inLibrary];
}

} // namespace

void* tolva_lazy_bind(std::uint32_t inSymbol)
{
    std::lock_guard<std::mutex> lock(gBindLock);
    if (void* bound = __atomic_load_n(&tolva_lazy_slots[inSymbol], __ATOMIC_ACQUIRE))
        return bound;
    const char* name = tolva_lazy_strings + tolva_lazy_symbol_names[inSymbol];
    void* function = nullptr;
    if (void* handle = Open(tolva_lazy_symbol_libraries[inSymbol]))
    {
        function = dlsym(handle, name);
        if (!function)
            std::fprintf(stderr, "%s is missing from its library, it does nothing\n", name);
    }
    if (!function)
        function = reinterpret_cast<void*>(&tolva_lazy_nothing);
    __atomic_store_n(&tolva_lazy_slots[inSymbol], function, __ATOMIC_RELEASE);
    return function;
}
