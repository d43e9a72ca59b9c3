#pragma once

#include "platform/UpdaterPlatform.h"
#include "updatemanager/src/EventSource.h"
#include "updatemanager/src/ProductModel.h"
#include "updatemanager/src/resources/LocalProduct.h"
#include "updatemanager/src/resources/ProductKey.h"
#include "updatemanager/src/resources/SSLContextInitializer.h"
#include "updatemanager/src/scanner/Scanner.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace UpdateManager {

// The production, staging and development update servers.
constexpr const char* kProdServer = "https://update.corvane.example";
constexpr const char* kStagingServer = "https://update-staging.corvane.example";
constexpr const char* kDevServer = "http://update-dev.corvane.example:9091";

// The update engine: keeps the known products, asks the update server for their latest
// versions, works out their statuses, drives downloads and installs and reports changes to its
// listeners. It owns no thread; its caller drives it from one thread by calling ProcessState and
// then ProcessCompletedInstallers at a steady rate.
class UpdateManager : public EventSource<ProductListChangedEvent>,
                      public EventSource<ProductChangedEvent>,
                      public EventSource<DownloadProgressEvent>,
                      public EventSource<InstallFinishedEvent>,
                      public Poco::Corvane::SSLContextInitializer
{
public:
    enum class DownloadMode : int
    {
        kParallel = 0,
        kSequential = 1
    };

    // Bit flags; 0 resumes.
    enum LaunchDownloadFlag : int
    {
        kRestart = 1,
        kBypassQueue = 2
    };

    static constexpr const char* kNativePlatform = Platform::kUpdatePlatform;

    UpdateManager(const std::string& inScannerFile, const std::string& inHost, const std::string& inPlatform,
                  DownloadMode inMode);
    virtual ~UpdateManager();

    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    void Init() { Update(); }
    void Update();
    bool Update(const ProductKey& inKey);

    void AddProduct(const LocalProduct& inProduct);
    void AddProduct(const std::string& inSku, const std::string& inType, const std::string& inVersion);
    void AddProduct(const ProductKey& inKey, const std::string& inVersion);

    // Throws std::out_of_range for an unknown product.
    const ProductModel& GetProduct(const ProductKey& inKey) const;
    const ProductModel& GetProduct(const std::string& inSku, const std::string& inType) const;
    std::optional<std::reference_wrapper<const ProductModel>> GetProductOptional(const ProductKey& inKey) const;
    const std::map<ProductKey, ProductModel>& GetProducts() const { return mProducts; }
    std::set<int> GetAllProductIds() const;

    void SetOnlineMode(bool inOnline) { mOnlineMode = inOnline; }
    void SetHost(const std::string& inHost) { mHost = inHost; }
    void AddHeader(const std::string& inName, const std::string& inValue) { mHeaders[inName] = inValue; }
    void SetHeaders(const std::map<std::string, std::string>& inHeaders) { mHeaders = inHeaders; }
    void ClearHeaders() { mHeaders.clear(); }
    // The user's download folder. Packages go into a folder of the product's own in it
    // (kPackagesFolder): what the user keeps there is never written, replaced or deleted.
    static constexpr const char* kPackagesFolder = "Corvane updates";
    bool SetDownloadDirectory(const std::string& inFolder);
    const std::string& GetDownloadDirectory() const { return mDownloadDirectory; }

    bool LaunchDownload(const ProductKey& inKey, int inFlags);
    bool LaunchDownload(const std::string& inSku, const std::string& inType, int inFlags);
    void LaunchDownload();
    bool StopDownload(const ProductKey& inKey, bool inWait);
    bool CancelDownload(const ProductKey& inKey);
    bool IsDownloading(const ProductKey& inKey) const;
    bool LaunchInstall(const ProductKey& inKey, bool inSilent, const std::string& inCommandArgument,
                       const std::string& inInstallFolder);
    bool LaunchUninstall(const ProductKey& inKey, bool inSilent);

    // One step of every product's state machine.
    void ProcessState();
    // Takes at most one finished job from the install thread.
    void ProcessCompletedInstallers();
    void LogData();

    // Enters or refreshes the products' local descriptions, then, when online, asks the server
    // about those that want it.
    void ProcessProductInfo(const std::vector<LocalProduct>& inProducts);
    // One request per product type, in type order; the answers go into the descriptions.
    void GetServerResources(const std::map<std::string, std::vector<std::string>>& inSkusByType);
    void UpdateProductStatus(std::map<ProductKey, ProductModel>::iterator inFirst,
                             std::map<ProductKey, ProductModel>::iterator inEnd);
    void UpdateProductStatus(std::map<ProductKey, ProductModel>::iterator inPosition);

    // Aliases from the "aliases" array of a scanner definition file; each later element is read
    // only while the earlier ones were complete.
    void ParseAliases(const std::string& inFile);
    bool AddProductAlias(const ProductKey& inAlias, const ProductKey& inDest);
    // The destination when inKey is an alias, else inKey itself.
    const ProductKey& GetAliasDest(const ProductKey& inKey) const;
    // Downloads the definition file's newer version, published like a product, and replaces the
    // file (the previous one kept as "<file>_backup"). True when the engine now uses a newer
    // definition, even if the file on disk could not be replaced.
    bool UpdateScannerFile();
    const std::string& GetScannerFile() const { return mScannerFile; }

    // The installer's path in the product's folder under the download folder: the URL's last path
    // segment, without query or fragment; "" when that is no usable file name.
    std::string GetOutputFileFromUrl(const std::string& inUrl) const;

private:
    void SendProductChanged(const ProductKey& inKey) { EventSource<ProductChangedEvent>::Notify({inKey}); }
    void StartNextQueuedDownload();

    Scanner mScanner;
    std::string mHost;
    std::map<std::string, std::string> mHeaders;
    std::map<ProductKey, ProductModel> mProducts;
    std::string mScannerFile;
    bool mOnlineMode = true;
    std::string mPlatform;
    std::string mDownloadDirectory;
    DownloadMode mDownloadMode;
    std::deque<std::pair<ProductKey, int>> mDownloadQueue;
    std::map<ProductKey, ProductKey> mAliases;
};

} // namespace UpdateManager
} // namespace Corvane
