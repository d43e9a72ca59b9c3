/*
 * Puts a thin layer over SQLite's default VFS so that writes can be made to fail on demand.
 * Register copies the default VFS's sizes and fills mVfs with forwarding functions; Open then
 * gives each file a method table that forwards to the real file behind it. Write alone consults
 * FileFaults, and every other call passes its arguments and result through unchanged. Register
 * must succeed before a connection asks for this VFS by name, and Unregister belongs after such
 * connections are closed.
 */
#include "jucecorvanelib/src/PresetBrowser/SqliteFaultVfs.h"

#include "basictools/FileFaults.h"

#include <cerrno>
#include <cstddef>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {
namespace faultvfs {

// Our part of an open file; the default VFS's own file follows it in the same allocation.
struct SFaultFile
{
    // Must stay first: SQLite holds only a sqlite3_file pointer, which is cast back to SFaultFile.
    sqlite3_file mBase;
    // The name SQLite opened the file by (it keeps it valid until the close); "" for its
    // temporary files.
    const char* mPath;
};

// The size of our part rounded up to the strictest alignment, so the real file behind it is
// properly aligned. With an alignment of 16, a size of 16 stays 16 and 24 would become 32.
constexpr std::size_t kRealOffset = (sizeof(SFaultFile) + alignof(std::max_align_t) - 1) /
                                    alignof(std::max_align_t) * alignof(std::max_align_t);

// Holds only for files SQLite allocated with the szOsFile set in Register, which leaves room for
// both parts.
sqlite3_file* Real(sqlite3_file* inFile)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(inFile) + kRealOffset);
}

// Forwarded calls pass this VFS rather than ours, because a VFS may keep data of its own in
// pAppData.
sqlite3_vfs* Base(sqlite3_vfs* inVfs)
{
    return static_cast<sqlite3_vfs*>(inVfs->pAppData);
}

int Close(sqlite3_file* inFile)
{
    // Our part owns nothing, and SQLite frees the allocation that holds both parts.
    return Real(inFile)->pMethods->xClose(Real(inFile));
}

int Read(sqlite3_file* inFile, void* outBytes, int inCount, sqlite3_int64 inOffset)
{
    return Real(inFile)->pMethods->xRead(Real(inFile), outBytes, inCount, inOffset);
}

// Asks FileFaults by path first; 0 lets the whole write through. The function handed over writes
// only the first half, 2048 bytes of 4096 for instance, to leave a torn write on disk. Its own
// result is dropped, as the fault decides the answer: ENOSPC becomes SQLITE_FULL and any other
// fault SQLITE_IOERR_WRITE.
int Write(sqlite3_file* inFile, const void* inBytes, int inCount, sqlite3_int64 inOffset)
{
    sqlite3_file* real = Real(inFile);
    const int fault = FileFaults::AtWrite(reinterpret_cast<SFaultFile*>(inFile)->mPath, [&] {
        real->pMethods->xWrite(real, inBytes, inCount / 2, inOffset);
    });
    if (fault != 0)
        return fault == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return real->pMethods->xWrite(real, inBytes, inCount, inOffset);
}

int Truncate(sqlite3_file* inFile, sqlite3_int64 inSize)
{
    return Real(inFile)->pMethods->xTruncate(Real(inFile), inSize);
}

int Sync(sqlite3_file* inFile, int inFlags)
{
    return Real(inFile)->pMethods->xSync(Real(inFile), inFlags);
}

int FileSize(sqlite3_file* inFile, sqlite3_int64* outSize)
{
    return Real(inFile)->pMethods->xFileSize(Real(inFile), outSize);
}

// Locks are taken on the real file, so they also hold against connections that use the default VFS
// directly.
int Lock(sqlite3_file* inFile, int inLevel)
{
    return Real(inFile)->pMethods->xLock(Real(inFile), inLevel);
}

int Unlock(sqlite3_file* inFile, int inLevel)
{
    return Real(inFile)->pMethods->xUnlock(Real(inFile), inLevel);
}

