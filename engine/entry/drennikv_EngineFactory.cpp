#include "engine/include/DrennikVEngine.h"
#include "engine/model/drennikv_ModelEngine.h"

// The library's only export. A failed construction frees the object and propagates.
extern "C" DrennikVEngine* createDrennikVEngine()
{
    return new drennikv::DrennikVPrivateEngine();
}
