#include "updatemanager/src/resources/Installer.h"

#include "basictools/AtomicFile.h"
#include "basictools/PlistReader.h"
#include "basictools/logger/CLog.h"
#include "interprocess/src/IPCClient.h"
#include "platform/UpdaterPlatform.h"
#include "updatemanager/src/JsonTools.h"
#include "updatemanager/src/resources/Check.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/src/resources/LocalProduct.h"
#include "updatemanager/src/resources/ZipExtractor.h"

#include <boost/filesystem.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Corvane {
namespace UpdateManager {

namespace {

namespace fs = boost::filesystem;

template <typename... Parts>
void Log(const char* inCategory, ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog(inCategory, inLevel, inParts...);
}

constexpr const char* kClientName = "updater";
constexpr int kHelperAttempts = 5;

// Runs a program directly (no shell) and waits for it; its exit status, or -1.
int RunProgram(const std::vector<std::string>& inArguments)
{
    std::vector<char*> argv;
    std::vector<std::string> arguments = inArguments;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

Installer::Installer(const ProductKey& inKey, const std::string& inUrl, const std::string& inFile,
                     const std::string& inUninstallFile, UpdateStatus inStatus)
{
    Init(inKey, inUrl, inFile, inUninstallFile, inStatus, "", "");
}

Installer::Installer(const ProductKey& inKey, const std::string& inUrl, const std::string& inFile,
                     const std::string& inUninstallFile, UpdateStatus inStatus, const std::string& inLocalVersion,
                     const std::string& inServerVersion)
{
    Init(inKey, inUrl, inFile, inUninstallFile, inStatus, inLocalVersion, inServerVersion);
}

Installer::Installer(const Installer& inOther)
{
    *this = inOther;
}

Installer& Installer::operator=(const Installer& inOther)
{
    mInitialized = inOther.mInitialized;
    mKey = inOther.mKey;
    mUrl = inOther.mUrl;
    mFile = inOther.mFile;
    mUninstallFile = inOther.mUninstallFile;
    mStartingPosition = inOther.mStartingPosition;
    mStatus.store(inOther.mStatus.load());
    mSilent = inOther.mSilent;
    mInstallerCmdArg = inOther.mInstallerCmdArg;
    mInstallDirectory = inOther.mInstallDirectory;
    mProgress.store(inOther.mProgress.load());
    mExpectedChecksum = inOther.mExpectedChecksum;
    mCancel = inOther.mCancel;
    return *this;
}

void Installer::Init(const ProductKey& inKey, const std::string& inUrl, const std::string& inFile,
                     const std::string& inUninstallFile, UpdateStatus inStatus, const std::string& inLocalVersion,
                     const std::string& inServerVersion)
{
    mKey = inKey;
    mUrl = inUrl;
    mFile = inFile;
    mUninstallFile = inUninstallFile;
    mStatus.store(inStatus);
    mStartingPosition = 0;
    ComputeStatus(inLocalVersion, inServerVersion);
    mInitialized = true;
}

void Installer::SetURLAndFile(const std::string& inUrl, const std::string& inFile)
{
    mUrl = inUrl;
    mFile = inFile;
}

bool Installer::ReadConfirmFile(std::int64_t& outSize, std::string& outChecksum, std::string& outExtension) const
{
    const std::string path = GetConfirmFile();
    std::ifstream file(path);
    if (!file.is_open())
    {
        Log("update_manager", kLogError, "Error reading confirm file ", fs::path(path));
        return false;
    }
    try
    {
        boost::property_tree::ptree tree;
        ReadJson(file, tree, path);
        outSize = tree.get<std::int64_t>("size", 0);
        outChecksum = tree.get<std::string>("checksum", "");
        outExtension = tree.get<std::string>("extension", "");
        return true;
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        Log("update_manager", kLogError, "Error reading confirm file ", fs::path(path), "(", error.what(), ")");
        return false;
    }
}

void Installer::ComputeStatus(const std::string& inLocalVersion, const std::string& inServerVersion)
{
    mStartingPosition = 0;
    if (mStatus.load() == kDownloadInProgress)
        return;
    const std::uint64_t server = LocalProduct::StringVersionToInt(inServerVersion);
    if (server == 0)
    {
        mStatus.store(kUnknown);
        return;
    }
    if (LocalProduct::StringVersionToInt(inLocalVersion) >= server)
    {
        mStatus.store(kUpToDate);
        return;
    }

    bool hasFile = false;
    bool hasConfirm = false;
    try
    {
        hasFile = fs::exists(mFile);
        hasConfirm = fs::exists(GetConfirmFile());
    }
    catch (const fs::filesystem_error& failure)
    {
        Log("update_manager", kLogWarning, "Failed to check file existence. (", failure.what(), ")");
        hasFile = false;
    }
    if (!hasFile)
    {
        mStatus.store(kUpdateNeeded);
        return;
    }
    const std::int64_t size = Check::ComputeSize(mFile);
    if (hasConfirm)
    {
        std::int64_t confirmed = 0;
        std::string checksum;
        std::string extension;
        if (ReadConfirmFile(confirmed, checksum, extension) && size != 0 && confirmed == size)
        {
            mStatus.store(kInstallerAvailable);
            return;
        }
        boost::system::error_code error;
        fs::remove(GetConfirmFile(), error);
        if (error)
            Log("update_manager", kLogError, "Failed to remove ", fs::path(GetConfirmFile()), "(", error.message(), ")");
    }
    mStartingPosition = size;
    mStatus.store(kDownloadPaused);
}

bool Installer::ConfirmDownload(const std::string& inChecksum, const std::string& inExtension)
{
    // Only a download whose checksum was verified is confirmed: none is computed here.
    if (!Check::IsMd5Text(inChecksum))
    {
        Log("update_manager", kLogError, "No verified checksum to confirm ", fs::path(mFile));
        return false;
    }
    std::string extension = inExtension;
    if (extension.empty())
        extension = fs::path(mFile).extension().string();
    boost::property_tree::ptree tree;
    tree.put("size", std::to_string(Check::ComputeSize(mFile)));
    tree.put("checksum", inChecksum);
    tree.put("extension", extension);
    std::ostringstream text;
    boost::property_tree::write_json(text, tree, true);
    // Whole or not at all: a half-written confirm file would be taken for no confirmation.
    const SAtomicWriteResult written = WriteFileAtomically(GetConfirmFile(), text.str());
    if (!written.Succeeded())
        Log("update_manager", kLogError, "Failed to write ", fs::path(GetConfirmFile()), " (",
            std::strerror(written.mErrno), ")");
    return written.Succeeded();
}

std::string Installer::GetInstallerExtension(const std::string& inFile) const
{
    std::int64_t size = 0;
    std::string checksum;
    std::string extension;
    boost::system::error_code error;
    if (fs::is_regular_file(GetConfirmFile(), error) && ReadConfirmFile(size, checksum, extension) &&
        !extension.empty())
        return extension;
    return fs::path(inFile).extension().string();
}

bool Installer::HoldsRelease(std::int64_t inSize, const std::string& inChecksum) const
{
    std::int64_t confirmedSize = 0;
    std::string confirmed;
    std::string extension;
    boost::system::error_code error;
    if (inSize < 1 || !Check::IsMd5Text(inChecksum) || !fs::is_regular_file(GetConfirmFile(), error) ||
        !ReadConfirmFile(confirmedSize, confirmed, extension) || confirmedSize != inSize || confirmed != inChecksum)
        return false;
    // The file waits in a folder its user may write to: its bytes count, not what was confirmed.
    return Check::ComputeSize(mFile) == inSize && Check::ComputeChecksum(mFile) == inChecksum;
}

bool Installer::IsVerified() const
{
    if (HoldsRelease(Check::ComputeSize(mFile), mExpectedChecksum))
        return true;
    Log("install", kLogError, "The installer ", fs::path(mFile),
        " does not match its verified checksum; it is not installed");
    return false;
}

void Installer::StartInstall()
{
    InstallThread::getInstance()->ScheduleInstall(this);
}

void Installer::RunInstall()
{
    Log("install", kLogInfo, "Run ", fs::path(mFile), " ", mInstallerCmdArg);
    mProgress.store(-1.0);
    try
    {
        if (!fs::exists(mFile))
        {
            Log("install", kLogError, fs::path(mFile), " does not exist");
            mStatus.store(kUpdateNeeded);
            return;
        }
        const std::string kind = GetInstallerExtension(mFile);
        if (kind != ".zip" && kind != ".deb")
        {
            Log("install", kLogError, "Installers of the kind \"", kind, "\" cannot be installed here: ",
                fs::path(mFile));
            mStatus.store(kError);
            return;
        }
        if (!IsVerified())
        {
            mStatus.store(kError);
            return;
        }
        if (kind == ".zip")
        {
            mStatus.store(Unzip(mFile) ? kInstallComplete : kError);
            return;
        }
        if (OpenInstaller(fs::absolute(mFile).string(), mSilent))
        {
            // The desktop's opener returns once it has handed the package on, long before the
            // installer it started has read it or ended: nothing counts as installed yet, and the
            // package stays available with its confirm file.
            mStatus.store(mSilent ? kInstallComplete : kInstallerAvailable);
            return;
        }
        Log("install", kLogError, "Error during install of ", fs::path(mFile));
        mStatus.store(kError);
    }
    catch (const fs::filesystem_error& error)
    {
        // A file-system error must not leave the job "in progress" for ever.
        Log("install", kLogError, "Failed to run installer: ", error.what());
        mStatus.store(kError);
    }
}

bool Installer::Unzip(const std::string& inArchive)
{
    const std::string target =
        mInstallDirectory.empty() ? fs::path(inArchive).parent_path().string() : mInstallDirectory;
    ZipExtractor extractor;
    extractor.SetProgressObserver([this](std::size_t inDone, std::size_t inTotal) {
        mProgress.store(inTotal == 0 ? 1.0 : static_cast<double>(inDone) / static_cast<double>(inTotal));
    });
    if (extractor.Extract(inArchive, target))
        return true;
    Log("install", kLogError, "Failed to unzip ", fs::path(inArchive), ": ", extractor.GetError());
    return false;
}

bool Installer::OpenInstaller(const std::string& inPackage, bool inSilent)
{
    Log("install", kLogInfo, "Open", inSilent ? " silent" : "", " installer ", fs::path(inPackage));
    if (inSilent)
        return ExecuteWithPriviledges(std::string(kPackageInstaller) + " --install " + QuoteForShell(inPackage));
    const int status = RunProgram({kOpener, inPackage});
    if (status != 0)
        Log("install", kLogError, "The opener failed for ", fs::path(inPackage), " (returned ", status, ")");
    return status == 0;
}

bool Installer::RunUninstall()
{
    const bool done = OpenUninstaller(mUninstallFile, mSilent);
    // A failed uninstall must not stay "in progress" for ever.
    mStatus.store(done ? kUninstallComplete : kError);
    return done;
}

bool Installer::OpenUninstaller(const std::string& inUninstaller, bool inSilent)
{
    Log("install", kLogInfo, "Open", inSilent ? " silent" : "", " uninstaller ", fs::path(inUninstaller));
    if (inSilent)
        return ExecuteWithPriviledges(std::string(kShell) + " " + QuoteForShell(fs::absolute(inUninstaller).string()));
    return RunProgram({kOpener, inUninstaller}) == 0;
}

std::string Installer::QuoteForShell(const std::string& inText)
{
    std::string quoted = "'";
    for (const char c : inText)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string Installer::HelperPlistPath()
{
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return (fs::path(std::string(path, static_cast<std::size_t>(length))).parent_path() / "Resources" /
            "InstallHelper-Info.plist")
        .string();
}

bool Installer::NeedToInstallHelper()
{
    IPC::IPCClient client(kClientName, Platform::kInstallHelperService, kVersionReplyTimeoutMs, true);
    std::string reply;
    IPC::IPCErrorCode result(IPC::kUnknownError);
    for (int attempt = 0; attempt < kHelperAttempts && result; ++attempt)
    {
        result = client.SyncSendWithReply("GETVERSION", reply, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (result)
        return true;
    const std::string version = PlistReader(HelperPlistPath()).GetBundleVersion();
    return version.empty() || version != reply;
}

bool Installer::InstallHelper()
{
    Log("install", kLogError,
        "The install helper is missing or of another version; it comes with its own system package and cannot be "
        "installed from here");
    return false;
}

bool Installer::ExecuteWithPriviledges(const std::string& inCommandLine)
{
    if (NeedToInstallHelper() && !InstallHelper())
        return false;
    IPC::IPCClient client(kClientName, Platform::kInstallHelperService, kRunReplyTimeoutMs, true);
    client.SetCancelFlag(mCancel);
    // A command is sent at most once: it is only tried again while it could not be written.
    for (int attempt = 0; attempt < kHelperAttempts && !(mCancel && mCancel->load()); ++attempt)
    {
        if (client.ReconnectIfNeeded().first)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::string reply;
        const IPC::IPCErrorCode result = client.SyncSendWithReply("run " + inCommandLine, reply, false);
        if (result)
            Log("install", kLogError, "The install helper did not answer: ", result.GetErrorMessage());
        else if (reply != "ok")
            Log("install", kLogError, "The install helper answered: ", reply);
        return !result && reply == "ok";
    }
    Log("install", kLogError, "Could not reach the install helper");
    return false;
}

} // namespace UpdateManager
} // namespace Corvane