int CheckReservedLock(sqlite3_file* inFile, int* outReserved)
{
    return Real(inFile)->pMethods->xCheckReservedLock(Real(inFile), outReserved);
}

int FileControl(sqlite3_file* inFile, int inOperation, void* ioArgument)
{
    // An operation the real file does not know comes back with that file's own answer, as SQLite
    // expects.
    return Real(inFile)->pMethods->xFileControl(Real(inFile), inOperation, ioArgument);
}

int SectorSize(sqlite3_file* inFile)
{
    return Real(inFile)->pMethods->xSectorSize(Real(inFile));
}

int DeviceCharacteristics(sqlite3_file* inFile)
{
    return Real(inFile)->pMethods->xDeviceCharacteristics(Real(inFile));
}

// The shared memory of WAL mode. Changes to it do not pass through Write, so no fault reaches
// them.
int ShmMap(sqlite3_file* inFile, int inRegion, int inSize, int inExtend, void volatile** outMapped)
{
    return Real(inFile)->pMethods->xShmMap(Real(inFile), inRegion, inSize, inExtend, outMapped);
}

int ShmLock(sqlite3_file* inFile, int inOffset, int inCount, int inFlags)
{
    return Real(inFile)->pMethods->xShmLock(Real(inFile), inOffset, inCount, inFlags);
}

void ShmBarrier(sqlite3_file* inFile)
{
    Real(inFile)->pMethods->xShmBarrier(Real(inFile));
}

int ShmUnmap(sqlite3_file* inFile, int inDelete)
{
    return Real(inFile)->pMethods->xShmUnmap(Real(inFile), inDelete);
}

// Pages SQLite reads through a memory mapping come from here and bypass Read.
int Fetch(sqlite3_file* inFile, sqlite3_int64 inOffset, int inCount, void** outPages)
{
    return Real(inFile)->pMethods->xFetch(Real(inFile), inOffset, inCount, outPages);
}

int Unfetch(sqlite3_file* inFile, sqlite3_int64 inOffset, void* inPages)
{
    return Real(inFile)->pMethods->xUnfetch(Real(inFile), inOffset, inPages);
}

// Version 1 to 3, as the default VFS's file gives; a method of a later version than the real
// file's is never called, since the version below is the real file's.
constexpr sqlite3_io_methods kMethods[3] = {
    {1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
     DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr},
    {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch},
};

int Open(sqlite3_vfs* inVfs, const char* inName, sqlite3_file* outFile, int inFlags, int* outFlags)
{
    sqlite3_file* real = Real(outFile);
    // Cleared first so that the test after xOpen shows whether the real VFS set its methods.
    real->pMethods = nullptr;
    const int code = Base(inVfs)->xOpen(Base(inVfs), inName, real, inFlags, outFlags);
    if (real->pMethods == nullptr)
    {
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Null here
        // prevents a close with no real file behind it; a failed open that did set methods goes on
        // below and gets its close forwarded.
        outFile->pMethods = nullptr;
        return code;
    }
    const int version = real->pMethods->iVersion;
    // The version is held to 1 to 3 and then made an index: 0 gives table 0, 2 gives table 1 and 4
    // gives table 2.
    outFile->pMethods = &kMethods[(version < 1 ? 1 : version > 3 ? 3 : version) - 1];
    reinterpret_cast<SFaultFile*>(outFile)->mPath = inName != nullptr ? inName : "";
    return code;
}

int Delete(sqlite3_vfs* inVfs, const char* inName, int inSync)
{
    return Base(inVfs)->xDelete(Base(inVfs), inName, inSync);
}

int Access(sqlite3_vfs* inVfs, const char* inName, int inFlags, int* outResult)
{
    return Base(inVfs)->xAccess(Base(inVfs), inName, inFlags, outResult);
}

int FullPathname(sqlite3_vfs* inVfs, const char* inName, int inSize, char* outPath)
{
    return Base(inVfs)->xFullPathname(Base(inVfs), inName, inSize, outPath);
}

