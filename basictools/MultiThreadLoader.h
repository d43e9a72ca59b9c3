#pragma once

#include <string>

// Reads each description file once per module, however many objects and threads ask for it.
// Subclasses implement ReadContent, which reads the file named by mPath into process-wide objects.
class MultiThreadLoader
{
public:
    enum eState
    {
        kNotInitialized = 0,
        kInProgress = 1,
        kInitialized = 2,
        kFailed = 3 // the path's read failed; later callers are told so
    };

    virtual ~MultiThreadLoader();

    // 0: read now and accepted; 1: already read earlier; 3: the read failed (now or earlier).
    // Other values of ReadContent pass through. Never throws.
    int Init(const std::string& inPath, const std::string& inHostApplicationName);

    // Forgets every path of the module, as if it had just been loaded (for tests that also give
    // the subclasses fresh tables); no read may be under way.
    static void ForgetAllPaths();

protected:
    // 0 when the file named by mPath was read and accepted, 3 when not; may throw.
    virtual int ReadContent(const std::string& inHostApplicationName) = 0;

    std::string mPath;
};
