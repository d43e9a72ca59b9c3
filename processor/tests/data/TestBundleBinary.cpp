// A stand-in bundle binary for the library loader's tests: a module entry that accepts unless
// TOLVA_TEST_BUNDLE_ENTRY is "refuse", and one factory-style function.
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) bool ModuleEntry(void*)
{
    const char* answer = std::getenv("TOLVA_TEST_BUNDLE_ENTRY");
    return !(answer && std::strcmp(answer, "refuse") == 0);
}

extern "C" __attribute__((visibility("default"))) int* CreateAnswer()
{
    static int answer = 42;
    return &answer;
}
