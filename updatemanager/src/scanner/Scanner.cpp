#include "updatemanager/src/scanner/Scanner.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/logger/CLog.h"
#include "updatemanager/src/JsonTools.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace Corvane {
namespace UpdateManager {

namespace {

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CSingleton<CLog>::getInstance()->buildLog("update_manager", inLevel, inParts...);
}

using Tree = Scanner::Tree;

// The node's child, else the macro's; null when neither has it.
const Tree* Lookup(const std::string& inKey, const Tree& inNode, const Tree& inMacro)
{
    if (const auto child = inNode.get_child_optional(inKey))
        return &*child;
    if (const auto child = inMacro.get_child_optional(inKey))
        return &*child;
    return nullptr;
}

template <typename T>
boost::optional<T> GetPropertyOptional(const std::string& inKey, const Tree& inNode, const Tree& inMacro)
{
    if (const Tree* value = Lookup(inKey, inNode, inMacro))
        return value->get_value<T>(); // a value of the wrong type throws
    return boost::none;
}

template <typename T>
T GetProperty(const std::string& inKey, const Tree& inNode, const Tree& inMacro, const T& inDefault)
{
    const auto value = GetPropertyOptional<T>(inKey, inNode, inMacro);
    return value ? *value : inDefault;
}

template <typename T>
T GetProperty(const std::string& inKey, const Tree& inNode, const Tree& inMacro)
{
    const auto value = GetPropertyOptional<T>(inKey, inNode, inMacro);
    if (!value)
        throw boost::property_tree::ptree_bad_path("No such node", Tree::path_type(inKey));
    return *value;
}

} // namespace

Scanner::Scanner(const std::string& inDefinitionFile, const std::string& inPlatform)
    : mPlatform(inPlatform)
{
    if (!inDefinitionFile.empty())
        mInitialized = Load(inDefinitionFile);
}

bool Scanner::Reload(const std::string& inDefinitionFile)
{
    mInitialized = false;
    if (inDefinitionFile.empty())
        return false;
    mInitialized = Load(inDefinitionFile);
    return mInitialized;
}

bool Scanner::Load(const std::string& inDefinitionFile)
{
    boost::system::error_code error;
    if (!boost::filesystem::exists(inDefinitionFile, error))
    {
        Log(kLogWarning, "Could not find scanner definition file: ", inDefinitionFile);
        return false;
    }
    mProducts.clear();
    mDefinitions.clear();
    mOwnKey = ProductKey();
    mFileVersion.clear();
    mMacros.clear();

    Tree root;
    try
    {
        ReadJsonFile(inDefinitionFile, root);
    }
    catch (const boost::property_tree::ptree_error& failure)
    {
        Log(kLogError, " Caught exception while parsing json file ", inDefinitionFile, ": ", failure.what());
        return false;
    }

    try
    {
        mFileVersion = root.get<std::string>("version", "");
        if (const auto self = root.get_child_optional("self"))
            mOwnKey = GetProductKey(*self, Tree());
        if (const auto macros = root.get_child_optional("macros"))
            for (const auto& macro : *macros)
                mMacros[macro.first] = macro.second;

        const auto scanner = root.get_child_optional("scanner");
        if (!scanner)
            Log(kLogError, "'scanner' node not found in scanner definition file: ", inDefinitionFile);
        else
            for (const auto& entry : *scanner)
            {
                try
                {
                    AddProduct(entry.second);
                }
                catch (const boost::property_tree::ptree_error& failure)
                {
                    Log(kLogWarning, "Bad scanner definition for product '", entry.second.get<std::string>("name", ""),
                        "': ", failure.what());
                }
            }
    }
    catch (const CException& failure)
    {
        // An unknown macro spoils the whole definition file.
        Log(kLogError, "Scanner definition file not loaded: ", failure.what());
        mProducts.clear();
        mDefinitions.clear();
        return false;
    }
    catch (const boost::property_tree::ptree_error& failure)
    {
        Log(kLogError, "Scanner definition file not loaded: ", failure.what());
        return false;
    }

    std::stable_sort(mProducts.begin(), mProducts.end(),
                     [](const LocalProduct& a, const LocalProduct& b) { return a.mKey < b.mKey; });
    for (std::size_t i = 1; i < mProducts.size(); ++i)
        if (mProducts[i].mKey == mProducts[i - 1].mKey)
            Log(kLogError, "Duplicate product in scanner file! ", "sku: ", mProducts[i].mKey.mSku,
                " type: ", mProducts[i].mKey.mType);
    return true;
}

