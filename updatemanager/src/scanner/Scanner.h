#pragma once

#include "updatemanager/src/resources/LocalProduct.h"
#include "updatemanager/src/resources/ProductKey.h"
#include "updatemanager/src/scanner/VersionFinder.h"

#include <boost/property_tree/ptree.hpp>

#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace UpdateManager {

// Finds the maker's installed products and their versions from a scanner definition file.
class Scanner
{
public:
    using Tree = boost::property_tree::ptree;

    Scanner(const std::string& inDefinitionFile, const std::string& inPlatform);

    bool Reload(const std::string& inDefinitionFile);
    bool IsInitialized() const { return mInitialized; }
    const std::vector<LocalProduct>& GetScannedProducts() const { return mProducts; }
    const std::string& GetScannerFileVersion() const { return mFileVersion; }
    const ProductKey& GetScannerFileProductKey() const { return mOwnKey; }

    bool HasDefinition(const ProductKey& inKey) const { return mDefinitions.count(inKey) != 0; }
    std::vector<LocalProduct> Scan();
    LocalProduct Scan(const ProductKey& inKey);

    static std::vector<LocalProduct>::iterator FindProduct(std::vector<LocalProduct>& ioProducts,
                                                           const ProductKey& inKey);
    static std::vector<LocalProduct>::const_iterator FindProduct(const std::vector<LocalProduct>& inProducts,
                                                                 const ProductKey& inKey);

    // "<name>", "<sku>", "<product_id>", "<type>" and "<X>" for a property X, left to right.
    static std::string ReplaceProductProperties(const std::string& inText, const LocalProduct& inProduct);

private:
    bool Load(const std::string& inDefinitionFile);
    void AddProduct(const Tree& inEntry);
    void AddVersionFinder(VersionFinderSet& ioSet, const Tree& inRule, const LocalProduct& inProduct);
    static ProductKey GetProductKey(const Tree& inNode, const Tree& inMacro);
    std::string PlatformValue(const std::string& inKey, const Tree& inNode, const Tree& inMacro) const;

    std::string mPlatform;
    std::vector<LocalProduct> mProducts;
    std::map<ProductKey, VersionFinderSet> mDefinitions;
    bool mInitialized = false;
    std::map<std::string, Tree> mMacros;
    ProductKey mOwnKey;
    std::string mFileVersion;
};

} // namespace UpdateManager
} // namespace Corvane
