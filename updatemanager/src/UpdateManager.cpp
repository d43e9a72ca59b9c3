#include "updatemanager/src/UpdateManager.h"

#include "basictools/CTiming.h"
#include "basictools/FileFaults.h"
#include "basictools/StlUtils.h"
#include "basictools/logger/CLog.h"
#include "updatemanager/src/JsonTools.h"
#include "updatemanager/src/resources/Check.h"
#include "updatemanager/src/resources/DownloadMarks.h"
#include "updatemanager/src/resources/HttpClient.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/src/resources/ZipExtractor.h"

#include <boost/filesystem.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstdlib>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Corvane {
namespace UpdateManager {

namespace {

constexpr const char* kCategory = "update_manager";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

} // namespace

UpdateManager::UpdateManager(const std::string& inScannerFile, const std::string& inHost,
                             const std::string& inPlatform, DownloadMode inMode)
    : mScanner(inScannerFile, inPlatform)
    , mHost(inHost)
    , mScannerFile(inScannerFile)
    , mPlatform(inPlatform)
    , mDownloadDirectory(Platform::DownloadFolder())
    , mDownloadMode(inMode)
{
    Log(kLogInfo, " Initialize UpdateManager");
    if (!inScannerFile.empty() && !mScanner.IsInitialized())
    {
        const std::string backup = inScannerFile + "_backup";
        boost::system::error_code error;
        if (boost::filesystem::exists(backup, error) && mScanner.Reload(backup))
            mScannerFile = backup;
    }
    // An unpack that an earlier run did not finish (killed, a crash) left its staging folder.
    if (!mDownloadDirectory.empty())
    {
        const std::string packages = (boost::filesystem::path(mDownloadDirectory) / kPackagesFolder).string();
        if (const std::size_t removed = ZipExtractor::RemoveAbandonedStaging(packages))
            Log(kLogInfo, "Removed ", removed, " staging folder(s) of unpacks that did not end in ", packages);
    }
}

UpdateManager::~UpdateManager()
{
    Log(kLogInfo, " Terminate UpdateManager");
    // The install thread works on installers of this engine's products.
    InstallThread::deleteInstance();
}

void UpdateManager::Update()
{
    Log(kLogInfo, "Create update manager data");
    ProcessProductInfo(mScanner.Scan());
    ParseAliases(mScannerFile);
    UpdateProductStatus(mProducts.begin(), mProducts.end());
}

bool UpdateManager::Update(const ProductKey& inAlias)
{
    const ProductKey inKey = GetAliasDest(inAlias);
    std::vector<LocalProduct> products;
    if (mScanner.HasDefinition(inKey))
        products.push_back(mScanner.Scan(inKey));
    else
    {
        const auto found = mProducts.find(inKey);
        if (found == mProducts.end())
            return false;
        products.push_back(found->second.mDescription);
    }
    ProcessProductInfo(products);
    const auto found = mProducts.find(inKey);
    if (found != mProducts.end())
        UpdateProductStatus(found);
    return true;
}

void UpdateManager::AddProduct(const LocalProduct& inProduct)
{
    ProcessProductInfo({inProduct});
    const auto found = mProducts.find(inProduct.mKey);
    if (found != mProducts.end())
        UpdateProductStatus(found);
}

void UpdateManager::AddProduct(const std::string& inSku, const std::string& inType, const std::string& inVersion)
{
    AddProduct(LocalProduct(inSku, inType, inSku, inVersion));
}

void UpdateManager::AddProduct(const ProductKey& inKey, const std::string& inVersion)
{
    AddProduct(LocalProduct(inKey, inKey.mSku, inVersion));
}

const ProductModel& UpdateManager::GetProduct(const ProductKey& inKey) const
{
    return mProducts.at(GetAliasDest(inKey));
}

const ProductModel& UpdateManager::GetProduct(const std::string& inSku, const std::string& inType) const
{
    return GetProduct(ProductKey(inSku, inType));
}

std::optional<std::reference_wrapper<const ProductModel>> UpdateManager::GetProductOptional(
    const ProductKey& inKey) const
{
    const auto found = mProducts.find(GetAliasDest(inKey));
    if (found == mProducts.end())
        return std::nullopt;
    return std::cref(found->second);
}

void UpdateManager::ProcessProductInfo(const std::vector<LocalProduct>& inProducts)
{
    CTiming timing("ProcessProductInfo", true);
    Log(kLogInfo, " Getting descriptions for all products");
    for (const LocalProduct& product : inProducts)
        mProducts[product.mKey].mDescription.SetLocalDescription(product);

    if (!mOnlineMode)
        return;
    std::map<std::string, std::vector<std::string>> skusByType;
    for (const LocalProduct& product : inProducts)
        if (product.mGetResources)
            skusByType[product.mKey.mType].push_back(product.mKey.mSku);
    if (!skusByType.empty())
        GetServerResources(skusByType);
}

void UpdateManager::GetServerResources(const std::map<std::string, std::vector<std::string>>& inSkusByType)
{
    HttpResourceClient client;
    for (const auto& typeAndSkus : inSkusByType)
    {
        const std::string& type = typeAndSkus.first;
        const std::vector<std::string>& skus = typeAndSkus.second;
        const std::string url = ProductDescription::CreateUrl(mHost, type, skus, mPlatform, "latest");
        boost::property_tree::ptree answer;
        if (!client.Get(url, answer, mHeaders))
        {
            if (client.GetResult() == HttpClient::Result::kConnectionError)
            {
                Log(kLogError, " Could not connect to resources server.");
                return;
            }
            Log(kLogError, " Could not get product information for ", stlutils::join(";", skus.begin(), skus.end()),
                ": invalid response (no response or invalid json format");
            continue;
        }

        const bool secure = HttpClient::SchemeOf(url) == "https";
        const auto resources = answer.get_child_optional("resources");
        if (!resources)
            continue;
        for (const auto& item : *resources)
        {
            const boost::property_tree::ptree& entry = item.second;
            const std::string sku = entry.get<std::string>("product_sku", "");
            const std::string id = entry.get<std::string>("product_id", "");
            if (sku.empty() && id.empty())
                continue;
            auto product = mProducts.find(ProductKey(id, type));
            if (product == mProducts.end())
                product = mProducts.find(ProductKey(sku, type));
            if (product == mProducts.end())
            {
                Log(kLogError, "Server gave an unknown sku/product_id: ", "\n", "[LOG] ## ", "sku", " = ", sku, "\n",
                    "[LOG] ## ", "product_id", " = ", id);
                continue;
            }
            // An answer that came over TLS may not send the installer over plain HTTP.
            const auto link = entry.get_optional<std::string>("permalink");
            if (secure && link && HttpClient::SchemeOf(*link) != "https")
            {
                Log(kLogError, " Refused the installer link of ", product->first.mSku,
                    ": not https in an answer read over https: ", HttpClient::UrlForLog(*link));
                continue;
            }
            if (!product->second.mDescription.AddResourceServerInfo(entry))
                Log(kLogWarning, " Could not get product information for ", product->first.mSku,
                    ": invalid description data");
        }
    }
}

std::set<int> UpdateManager::GetAllProductIds() const
{
    std::set<int> ids;
    for (const auto& product : mProducts)
        ids.insert(std::atoi(product.first.mSku.c_str()));
    ids.erase(0);
    return ids;
}

std::string UpdateManager::GetOutputFileFromUrl(const std::string& inUrl) const
{
    std::string name = inUrl.substr(0, inUrl.find_first_of("?#"));
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // The name becomes a file that a cancel deletes: only a plain file name will do, in a folder
    // that does not depend on the working folder.
    if (name.empty() || name == "." || name == ".." || mDownloadDirectory.empty() || mDownloadDirectory[0] != '/')
        return std::string();
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\')
            return std::string();
    return (boost::filesystem::path(mDownloadDirectory) / kPackagesFolder / name).string();
}

bool UpdateManager::SetDownloadDirectory(const std::string& inFolder)
{
    if (inFolder == mDownloadDirectory)
        return true;
    for (const auto& product : mProducts)
    {
        const UpdateStatus status = product.second.mInstaller.GetStatus();
        if (status == kDownloadInProgress || status == kInstallerStart || status == kInstallInProgress)
            return false;
    }
    mDownloadDirectory = inFolder;
    UpdateProductStatus(mProducts.begin(), mProducts.end());
    return true;
}

void UpdateManager::UpdateProductStatus(std::map<ProductKey, ProductModel>::iterator inFirst,
                                        std::map<ProductKey, ProductModel>::iterator inEnd)
{
    for (auto product = inFirst; product != inEnd; ++product)
    {
        const ProductDescription& description = product->second.mDescription;
        Installer& installer = product->second.mInstaller;
        const std::string file = GetOutputFileFromUrl(description.mDownloadUrl);
        installer.SetExpectedChecksum(description.mChecksum);
        if (installer.IsInitialized())
        {
            const UpdateStatus status = installer.GetStatus();
            if ((installer.GetDownloadURL() != description.mDownloadUrl || installer.GetFile() != file) &&
                status != kDownloadInProgress && status != kDownloadPaused && status != kInstallerStart &&
                status != kInstallInProgress)
                installer.SetURLAndFile(description.mDownloadUrl, file);
            installer.ComputeStatus(description.mVersion, description.mLatestVersion);
            if (installer.GetStatus() == kUpdateNeeded && !description.IsOsSupported())
                installer.SetStatus(kOsNotSupported);
        }
        else
        {
            installer.Init(product->first, description.mDownloadUrl, file, description.mUninstaller, kUnknown,
                           description.mVersion, description.mLatestVersion);
            if (installer.GetStatus() == kUpdateNeeded && !description.IsOsSupported())
                installer.SetStatus(kOsNotSupported);
            SendProductChanged(product->first);
        }
    }
    LogData();
    EventSource<ProductListChangedEvent>::Notify({});
}

void UpdateManager::UpdateProductStatus(std::map<ProductKey, ProductModel>::iterator inPosition)
{
    if (inPosition == mProducts.end())
        return;
    UpdateProductStatus(inPosition, std::next(inPosition));
}

bool UpdateManager::LaunchDownload(const std::string& inSku, const std::string& inType, int inFlags)
{
    return LaunchDownload(ProductKey(inSku, inType), inFlags);
}

void UpdateManager::LaunchDownload()
{
    for (const auto& product : mProducts)
        LaunchDownload(product.first, 0);
}

bool UpdateManager::LaunchDownload(const ProductKey& inAlias, int inFlags)
{
    const ProductKey inKey = GetAliasDest(inAlias);
    const auto found = mProducts.find(inKey);
    if (found == mProducts.end())
    {
        Log(kLogError, "Could not find product info for ", inKey.mSku, " while launching download");
        return false;
    }
    ProductModel& model = found->second;
    Installer& installer = model.mInstaller;
    const ProductDescription& description = model.mDescription;
    installer.ComputeStatus(description.mVersion, description.mLatestVersion);
    UpdateStatus status = installer.GetStatus();

    if (mDownloadMode == DownloadMode::kSequential && !(inFlags & kBypassQueue))
    {
        if (mDownloadQueue.empty() || mDownloadQueue.front().first != inKey)
            mDownloadQueue.emplace_back(inKey, inFlags);
        if (mDownloadQueue.size() >= 2 && mDownloadQueue.front().first != inKey)
        {
            installer.SetStatus(kWaitingForOtherDownloads);
            return true;
        }
    }

    if (status == kDownloadError || (inFlags & kRestart))
    {
        CancelDownload(inKey);
        status = installer.GetStatus();
    }
    if (!(inFlags & kRestart) && status != kUpdateNeeded && status != kDownloadPaused && status != kDownloadError)
    {
        Log(kLogWarning, " Attempt to launch download for ", description.mName, " (", inKey.mType, "/", inKey.mSku,
            ") but status is ", ToString(status));
        return false;
    }
    if (installer.GetFile().empty())
    {
        Log(kLogError, "No usable file name in the installer link of ", inKey.mSku, ": ",
            HttpClient::UrlForLog(installer.GetDownloadURL()));
        installer.SetStatus(kDownloadError);
        return false;
    }

    // The product's own folder, and the download folder itself when the user has none yet. A
    // link in the own folder's place could lead the files to the user's.
    const boost::filesystem::path folder = boost::filesystem::path(installer.GetFile()).parent_path();
    try
    {
        if (boost::filesystem::is_symlink(folder))
        {
            Log(kLogError, "Download dir '", folder.string(), "' is a symbolic link, not used.");
            installer.SetStatus(kDownloadError);
            return false;
        }
        if (!boost::filesystem::exists(folder) && boost::filesystem::is_directory(folder.parent_path().parent_path()))
        {
            boost::filesystem::create_directories(folder);
            if (!boost::filesystem::is_directory(folder))
            {
                Log(kLogError, "Can't create download dir '", folder.string(), "'.");
                return false;
            }
        }
    }
    catch (const boost::filesystem::filesystem_error& error)
    {
        Log(kLogError, "Can't create download dir '", folder.string(), "': ", error.what());
        return false;
    }

    Log(kLogInfo, " Launch download for ", description.mName, " (", inKey.mType, "/", inKey.mSku, ")");
    BackgroundDownloader::Data data;
    data.mUrl = installer.GetDownloadURL();
    data.mFile = installer.GetFile();
    data.mExpectedSize = static_cast<std::int64_t>(description.mSize);
    data.mChecksum = description.mChecksum;
    data.mStartingPosition = installer.GetStartingPosition();
    // A partial file of an earlier release that a run ended half-way left has no use now.
    if (const std::size_t removed = DownloadMarks::RemoveAbandoned(data.mFile, inKey))
        Log(kLogInfo, "Removed ", removed, " partial download(s) of ", inKey.mSku, " that an ended run left");
    DownloadMarks::Mark(data.mFile, inKey);
    model.mDownloader->StartDownload(data);
    installer.SetStatus(kDownloadInProgress);
    return true;
}

bool UpdateManager::StopDownload(const ProductKey& inAlias, bool inWait)
{
    const ProductKey inKey = GetAliasDest(inAlias);
    const auto found = mProducts.find(inKey);
    if (found == mProducts.end())
    {
        Log(kLogError, "Could not find product info for ", inKey.mSku, " while stopping download");
        return false;
    }
    Log(kLogInfo, "Stop download for ", found->second.mDescription.mName, " (", inKey.mSku, ")");
    found->second.mDownloader->StopDownload(inWait);
    return true;
}

void UpdateManager::StartNextQueuedDownload()
{
    if (!mDownloadQueue.empty())
        LaunchDownload(mDownloadQueue.front().first, mDownloadQueue.front().second);
}

bool UpdateManager::CancelDownload(const ProductKey& inAlias)
{
    const ProductKey inKey = GetAliasDest(inAlias);
    if (!StopDownload(inKey, true))
        return false;
    if (mDownloadMode == DownloadMode::kSequential && !mDownloadQueue.empty() && mDownloadQueue.front().first == inKey)
    {
        mDownloadQueue.pop_front();
        StartNextQueuedDownload();
    }
    ProductModel& model = mProducts.find(inKey)->second;
    try
    {
        // Regular files only: a name that is a folder is never removed.
        for (const std::string& path : {model.mInstaller.GetFile(), model.mInstaller.GetConfirmFile()})
            if (!model.mInstaller.GetFile().empty() && boost::filesystem::is_regular_file(path))
                boost::filesystem::remove(path);
        if (!model.mInstaller.GetFile().empty())
            DownloadMarks::Unmark(model.mInstaller.GetFile());
        model.mInstaller.SetStatus(kUnknown);
        model.mInstaller.ComputeStatus(model.mDescription.mVersion, model.mDescription.mLatestVersion);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

bool UpdateManager::IsDownloading(const ProductKey& inAlias) const
{
    const ProductKey inKey = GetAliasDest(inAlias);
    const auto found = mProducts.find(inKey);
    return found != mProducts.end() && found->second.mDownloader->mStatus.load() == BackgroundDownloader::kDownloading;
}

bool UpdateManager::LaunchInstall(const ProductKey& inAlias, bool inSilent, const std::string& inCommandArgument,
                                  const std::string& inInstallFolder)
{
    const ProductKey inKey = GetAliasDest(inAlias);
    const auto found = mProducts.find(inKey);
    if (found == mProducts.end())
    {
        Log(kLogWarning, "Could not find product info for ", inKey.mSku, " while launching install");
        return false;
    }
    ProductModel& model = found->second;
    if (model.mInstaller.GetStatus() != kInstallerAvailable)
    {
        Log(kLogWarning, "Attempt to launch installer for ", model.mDescription.mName, " (", inKey.mSku,
            ") but installer is not available.");
        return false;
    }
    Log(kLogInfo, "Launch installer for ", model.mDescription.mName, " (", inKey.mSku, ")");
    model.mInstaller.SetSilent(inSilent);
    model.mInstaller.SetInstallerCmdArg(inCommandArgument);
    model.mInstaller.SetInstallDirectory(inInstallFolder.empty() ? model.mDescription.mInstallDir : inInstallFolder);
    model.mInstaller.SetStatus(kInstallerStart);
    return true;
}

bool UpdateManager::LaunchUninstall(const ProductKey& inAlias, bool inSilent)
{
    const ProductKey inKey = GetAliasDest(inAlias);
    const auto found = mProducts.find(inKey);
    if (found == mProducts.end())
    {
        Log(kLogWarning, "Could not find product info for ", inKey.mSku, " while launching uninstall");
        return false;
    }
    ProductModel& model = found->second;
    const std::string lead = "Attempt to launch uninstaller for " + model.mDescription.mName + " (" + inKey.mSku;
    if (!model.mDescription.mHasUninstaller)
    {
        Log(kLogWarning, lead, ") but uninstaller is not available.");
        return false;
    }
    const UpdateStatus status = model.mInstaller.GetStatus();
    if (StatusIsInstalling(status) || StatusIsUninstalling(status) || StatusIsDownloading(status))
    {
        Log(kLogWarning, lead, ") but download or install is in progress.");
        return false;
    }
    Log(kLogInfo, "Uninstall ", model.mDescription.mName, " (", inKey.mSku, ")");
    model.mInstaller.SetSilent(inSilent);
    model.mInstaller.SetStatus(kUninstallerStart);
    return true;
}

void UpdateManager::ProcessState()
{
    for (auto& product : mProducts)
    {
        const ProductKey& key = product.first;
        ProductModel& model = product.second;
        Installer& installer = model.mInstaller;
        const UpdateStatus before = installer.GetStatus();
        model.mDescription.CheckUninstaller();
        switch (before)
        {
        case kWaitingForOtherDownloads:
        case kOsNotSupported:
            continue;
        case kDownloadInProgress:
        {
            if (!model.mDownloader || model.mDownloader->mStatus.load() > BackgroundDownloader::kFailed)
                continue;
            switch (model.mDownloader->mStatus.load())
            {
            case BackgroundDownloader::kDownloading:
                EventSource<DownloadProgressEvent>::Notify({key, model.mDownloader->mProgress.load(), false});
                break;
            case BackgroundDownloader::kComplete:
                if (!installer.ConfirmDownload(model.mDownloader->mChecksum, model.mDownloader->mExtension))
                {
                    installer.SetStatus(kDownloadError);
                    break;
                }
                DownloadMarks::Unmark(installer.GetFile());
                installer.SetStatus(kInstallerAvailable);
                EventSource<DownloadProgressEvent>::Notify({key, 100.0, true});
                if (model.mDescription.mDownloadUrl != installer.GetDownloadURL())
                    Update(key);
                if (mDownloadMode == DownloadMode::kSequential && !mDownloadQueue.empty() &&
                    mDownloadQueue.front().first == key)
                {
                    mDownloadQueue.pop_front();
                    StartNextQueuedDownload();
                }
                break;
            case BackgroundDownloader::kFailed:
                installer.SetStatus(kDownloadError);
                break;
            case BackgroundDownloader::kStopped:
            case 3:
                installer.SetStatus(kDownloadPaused);
                break;
            default:
                break;
            }
            break;
        }
        case kDownloadPaused:
        case kInstallerAvailable:
            installer.ComputeStatus(model.mDescription.mVersion, model.mDescription.mLatestVersion);
            break;
        case kInstallerStart:
            installer.SetStatus(kInstallInProgress);
            installer.StartInstall();
            break;
        case kInstallComplete:
        case kUninstallComplete:
            SendProductChanged(key);
            break;
        case kUninstallerStart:
            installer.SetStatus(kUninstallInProgress);
            installer.StartInstall();
            break;
        default:
            break;
        }
        const UpdateStatus after = installer.GetStatus();
        if (after != before)
        {
            Log(kLogInfo, "State for product ", key.mSku, " (", key.mType, ") switch from ", ToString(before), " to ",
                ToString(after));
            SendProductChanged(key);
        }
    }
}

void UpdateManager::ProcessCompletedInstallers()
{
    InstallThread* thread = InstallThread::getInstance();
    if (!thread->HasOutputCommand())
        return;
    Installer* finished = thread->PopOutputCommand();
    if (!finished)
        return;
    const UpdateStatus status = finished->GetStatus();
    const ProductKey key = finished->GetProductKey();
    const auto found = mProducts.find(key);
    if (found == mProducts.end())
    {
        Log(kLogError, " Could not find product information for ", key.mSku, " to process completed installer");
        return;
    }
    const bool uninstall = status == kUninstallComplete;
    Log(kLogInfo, uninstall ? "Uninstallation of " : "Installation of ", found->second.mDescription.mName,
        uninstall ? finished->GetUninstallFile() : finished->GetFile(), " complete with status ", ToString(status));
    SendProductChanged(found->second.mDescription.mKey);
    Update(key);
    const auto again = mProducts.find(key);
    if (again == mProducts.end())
    {
        Log(kLogError, "Product '", key.mSku, "' disapeared after install.");
        EventSource<InstallFinishedEvent>::Notify({key, false, uninstall});
        return;
    }
    const bool upToDate = again->second.mInstaller.GetStatus() == kUpToDate;
    const bool success = (upToDate && !uninstall) || (!upToDate && uninstall);
    EventSource<InstallFinishedEvent>::Notify({key, success, uninstall});
    Log(kLogNotice, "Install of product '", key.mType, "/", key.mSku, "' ",
        success ? "succeeded" : "failed or was cancelled");
}

void UpdateManager::ParseAliases(const std::string& inFile)
{
    if (inFile.empty())
        return;
    boost::system::error_code error;
    if (!boost::filesystem::exists(inFile, error) || error)
    {
        Log(kLogWarning, "Could not find alias definition file: ", inFile);
        return;
    }
    try
    {
        boost::property_tree::ptree tree;
        ReadJsonFile(inFile, tree);
        const auto aliases = tree.get_child_optional("aliases");
        if (!aliases)
            return;
        for (const auto& item : *aliases)
        {
            const boost::property_tree::ptree& entry = item.second;
            const ProductKey alias(entry.get<std::string>("alias"),
                                   entry.get<std::string>("alias_type", ProductType::kSoft));
            const ProductKey dest(entry.get<std::string>("dest"), entry.get<std::string>("dest_type", ProductType::kSoft));
            AddProductAlias(alias, dest);
        }
    }
    catch (const boost::property_tree::ptree_error& failure)
    {
        // An incomplete element ends the reading; the aliases before it stay.
        Log(kLogError, " Caught exception while parsing json file ", inFile, ": ", failure.what());
    }
}

bool UpdateManager::AddProductAlias(const ProductKey& inAlias, const ProductKey& inDest)
{
    if (mProducts.count(inAlias))
    {
        Log(kLogError, "Can't add alias (", inAlias.mSku, ",", inAlias.mType, ") : product already exists.");
        return false;
    }
    const auto dest = mProducts.find(inDest);
    if (dest == mProducts.end())
    {
        Log(kLogError, "Can't add alias (", inAlias.mSku, ",", inAlias.mType, ") : destination (", inDest.mSku, ",",
            inDest.mType, ") doesn't exist.");
        return false;
    }
    dest->second.mDescription.mAliases.insert(inAlias);
    mAliases[inAlias] = inDest;
    return true;
}

const ProductKey& UpdateManager::GetAliasDest(const ProductKey& inKey) const
{
    const auto found = mAliases.find(inKey);
    return found == mAliases.end() ? inKey : found->second;
}

bool UpdateManager::UpdateScannerFile()
{
    if (!mOnlineMode)
        return false;
    const std::string version = mScanner.GetScannerFileVersion();
    const ProductKey key = mScanner.GetScannerFileProductKey();
    if (version.empty() || key.mSku.empty() || key.mType.empty())
        return false;

    const bool known = mProducts.count(key) != 0;
    ProcessProductInfo({LocalProduct(key, "Scanner File", version)});
    if (!mProducts.count(key))
        return false;
    // The definition file is a product only for the time of this call.
    struct Forget
    {
        std::map<ProductKey, ProductModel>& mProducts;
        const ProductKey& mKey;
        bool mKnown;
        ~Forget()
        {
            if (!mKnown)
                mProducts.erase(mKey);
        }
    } forget{mProducts, key, known};

    UpdateProductStatus(mProducts.find(key));
    {
        const ProductDescription& description = mProducts.find(key)->second.mDescription;
        if (LocalProduct::StringVersionToInt(description.mVersion) >=
                LocalProduct::StringVersionToInt(description.mLatestVersion) ||
            !LaunchDownload(key, kBypassQueue))
            return false;
    }
    const std::string file = mProducts.find(key)->second.mInstaller.GetFile();
    UpdateStatus status = kDownloadInProgress;
    while (status == kDownloadInProgress)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ProcessState();
        const auto found = mProducts.find(key);
        if (found == mProducts.end())
            return false;
        status = found->second.mInstaller.GetStatus();
    }
    if (status != kUpToDate && status != kInstallerAvailable && status != kInstallComplete)
        return false;

    if (!mScanner.Reload(file))
    {
        mScanner.Reload(mScannerFile);
        return false;
    }
    const auto rename = [](const std::string& inFrom, const std::string& inTo) {
        if (const int fault = FileFaults::AtRename(inFrom, inTo))
            throw boost::filesystem::filesystem_error("rename", inFrom, inTo,
                                                      boost::system::error_code(fault, boost::system::generic_category()));
        boost::filesystem::rename(inFrom, inTo);
    };
    try
    {
        std::string target = mScannerFile;
        if (boost::algorithm::iends_with(target, "_backup"))
            target = target.substr(0, target.size() - std::string("_backup").size());
        else
            rename(target, target + "_backup");
        rename(file, target);
        mScannerFile = target;
        boost::filesystem::remove(file + Installer::kConfirmExtension);
    }
    catch (const boost::filesystem::filesystem_error& failure)
    {
        Log(kLogError, "Failed to replace scanner definition file: ", failure.what());
    }
    return true;
}

void UpdateManager::LogData()
{
    CLog* log = CSingleton<CLog>::getInstance();
    if (log->GetLevel(kCategory) != kLogDebug)
        return;
    Log(kLogDebug, "  Local computed data:");
    for (const auto& product : mProducts)
    {
        const ProductDescription& description = product.second.mDescription;
        Log(kLogDebug, "Data for ", description.mName, ":", "\n  URL:            ", description.mDownloadUrl,
            "\n  SKU:            ", product.first.mSku, "\n  Type:           ", product.first.mType,
            "\n  Local version:  ", description.mVersion, "\n  Latest Version: ", description.mLatestVersion,
            "\n  Installer File: ", product.second.mInstaller.GetFile(), "\n  Status:         ",
            ToString(product.second.mInstaller.GetStatus()));
    }
}

} // namespace UpdateManager
} // namespace Corvane