ProductKey Scanner::GetProductKey(const Tree& inNode, const Tree& inMacro)
{
    const auto id = GetPropertyOptional<int>("product_id", inNode, inMacro);
    const auto sku = GetPropertyOptional<std::string>("sku", inNode, inMacro);
    if (id.has_value() == sku.has_value())
        throw boost::property_tree::ptree_error("product requires product_id (int) OR sku (string).");
    return ProductKey(id ? std::to_string(*id) : *sku, GetProperty<std::string>("type", inNode, inMacro, "soft"));
}

std::string Scanner::PlatformValue(const std::string& inKey, const Tree& inNode, const Tree& inMacro) const
{
    const Tree* value = Lookup(inKey, inNode, inMacro);
    if (!value)
        return std::string();
    const std::string byPlatform = value->get<std::string>(Tree::path_type(mPlatform, '\0'), "");
    return byPlatform.empty() ? value->data() : byPlatform;
}

void Scanner::AddProduct(const Tree& inEntry)
{
    const std::string macroName = inEntry.get<std::string>("macro", "");
    const auto macro = mMacros.find(macroName);
    if (!macroName.empty() && macro == mMacros.end())
    {
        const std::string message = "Scanner definition file: Unknown macro " + macroName;
        Log(kLogError, message);
        throw CException(message, __FILE__, __LINE__);
    }
    const Tree fallback = macro == mMacros.end() ? Tree() : macro->second;

    LocalProduct product(GetProductKey(inEntry, fallback), "", "");
    product.mName = GetProperty<std::string>("name", inEntry, fallback);
    product.mGetResources = GetProperty<bool>("get_resources", inEntry, fallback, true);
    product.mVersion = VersionFinder::kNotInstalled;
    if (const auto properties = fallback.get_child_optional("properties"))
        product.mProperties = *properties;
    if (const auto properties = inEntry.get_child_optional("properties"))
        for (const auto& member : *properties)
            product.mProperties.put_child(Tree::path_type(member.first, '\0'), member.second);

    const auto path = [&](const std::string& inKey) {
        return ReplaceProductProperties(FileVersionFinder::ReplaceKnownLocation(PlatformValue(inKey, inEntry, fallback)),
                                        product);
    };
    product.mInstallDir = path("install_dir");
    product.mUninstaller = path("uninstaller");
    product.mUninstallerMinVersion = path("uninstaller_min_version");
    product.CheckUninstaller();

    VersionFinderSet& finders = mDefinitions[product.mKey];
    for (const std::string& rules : {mPlatform.empty() ? std::string() : "rules_" + mPlatform, std::string("rules")})
    {
        if (rules.empty())
            continue;
        if (const Tree* list = Lookup(rules, inEntry, fallback))
            for (const auto& rule : *list)
                AddVersionFinder(finders, rule.second, product);
    }
    mProducts.push_back(product);
    Log(kLogInfo, finders.Size(), " scan rules to find (", product.mKey.mSku, ",", product.mKey.mType, ")");
}

