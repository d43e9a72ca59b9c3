#include "updatemanager/src/resources/InstallThread.h"

#include "basictools/logger/CLog.h"
#include "updatemanager/src/resources/Installer.h"

#include <chrono>

namespace Corvane {
namespace UpdateManager {

InstallThread::InstallThread()
    : mThread([this] { Run(); })
{
}

InstallThread::~InstallThread()
{
    ExitAndJoin();
}

void InstallThread::ScheduleInstall(Installer* inInstaller)
{
    if (inInstaller)
        mInput.Push(inInstaller);
}

Installer* InstallThread::PopOutputCommand()
{
    Installer* installer = nullptr;
    return mOutput.Pop(installer) ? installer : nullptr;
}

void InstallThread::ExitAndJoin()
{
    mExit.store(true);
    if (mThread.joinable())
        mThread.join();
}

void InstallThread::Run()
{
    CSingleton<CLog>::getInstance()->buildLog("install", kLogInfo, "Start install thread");
    while (!mExit.load())
    {
        Installer* job = nullptr;
        while (!mExit.load() && mInput.Pop(job))
        {
            // Quitting must not wait for a helper that takes its time.
            job->SetCancelFlag(&mExit);
            try
            {
                if (job->GetStatus() == kInstallInProgress)
                    job->RunInstall();
                else if (job->GetStatus() == kUninstallInProgress)
                    job->RunUninstall();
            }
            catch (const std::exception& error)
            {
                CSingleton<CLog>::getInstance()->buildLog("install", kLogError, "Install failed: ", error.what());
                job->SetStatus(kError);
            }
            job->SetCancelFlag(nullptr);
            mOutput.Push(job);
        }
        if (!mExit.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

} // namespace UpdateManager
} // namespace Corvane
