/* Ardour's headless Lua session lists only the plugins of its cache and offers no scan. Preloaded
 * into it, this library scans once, with Ardour's own plugin manager, the first time the VST3
 * list is asked for. Ardour ships no headers: its members are reached by their C++ names. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdbool.h>
#include <stdio.h>

typedef const void* (*InfoList)(void* inManager);

void _ZN6ARDOUR13PluginManager7refreshEb(void* inManager, bool inCacheOnly);

const void* _ZN6ARDOUR13PluginManager16vst3_plugin_infoB5cxx11Ev(void* inManager)
{
    static bool scanned = false;
    static InfoList list = NULL;
    if (!list)
        list = (InfoList)dlsym(RTLD_NEXT, "_ZN6ARDOUR13PluginManager16vst3_plugin_infoB5cxx11Ev");
    if (!scanned)
    {
        scanned = true;
        _ZN6ARDOUR13PluginManager7refreshEb(inManager, false);
    }
    return list(inManager);
}
