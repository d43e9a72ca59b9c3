// The update server's answer to a resources request: JSON text read as the HTTP client reads it,
// then each entry of "resources" taken into the description of the product it names. Any text
// is either read or refused with the JSON reader's error; an entry either fills every field it
// needs or changes nothing.

#include "fuzz/FuzzSupport.h"

#include "updatemanager/src/JsonTools.h"
#include "updatemanager/src/resources/ProductDescription.h"

#include <sstream>

using namespace Corvane::UpdateManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    boost::property_tree::ptree answer;
    try
    {
        std::istringstream input(fuzzsupport::Text(inData, inSize));
        ReadJson(input, answer, "answer");
    }
    catch (const boost::property_tree::ptree_error&)
    {
        return 0;
    }

    const auto resources = answer.get_child_optional("resources");
    if (!resources)
        return 0;
    for (const auto& item : *resources)
    {
        const boost::property_tree::ptree& entry = item.second;
        ProductDescription product;
        product.mKey = ProductKey(entry.get<std::string>("product_sku", ""), ProductType::kSoft);
        const ProductDescription before = product;
        if (product.AddResourceServerInfo(entry))
        {
            FUZZ_REQUIRE(product.mDownloadUrl == entry.get<std::string>("permalink") &&
                             product.mLatestVersion == entry.get<std::string>("version"),
                         "an accepted entry gives its link and version");
            product.IsOsSupported("12.1.0");
            product.IsOsSupported(product.mPlatformMinVersion);
        }
        else
        {
            FUZZ_REQUIRE(product.mDownloadUrl == before.mDownloadUrl && product.mLatestVersion == before.mLatestVersion &&
                             product.mName == before.mName,
                         "a refused entry changes nothing");
        }
    }
    return 0;
}
