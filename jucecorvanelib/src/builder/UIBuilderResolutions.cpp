/*
 * Reads the list of GUI sizes and switches the view between them. BuildResolutionsNode fills
 * mShared.mResolutions and checks it against the size parameter's items, since later code turns
 * list positions into parameter values and back. SetResolution applies a size to the parameter,
 * the scale, the view and the popup font, while RequestResolution goes through the parameter and
 * ChooseResolutionForScreen picks a size that fits the display. List order carries meaning
 * throughout: the last entry is the reference for the scale, and the first is the fallback when
 * nothing fits.
 */
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilderResolutions";

void LogError(int inLine, const std::string& inText)
{
    CLog::getInstance()->buildLog("gui", kLogError, "UIBuilderResolutions.cpp", ":", inLine, " [ SetResolution ] ",
                                  inText);
}

} // namespace

// Gives 90 for "90%". The last character is dropped unseen, and at least one digit must come
// before it, so "%" alone fails. A sign is no digit, so the result can't be negative, but it can
// be 0. outPercent is left alone on failure.
bool UIBuilder::ReadResolutionPercent(const std::string& inName, int& outPercent)
{
    // Digits, then exactly one character (usually '%').
    if (inName.size() < 2 || inName.size() > 10)
        return false;
    long long value = 0;
    for (std::size_t i = 0; i + 1 < inName.size(); ++i)
    {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (!std::isdigit(static_cast<unsigned char>(inName[i])))
            return false;
        value = value * 10 + (inName[i] - '0');
    }
    if (value > INT_MAX)
        return false;
    outPercent = static_cast<int>(value);
    return true;
}

// Created on first use and then shared through mShared, where a __SIZE__ constant may already have
// put it. The callers here first make sure that mSizeParamId isn't 0xFFFFFFFF.
IParameterController* UIBuilder::GetSizeController()
{
    if (!mShared.mSizeController)
        mShared.mSizeController = CreateParameterController(mShared.mSizeParamId, nullptr, nullptr);
    return mShared.mSizeController;
}

// A null node is valid and leaves the list empty. Otherwise the constants have to be read
// beforehand, as w and h are evaluated with mShared.mConstants, and so does __SIZE__, which sets
// mSizeParamId.
bool UIBuilder::BuildResolutionsNode(XmlNode* inNode)
{
    mShared.mResolutions.clear();
    if (!inNode)
        return true;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        SResolution resolution;
        const XmlAttribute* name = xml_tools::FindAttribute(child, "name");
        xml_tools::ThrowIfAttributeMissing(name, kUnit, __LINE__, "name", std::string());
        resolution.name = GetAttributeText(name);
        const XmlAttribute* path = xml_tools::FindAttribute(child, "path");
        // Without a path the name doubles as the image set, so "100%" alone stands for both.
        resolution.path = path ? GetAttributeText(path) : resolution.name;
        // Switching reads both as numbers later, inside GUI callbacks: refuse other forms here.
        int percent = 0;
        if (!ReadResolutionPercent(resolution.name, percent))
            throw CException("Resolution " + resolution.name + " Invalid name, should be of type 90% ", kUnit,
                             __LINE__);
        if (!ReadResolutionPercent(resolution.path, percent))
            throw CException("Resolution " + resolution.name + " Invalid path " + resolution.path +
                                 ", should be of type 90% ",
                             kUnit, __LINE__);
        resolution.width = UIBuilderUtils::ToInt(
            UIBuilderUtils::GetMandatoryNumberAttribute("w", child, nullptr, mShared.mConstants, resolution.name,
                                                        UIBuilderUtils::kMaxInt),
            "w");
        resolution.height = UIBuilderUtils::ToInt(
            UIBuilderUtils::GetMandatoryNumberAttribute("h", child, nullptr, mShared.mConstants, resolution.name,
                                                        UIBuilderUtils::kMaxInt),
            "h");
        mShared.mResolutions.push_back(resolution);
    }
    // Scales are divided by the last one's number.
    int reference = 0;
    if (!mShared.mResolutions.empty() && ReadResolutionPercent(mShared.mResolutions.back().name, reference) &&
        reference <= 0)
        throw CException("Resolution " + mShared.mResolutions.back().name +
                             " can't be the reference resolution: its number must be above 0",
                         kUnit, __LINE__);
    if (mShared.mSizeParamId == 0xFFFFFFFFu)
        return true;
    const std::vector<std::string> items = GetSizeController()->GetItemNames();
    // Images start out with the last resolution's set. SelectImageSetForResolution can choose
    // another one later.
    if (!mShared.mResolutions.empty())
        CorvaneImageManager::getInstance()->SetSize(mShared.mResolutions.back().path);
    // Entry i of the list must be item i of the parameter, which is why both the count and the
    // names in order are checked. The same names in another order are refused.
    if (items.size() != mShared.mResolutions.size())
        throw CException(
            "The resolutions node doesn't match the size parameter: The number of resolutions is not the same.", kUnit,
            __LINE__);
    std::size_t index = 0;
    for (const SResolution& resolution : mShared.mResolutions)
    {
        if (items[index] != resolution.name)
            throw CException("The resolutions node doesn't match the size parameter: Got \"" + items[index] +
                                 "\" in param, \"" + resolution.name + "\" in resolution node.",
                             kUnit, __LINE__);
        ++index;
    }
    return true;
}