void Scanner::AddVersionFinder(VersionFinderSet& ioSet, const Tree& inRule, const LocalProduct& inProduct)
{
    if (inRule.empty())
        return;
    const auto& first = inRule.front();
    const std::string& name = first.first;
    if (name == "file")
        ioSet.Add(std::make_unique<FileVersionFinder>(ReplaceProductProperties(first.second.data(), inProduct)));
    else if (name == "json")
        ioSet.Add(std::make_unique<JsonVersionFinder>(ReplaceProductProperties(first.second.data(), inProduct)));
    else if (name == "regkey")
    {
        std::vector<std::string> texts;
        for (const auto& text : first.second)
            texts.push_back(text.second.data());
        if (texts.size() < 2 || texts.size() > 3)
        {
            Log(kLogWarning, "Missing a string in RegkeyVersionFinder definition in json '", "regkey", "'");
            return;
        }
        texts.resize(3);
        ioSet.Add(std::make_unique<RegKeyVersionFinder>(texts[0], texts[1], texts[2]));
    }
    else
        Log(kLogWarning, "Could not add Unknown Rule '", name, "'");
}

std::string Scanner::ReplaceProductProperties(const std::string& inText, const LocalProduct& inProduct)
{
    std::string result;
    std::size_t pos = 0;
    while (pos < inText.size())
    {
        const std::size_t open = inText.find('<', pos);
        const std::size_t close = open == std::string::npos ? std::string::npos : inText.find('>', open + 1);
        if (close == std::string::npos)
        {
            result += inText.substr(pos);
            break;
        }
        result += inText.substr(pos, open - pos);
        const std::string name = inText.substr(open + 1, close - open - 1);
        if (name == "name")
            result += inProduct.mName;
        else if (name == "sku" || name == "product_id")
            result += inProduct.mKey.mSku;
        else if (name == "type")
            result += inProduct.mKey.mType;
        else if (inProduct.mProperties.count(name) == 1)
            result += inProduct.mProperties.get_child(Tree::path_type(name, '\0')).data();
        else
            result += inText.substr(open, close - open + 1);
        pos = close + 1;
    }
    return result;
}

std::vector<LocalProduct> Scanner::Scan()
{
    CTiming timing("Complete Scan", true);
    Log(kLogInfo, "Complete Scan");
    for (LocalProduct& product : mProducts)
    {
        product.mVersion = VersionFinder::kNotInstalled;
        const auto definition = mDefinitions.find(product.mKey);
        if (definition != mDefinitions.end())
        {
            bool found = false;
            definition->second.Get(product.mVersion, found);
        }
        product.CheckUninstaller();
    }
    return mProducts;
}

LocalProduct Scanner::Scan(const ProductKey& inKey)
{
    Log(kLogInfo, "Searching for (", inKey.mSku, ", ", inKey.mType, ")");
    const auto product = FindProduct(mProducts, inKey);
    if (product == mProducts.end())
        return LocalProduct(inKey, "", VersionFinder::kNotInstalled);
    product->mVersion = VersionFinder::kNotInstalled;
    const auto definition = mDefinitions.find(inKey);
    if (definition != mDefinitions.end())
    {
        bool found = false;
        definition->second.Get(product->mVersion, found);
        Log(kLogInfo, "Searching for ", inKey.mSku, ", Found ", product->mName, "/", product->mVersion);
    }
    product->CheckUninstaller();
    return *product;
}

std::vector<LocalProduct>::iterator Scanner::FindProduct(std::vector<LocalProduct>& ioProducts, const ProductKey& inKey)
{
    const auto found = std::lower_bound(ioProducts.begin(), ioProducts.end(), inKey,
                                        [](const LocalProduct& a, const ProductKey& b) { return a.mKey < b; });
    return found != ioProducts.end() && found->mKey == inKey ? found : ioProducts.end();
}

std::vector<LocalProduct>::const_iterator Scanner::FindProduct(const std::vector<LocalProduct>& inProducts,
                                                               const ProductKey& inKey)
{
    const auto found = std::lower_bound(inProducts.begin(), inProducts.end(), inKey,
                                        [](const LocalProduct& a, const ProductKey& b) { return a.mKey < b; });
    return found != inProducts.end() && found->mKey == inKey ? found : inProducts.end();
}

} // namespace UpdateManager
} // namespace Corvane
