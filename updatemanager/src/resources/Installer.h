#pragma once

#include "updatemanager/src/UpdateStatus.h"
#include "updatemanager/src/resources/ProductKey.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Corvane {
namespace UpdateManager {

// The install and uninstall job of one product. It derives the product's status from what lies
// in the download folder (the installer and the confirm file written beside it after a verified
// download) and, on the install thread, installs: a ".zip" is unpacked by our own extractor, a
// ".deb" goes to the privileged install helper (silent) or to the desktop's opener (manual; the
// job then ends "installer available": the opener cannot tell when the installer it started ends).
// Nothing whose MD5 does not match the confirm file and the product description is installed.
class Installer
{
public:
    static constexpr const char* kConfirmExtension = ".confirm";
    // The fixed program the helper runs for a package, and the desktop opener.
    static constexpr const char* kPackageInstaller = "/usr/bin/dpkg";
    static constexpr const char* kOpener = "xdg-open";
    static constexpr const char* kShell = "/bin/sh";
    // How long the helper may take to install a package.
    static constexpr std::uint32_t kRunReplyTimeoutMs = 30 * 60 * 1000;
    static constexpr std::uint32_t kVersionReplyTimeoutMs = 30;

    Installer() = default;
    Installer(const ProductKey& inKey, const std::string& inUrl, const std::string& inFile,
              const std::string& inUninstallFile, UpdateStatus inStatus);
    Installer(const ProductKey& inKey, const std::string& inUrl, const std::string& inFile,
              const std::string& inUninstallFile, UpdateStatus inStatus, const std::string& inLocalVersion,
              const std::string& inServerVersion);
    Installer(const Installer& inOther);
    Installer& operator=(const Installer& inOther);
    virtual ~Installer() = default;

    void Init(const ProductKey& inKey, const std::string& inUrl, const std::string& inFile,
              const std::string& inUninstallFile, UpdateStatus inStatus, const std::string& inLocalVersion,
              const std::string& inServerVersion);

    void ComputeStatus(const std::string& inLocalVersion, const std::string& inServerVersion);
    // Writes the confirm file for a download whose checksum was verified; false (and no file)
    // without a checksum of the MD5 form.
    bool ConfirmDownload(const std::string& inChecksum, const std::string& inExtension);
    void StartInstall();
    void RunInstall();
    // Runs the uninstaller; kUninstallComplete when it succeeded, else kError.
    bool RunUninstall();

    bool IsInitialized() const { return mInitialized; }
    const ProductKey& GetProductKey() const { return mKey; }
    const std::string& GetDownloadURL() const { return mUrl; }
    const std::string& GetFile() const { return mFile; }
    const std::string& GetUninstallFile() const { return mUninstallFile; }
    std::string GetConfirmFile() const { return mFile + kConfirmExtension; }
    std::int64_t GetStartingPosition() const { return mStartingPosition; }
    UpdateStatus GetStatus() const { return static_cast<UpdateStatus>(mStatus.load()); }
    double GetProgress() const { return mProgress.load(); }
    void SetSilent(bool inSilent) { mSilent = inSilent; }
    void SetInstallerCmdArg(const std::string& inArgument) { mInstallerCmdArg = inArgument; }
    void SetInstallDirectory(const std::string& inFolder) { mInstallDirectory = inFolder; }
    void SetStatus(UpdateStatus inStatus) { mStatus.store(inStatus); }
    void SetURLAndFile(const std::string& inUrl, const std::string& inFile);
    // The checksum the product description gives; checked again just before installing.
    void SetExpectedChecksum(const std::string& inChecksum) { mExpectedChecksum = inChecksum; }
    // Whether the installer file is the verified download of the release of that size and MD5:
    // its confirm file says so and its bytes, read again now, agree.
    bool HoldsRelease(std::int64_t inSize, const std::string& inChecksum) const;
    // The install thread's exit flag: a wait for the helper's answer ends soon after it turns true.
    void SetCancelFlag(const std::atomic<bool>* inFlag) { mCancel = inFlag; }

    // The installer's kind: the confirm file's "extension" when it has one, else the file's.
    std::string GetInstallerExtension(const std::string& inFile) const;
    bool Unzip(const std::string& inArchive);
    bool OpenInstaller(const std::string& inPackage, bool inSilent);
    bool OpenUninstaller(const std::string& inUninstaller, bool inSilent);
    bool ExecuteWithPriviledges(const std::string& inCommandLine);
    bool NeedToInstallHelper();
    bool InstallHelper();

    // The text as one word for the POSIX shell: in single quotes, "'" written as '\''.
    static std::string QuoteForShell(const std::string& inText);
    // Where the helper's property list lies: Resources/ beside the running program.
    static std::string HelperPlistPath();

private:
    bool ReadConfirmFile(std::int64_t& outSize, std::string& outChecksum, std::string& outExtension) const;
    bool IsVerified() const;

    bool mInitialized = false;
    ProductKey mKey;
    std::string mUrl;
    std::string mFile;
    std::string mUninstallFile;
    std::int64_t mStartingPosition = 0;
    // Written by the install thread while the engine's thread reads it.
    std::atomic<int> mStatus{kError};
    bool mSilent = false;
    std::string mInstallerCmdArg;
    std::string mInstallDirectory;
    std::atomic<double> mProgress{-1.0};
    std::string mExpectedChecksum;
    const std::atomic<bool>* mCancel = nullptr;
};

} // namespace UpdateManager
} // namespace Corvane
