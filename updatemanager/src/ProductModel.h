#pragma once

#include "updatemanager/src/resources/BackgroundDownloader.h"
#include "updatemanager/src/resources/Installer.h"
#include "updatemanager/src/resources/ProductDescription.h"

#include <memory>

namespace Corvane {
namespace UpdateManager {

// What the engine keeps per product. Copies of a model share its downloader.
struct ProductModel
{
    ProductDescription mDescription;
    // Holds the product's status; reads 15 "error" until the engine initialises it.
    Installer mInstaller;
    std::shared_ptr<BackgroundDownloader> mDownloader = std::make_shared<BackgroundDownloader>();
};

} // namespace UpdateManager
} // namespace Corvane