void* DlOpen(sqlite3_vfs* inVfs, const char* inName)
{
    return Base(inVfs)->xDlOpen(Base(inVfs), inName);
}

void DlError(sqlite3_vfs* inVfs, int inSize, char* outText)
{
    Base(inVfs)->xDlError(Base(inVfs), inSize, outText);
}

// Returns a function pointer, hence the nested declarator; the symbol is looked up in a library
// handle that the base's xDlOpen gave.
void (*DlSym(sqlite3_vfs* inVfs, void* inLibrary, const char* inSymbol))(void)
{
    return Base(inVfs)->xDlSym(Base(inVfs), inLibrary, inSymbol);
}

void DlClose(sqlite3_vfs* inVfs, void* inLibrary)
{
    Base(inVfs)->xDlClose(Base(inVfs), inLibrary);
}

int Randomness(sqlite3_vfs* inVfs, int inSize, char* outBytes)
{
    return Base(inVfs)->xRandomness(Base(inVfs), inSize, outBytes);
}

int Sleep(sqlite3_vfs* inVfs, int inMicroseconds)
{
    return Base(inVfs)->xSleep(Base(inVfs), inMicroseconds);
}

int CurrentTime(sqlite3_vfs* inVfs, double* outTime)
{
    return Base(inVfs)->xCurrentTime(Base(inVfs), outTime);
}

int GetLastError(sqlite3_vfs* inVfs, int inSize, char* outText)
{
    return Base(inVfs)->xGetLastError(Base(inVfs), inSize, outText);
}

int CurrentTimeInt64(sqlite3_vfs* inVfs, sqlite3_int64* outTime)
{
    return Base(inVfs)->xCurrentTimeInt64(Base(inVfs), outTime);
}

} // namespace faultvfs
} // namespace

// Uses the SQLite functions it is given. A repeated call answers true without registering again; a
// failed one leaves mRegistered false, so it can be tried again.
bool SqliteFaultVfs::Register(decltype(&::sqlite3_vfs_find) inFind, decltype(&::sqlite3_vfs_register) inRegister)
{
    if (mRegistered)
        return true;
    sqlite3_vfs* base = inFind(nullptr);
    if (base == nullptr)
        return false;
    // Version 2 adds only xCurrentTimeInt64, so it is claimed just when the base has that
    // function. Otherwise SQLite uses xCurrentTime.
    mVfs.iVersion = base->iVersion >= 2 && base->xCurrentTimeInt64 != nullptr ? 2 : 1;
    using namespace faultvfs;
    // SQLite allocates this many bytes per file: with an offset of 16 and a base size of 120, 136.
    mVfs.szOsFile = static_cast<int>(kRealOffset) + base->szOsFile;
    mVfs.mxPathname = base->mxPathname;
    mVfs.zName = kName;
    mVfs.pAppData = base;
    mVfs.xOpen = Open;
    mVfs.xDelete = Delete;
    mVfs.xAccess = Access;
    mVfs.xFullPathname = FullPathname;
    mVfs.xDlOpen = DlOpen;
    mVfs.xDlError = DlError;
    mVfs.xDlSym = DlSym;
    mVfs.xDlClose = DlClose;
    mVfs.xRandomness = Randomness;
    mVfs.xSleep = Sleep;
    mVfs.xCurrentTime = CurrentTime;
    mVfs.xGetLastError = GetLastError;
    mVfs.xCurrentTimeInt64 = mVfs.iVersion >= 2 ? CurrentTimeInt64 : nullptr;
    // The 0 keeps the default VFS as the default. SQLite stores the address of mVfs, so this
    // object must stay in place until Unregister.
    mRegistered = inRegister(&mVfs, 0) == SQLITE_OK;
    return mRegistered;
}

void SqliteFaultVfs::Unregister(decltype(&::sqlite3_vfs_unregister) inUnregister)
{
    if (mRegistered)
        inUnregister(&mVfs);
    mRegistered = false;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