// The name is stored even if the list doesn't hold it. In that case the view takes the last
// resolution's size, while the parameter and the scale stay as they are.
void UIBuilder::SetResolution(const std::string& inName)
{
    mShared.mCurrentResolution = inName;
    const std::list<SResolution>& resolutions = mShared.mResolutions;
    auto found = resolutions.begin();
    int index = 0;
    for (; found != resolutions.end() && found->name != inName; ++found)
        ++index;
    if (found == resolutions.end())
    {
        LogError(__LINE__, "Resolution " + inName + " not found in UIBuilder");
        if (!resolutions.empty() && mViewComponent)
            mViewComponent->setSize(resolutions.back().width, resolutions.back().height);
        return;
    }
    if (mShared.mSizeParamId != 0xFFFFFFFFu)
    {
        IParameterController* size = GetSizeController();
        const float value = size->GetValue();
        const int count = size->GetNbDiscreteValues();
        // Maps the list position onto 0 to 1: position 1 of 3 values gives 1 / 2 = 0.5. A single
        // value would divide by zero, hence the special case.
        const float target = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
        // Selecting the size that is already set leaves the parameter untouched.
        if (target != value)
            size->SetValue(false, target);
    }
    int percent = 0;
    int reference = 0;
    // back() is valid here because a match was found, so the list isn't empty.
    if (!ReadResolutionPercent(inName, percent) || !ReadResolutionPercent(resolutions.back().name, reference) ||
        reference <= 0)
    {
        LogError(__LINE__, "Resolution " + inName + " Invalid name, should be of type 90% ");
        return;
    }
    // Product slots keep their scale.
    if (mShared.mSlot != 0)
        return;
    // With 50%, 100% and 200% in the list, 200 is the reference: "100%" gives a scale of 0.5 and
    // "200%" gives 1. The casts avoid an integer division.
    mShared.mScale = static_cast<float>(percent) / static_cast<float>(reference);
    if (mViewComponent)
    {
        // The scale is stored, and passed to the render context, before SetSize, so whatever the
        // resize sets off already works with the new one.
        mViewComponent->OnResolutionSelected(inName, found->path);
        if (OpenGLViewContext* context = mViewComponent->GetRenderContext())
            context->mScale = mShared.mScale;
        mViewComponent->SetSize(found->width, found->height);
    }
    // Starts from the base font at each switch. Scaling the current popup font instead would
    // multiply the scales of successive switches.
    juce::Font font = ALookAndFeel::getInstance()->GetBasePopupMenuFont();
    font.setHeight(font.getHeight() * mShared.mScale);
    ALookAndFeel::getInstance()->SetPopupMenuFont(font);
    // Relative to 100, not to the reference: with a 200% reference, "100%" gives 1 here while
    // mScale is 0.5.
    ALookAndFeel::getInstance()->SetGuiSize(static_cast<float>(percent) / 100.0f);
}

// Only moves the size parameter when it can and applies nothing to the view itself. An unknown
// name, or no size parameter to move, goes to SetResolution directly, which also logs the unknown
// name.
void UIBuilder::RequestResolution(const std::string& inName)
{
    const std::list<SResolution>& resolutions = mShared.mResolutions;
    const auto found = std::find_if(resolutions.begin(), resolutions.end(),
                                    [&inName](const SResolution& inResolution) { return inResolution.name == inName; });
    if (found == resolutions.end() || mShared.mSizeParamId == 0xFFFFFFFFu)
    {
        SetResolution(inName);
        return;
    }
    IParameterController* size = GetSizeController();
    const int count = size->GetNbDiscreteValues();
    const auto index = static_cast<float>(std::distance(resolutions.begin(), found));
    size->SetValue(true, count <= 1 ? 0.0f : index / static_cast<float>(count - 1));
}

void UIBuilder::SetResolutionForMainDisplay()
{
    // Without a view the display at point (0, 0) is used.
    const juce::Point<int> position = mViewComponent ? mViewComponent->getScreenPosition() : juce::Point<int>();
    const DisplayInfo::SDisplay display = DisplayInfo::GetDisplayAt(position);
    ChooseResolutionForScreen(display.mUserArea.getWidth(), display.mUserArea.getHeight(), display.mScale);
}

// The parameter's current size wins if it is strictly smaller than the screen both ways. Otherwise
// the list is searched, and an empty list changes nothing.
void UIBuilder::ChooseResolutionForScreen(int inScreenWidth, int inScreenHeight, float inDisplayScale)
{
    const std::list<SResolution>& resolutions = mShared.mResolutions;
    if (resolutions.empty())
        return;
    if (mShared.mSizeParamId != 0xFFFFFFFFu)
    {
        const int index = GetSizeController()->GetDiscreteIndex();
        // The index comes from the parameter, so it is checked before the list is advanced by it.
        if (index >= 0 && index < static_cast<int>(resolutions.size()))
        {
            const SResolution& current = *std::next(resolutions.begin(), index);
            if (current.width < inScreenWidth && current.height < inScreenHeight)
            {
                SetResolution(current.name);
                return;
            }
        }
    }
    // As the product has always done: the display scale widens the width test only.
    std::string chosen = resolutions.front().name;
    const float limit = static_cast<float>(inScreenWidth) * inDisplayScale;
    // The last entry that fits wins, so a list from small to large gives the largest. On a 1000 x
    // 800 screen with display scale 2 the width limit is 2000: 1800 x 700 fits, 1800 x 900 is too
    // high. If none fits, the first entry stays chosen.
    for (const SResolution& resolution : resolutions)
        if (static_cast<float>(resolution.width) < limit && resolution.height < inScreenHeight)
            chosen = resolution.name;
    SetResolution(chosen);
}

// Picks images for the current resolution without changing its size. It does nothing if the stored
// name isn't in the list.
void UIBuilder::SelectImageSetForResolution()
{
    const std::list<SResolution>& resolutions = mShared.mResolutions;
    const auto current = std::find_if(resolutions.begin(), resolutions.end(), [&](const SResolution& inResolution) {
        return inResolution.name == mShared.mCurrentResolution;
    });
    int percent = 0;
    if (current == resolutions.end() || !ReadResolutionPercent(current->name, percent))
        return;
    const juce::Point<int> position = mViewComponent ? mViewComponent->getScreenPosition() : juce::Point<int>();
    const double displayScale = DisplayInfo::GetDisplayAt(position).mScale;
    // Guards the division below.
    if (displayScale <= 0.0)
        return;
    for (const SResolution& resolution : resolutions)
    {
        int pathPercent = 0;
        // The first set in list order that is large enough after dividing by the display scale is
        // taken. For "100%" on a display of scale 2, a "100%" path gives 50 and is passed over,
        // while "200%" gives 100 and is used. If none is large enough the images stay as they are.
        if (ReadResolutionPercent(resolution.path, pathPercent) && pathPercent / displayScale >= percent)
        {
            CorvaneImageManager::getInstance()->SetSize(resolution.path);
            return;
        }
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
