/*
 * Lays out, paints and reports events for a JUCE widget that owns its children. The child records
 * are the shared state: adding or releasing a child changes them and their two lookup maps
 * together, while resizing, searching, visibility notices and the OpenGL walk read them. A size
 * change goes to the drawables first, then to the children, then out to listeners and signals.
 * Mouse and visibility changes leave the same two ways, through ForEachListener and Emit. Render
 * contexts are copied from the nearest ancestor, so parents need theirs before their children ask.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/ACachedComponentImage.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

// Adding a half before truncating rounds a positive share to the nearest pixel: 0.25 of 301 is
// 75.25 and gives 75, while 0.5 of 301 is 150.5 and gives 151.
int RoundedPart(double inFraction, int inSize)
{
    return static_cast<int>(std::trunc(inFraction * inSize + 0.5));
}

CorvaneImageManager& Images()
{
    return *CorvaneImageManager::getInstance();
}

} // namespace

// The template body sits in this source file, so code that sees just the header cannot instantiate
// it.
template <typename Body>
void SmartComponent::Guarded(const char* inWhat, Body&& inBody)
{
    widgetlog::GuardedFor(*this, inWhat, std::forward<Body>(inBody));
}

template <typename Call>
void SmartComponent::ForEachListener(Call&& inCall)
{
    // A listener may remove itself or others while being told: walk a snapshot. The usual few
    // are kept on the stack, since every mouse move and drag comes through here.
    constexpr std::size_t kListenersOnStack = 8;
    std::array<ISmartComponentListener*, kListenersOnStack> onStack{};
    std::vector<ISmartComponentListener*> onHeap;
    ISmartComponentListener* const* snapshot = onStack.data();
    // The count is fixed before the first call, so a listener added during the round is first told
    // in the next one. Eight listeners still fit on the stack; a ninth makes the whole list go to
    // the heap.
    const std::size_t count = mListeners.size();
    if (count <= kListenersOnStack)
        std::copy(mListeners.begin(), mListeners.end(), onStack.begin());
    else
        snapshot = (onHeap = mListeners).data();
    // The snapshot may hold pointers to listeners that an earlier call removed and perhaps
    // destroyed. Looking each one up in the live list compares addresses without dereferencing, so
    // a removed one is skipped.
    for (std::size_t i = 0; i < count; ++i)
        if (std::find(mListeners.begin(), mListeners.end(), snapshot[i]) != mListeners.end())
            inCall(snapshot[i]);
}

// The hover colour is copied from the colour table once, at construction; a later change to the
// table does not reach a component that already exists.
SmartComponent::SmartComponent(const std::string& inName)
    : juce::Component(ToJuceString(inName)), ADrawable(inName),
      mHoverColour(AColour::GetColour("sc-hover"))
{
}

SmartComponent::~SmartComponent()
{
    // Listeners first, while the component is whole; then nothing may reach it any more.
    const std::vector<ISmartComponentListener*> listeners = mListeners;
    // The loop runs over a copy because a listener may call RemoveListener from its callback,
    // which would invalidate iterators into mListeners.
    for (ISmartComponentListener* listener : listeners)
    {
        // Each call has its own guard, so one listener that throws does not keep the others from
        // hearing of the deletion, and no exception leaves the destructor this way.
        Guarded("onSmartComponentDeleted", [&] { listener->onSmartComponentDeleted(this); });
        listener->mListenedComponents.erase(this);
    }
    mListeners.clear();
    DisconnectIncoming();
    setCachedComponentImage(nullptr);
    ClearChildRecords();
    // The parent owns its recorded children: one deleted on its own must leave the records.
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
        parent->ReleaseSmartChild(this);
}

void SmartComponent::InheritOpenGLContext()
{
    // Cleared first, so a component that no longer has a SmartComponent above it does not keep the
    // context of its former tree.
    mRenderContext = nullptr;
    if (auto* ancestor = findParentComponentOfClass<SmartComponent>())
        mRenderContext = ancestor->GetRenderContext();
    // The wish to repaint continuously may have been set before there was a context to hold it, so
    // it is passed on now.
    if (mRenderContext && mContinuousRepaint)
        RegisterContinuousRepaint();
}

void SmartComponent::SetDropShadow(std::unique_ptr<juce::DropShadowEffect> inShadow)
{
    mDropShadow = std::move(inShadow);
    // JUCE stores just the raw pointer to the effect, so mDropShadow has to keep it alive. Passing
    // null removes the shadow.
    setComponentEffect(mDropShadow.get());
}

void SmartComponent::AddDrawable(std::unique_ptr<IDrawable> inDrawable)
{
    if (!inDrawable)
        return;
    // The drawable gets the current size at once, since the next resized() may be a long way off.
    // Drawables are painted in the order they were added, so later ones lie on top.
    inDrawable->SetParentBounds(getWidth(), getHeight());
    mDrawables.push_back(std::move(inDrawable));
}

std::unique_ptr<IDrawable> SmartComponent::CopyDrawable(const IDrawable& inDrawable)
{
    return inDrawable.Clone();
}

// The rendering scale goes to the component's own box alone; the extra drawables receive just the
// width and height.
void SmartComponent::UpdateDrawableSizes()
{
    SetParentBounds(getWidth(), getHeight());
    SetDrawableScale(GetRenderingScale());
    for (const auto& drawable : mDrawables)
        drawable->SetParentBounds(getWidth(), getHeight());
}

float SmartComponent::GetRenderingScale() const
{
    return mRenderContext ? mRenderContext->mScale : 1.0f;
}

// ---- drawing ------------------------------------------------------------------------------

void SmartComponent::paint(juce::Graphics& inGraphics)
{
    Guarded("paint", [&] {
        Draw(inGraphics);
        // Transparent white stands for "no colour" here. The veil belongs to paint, not
        // paintOverChildren, so it covers this component's own drawing while children are painted
        // on top of it.
        if (!isEnabled() && mDisabledColour != juce::Colours::transparentWhite)
        {
            inGraphics.setColour(mDisabledColour);
            inGraphics.fillRect(getLocalBounds());
        }
    });
}

void SmartComponent::paintOverChildren(juce::Graphics& inGraphics)
{
    // Drawn after the children so that a child filling the whole area cannot hide the frame.
    Guarded("paintOverChildren", [&] { DrawHighlight(inGraphics); });
}

void SmartComponent::Draw(juce::Graphics& inGraphics)
{
    DrawUnderForeground(inGraphics);
    // The foreground colour goes over the images (the other reading fills it instead of the
    // background; the drawings of the widgets that name it expect it on top).
    if (!mBufferImage.isValid() && mForegroundColour != juce::Colours::transparentWhite)
        PaintBackground(inGraphics, 0, 0, mForegroundColour, mForegroundGradient);
}

// The order sets what covers what: background or hover tint, image, border, extra drawables, then
// text.
void SmartComponent::DrawUnderForeground(juce::Graphics& inGraphics)
{
    // A valid buffer image replaces everything below, border and text included. It is stretched to
    // the current bounds if the component was resized after the buffer was made.
    if (mBufferImage.isValid())
    {
        inGraphics.drawImage(mBufferImage, getLocalBounds().toFloat());
        return;
    }
    const bool hovered = IsHovered() && isEnabled();
    const juce::Colour hover = GetHoverColour();
    PaintBackground(inGraphics, 0, 0, hovered && hover.getAlpha() != 0 ? hover : juce::Colours::transparentWhite,
                    mBackgroundGradient);

    const juce::Image* image = nullptr;
    // A hovered component prefers its hover image. When there is no such record, or its image
    // cannot be found, the pointer stays null and the background image is tried next.
    if (hovered && mImageRecords.count(kHoverImageKey) != 0)
        image = FindImage(kHoverImageKey);
    if (!image && mImageRecords.count(kBackgroundImageKey) != 0)
        image = FindImage(kBackgroundImageKey);
    if (image && image->isValid())
    {
        // At full opacity: the hover tint just painted would otherwise fade the whole image.
        inGraphics.setOpacity(1.0f);
        inGraphics.drawImage(*image, getLocalBounds().toFloat());
    }

    PaintBorder(inGraphics);
    for (const auto& drawable : mDrawables)
        drawable->Paint(inGraphics);
    if (!isEnabled() && mTextDisabledColour != juce::Colours::transparentWhite)
    {
        const juce::Colour enabledText = mTextColour;
        // PaintText takes no colour argument, so the member is switched for this one call and then
        // put back. The enabled colour is thus still there when the component is enabled again.
        mTextColour = mTextDisabledColour;
        PaintText(inGraphics);
        mTextColour = enabledText;
    }
    else
    {
        PaintText(inGraphics);
    }
}

void SmartComponent::DrawHighlight(juce::Graphics& inGraphics)
{
    if (!mHighlighted)
        return;
    inGraphics.setColour(juce::Colours::yellow);
    inGraphics.drawRect(getLocalBounds(), 2);
}

void SmartComponent::SetHighlighted(bool inHighlighted)
{
    // Setting the state it already has costs no repaint.
    if (mHighlighted == inHighlighted)
        return;
    mHighlighted = inHighlighted;
    repaint();
}

void SmartComponent::enablementChanged()
{
    Guarded("enablementChanged", [&] {
        juce::Component::enablementChanged();
        // The veil, the hover look and the text colour all depend on isEnabled(), so the old
        // picture is out of date.
        repaint();
    });
}

void SmartComponent::CreateBufferImage()
{
    // The graphics object draws into the old image, so it goes before that image is replaced.
    mBufferGraphics.reset();
    // A zero-sized image would be invalid and drawing would fall back to the normal path; with the
    // minimum of 1, a 0 by 40 component gets a 1 by 40 buffer. The software type keeps the pixels
    // in main memory.
    mBufferImage = juce::Image(juce::Image::ARGB, std::max(1, getWidth()), std::max(1, getHeight()), true,
                               juce::SoftwareImageType());
    mBufferGraphics = std::make_unique<juce::Graphics>(mBufferImage);
}

void SmartComponent::DeleteBufferImage()
{
    mBufferGraphics.reset();
    mBufferImage = juce::Image();
}

// JUCE takes ownership of the cached image object and deletes it when another one or null takes
// its place, so switching off needs no delete here.
void SmartComponent::SetSaveBufferToImage(bool inOn)
{
    mSaveBufferToImage = inOn;
    // JUCE paints the whole subtree from the installed snapshot, so children are not painted
    // on their own while it is on.
    setCachedComponentImage(inOn ? new ACachedComponentImage(this) : nullptr);
    repaint();
}

juce::Image SmartComponent::RenderToImage()
{
    // The scale multiplies the pixel size: a 100 by 50 component on a display with scale 2 gives a
    // 200 by 100 image.
    return createComponentSnapshot(getLocalBounds(), true, DisplayInfo::GetMainDisplayScale());
}

// Kept apart from mHovered, which the mouse callbacks set, so ending the forced state returns to
// wherever the pointer really is.
void SmartComponent::SetForcedHover(bool inOn)
{
    mForcedHover = inOn;
    repaint();
}

// ---- images -------------------------------------------------------------------------------

bool SmartComponent::LoadImage(const std::string& inKey, const std::string& inPath, bool inReloadAllowed)
{
    if (inPath.empty())
        return false;
    // Only the path is kept: the pixels are decoded when first drawn.
    std::string resolved;
    // A failed load returns before the record is written, so the key keeps the image it had.
    if (!Images().LoadImage(inPath, resolved, false, inReloadAllowed))
        return false;
    mImageRecords[inKey] = SImageRecord{inPath, false};
    return true;
}

bool SmartComponent::LoadImageStrip(const std::string& inKey, const std::string& inPath)
{
    if (inPath.empty())
        return false;
    // Strips are loaded with reloading allowed, without a choice for the caller. The record's
    // strip flag later makes lookups ask for numbered frames instead of the plain path.
    std::string resolved;
    if (!Images().LoadImage(inPath, resolved, true, true))
        return false;
    mImageRecords[inKey] = SImageRecord{inPath, true};
    return true;
}

bool SmartComponent::ReplaceImage(const std::string& inKey, const std::string& inPath, int inFrameCount)
{
    return inFrameCount > 1 ? LoadImageStrip(inKey, inPath) : LoadImage(inKey, inPath, true);
}

juce::Image SmartComponent::GetImage(const std::string& inKey, int inNumber)
{
    const auto found = mImageRecords.find(inKey);
    if (found == mImageRecords.end())
        return {};
    if (found->second.mStrip)
        return Images().GetIndexedImage(found->second.mPath, inNumber);
    return Images().GetImage(found->second.mPath);
}

// Returns a pointer into the image manager's cache, or null when there is no record or the image
// could not be loaded. Use it at once and do not store it, since cached images can be evicted. A
// strip is represented by its frame 1.
const juce::Image* SmartComponent::FindImage(const std::string& inKey)
{
    const auto found = mImageRecords.find(inKey);
    if (found == mImageRecords.end())
        return nullptr;
    const std::string path =
        found->second.mStrip ? CorvaneImageManager::IndexedPath(found->second.mPath, 1) : found->second.mPath;
    if (const juce::Image* cached = Images().FindCachedImage(path))
        return cached;
    // Called for its effect of filling the cache; the returned image is dropped, and the second
    // lookup fetches the pointer.
    Images().GetImage(path);
    return Images().FindCachedImage(path);
}

// For a strip this is the size of its first frame, not of all frames together. Without a record
// the two outputs are left as they were.
bool SmartComponent::GetImageSize(const std::string& inKey, int& outWidth, int& outHeight)
{
    const auto found = mImageRecords.find(inKey);
    if (found == mImageRecords.end())
        return false;
    const std::string& path = found->second.mPath;
    return Images().GetImageSize(found->second.mStrip ? CorvaneImageManager::IndexedPath(path, 1) : path, outWidth,
                                 outHeight);
}

std::string SmartComponent::GetImagePath(const std::string& inKey) const
{
    const auto found = mImageRecords.find(inKey);
    return found == mImageRecords.end() ? std::string() : found->second.mPath;
}

// Forgets the key for this component; the image manager is not told, and no repaint is asked for.
void SmartComponent::RemoveImage(const std::string& inKey)
{
    mImageRecords.erase(inKey);
}

void SmartComponent::FitSizeToImage(const std::string& inKey)
{
    int width = 0;
    int height = 0;
    // When both sides are already at least 1, the test ends before the image size is asked for. A
    // 0 by 40 component with a 64 by 32 image becomes 64 by 40.
    if ((getWidth() >= 1 && getHeight() >= 1) || !GetImageSize(inKey, width, height))
        return;
    setSize(getWidth() < 1 ? width : getWidth(), getHeight() < 1 ? height : getHeight());
}

bool SmartComponent::SetBackgroundImage(const std::string& inPath)
{
    if (!LoadImage(kBackgroundImageKey, inPath, true))
        return false;
    FitSizeToImage(kBackgroundImageKey);
    return true;
}

// More than a yes or no test: it may load the image into the cache, and it returns the image
// itself, under the same limits as FindImage.
const juce::Image* SmartComponent::HasBackgroundImage()
{
    return FindImage(kBackgroundImageKey);
}

// Sets the image shown while hovered, not the background. Unlike SetBackgroundImage it does not
// allow reloading and does not fit the size.
bool SmartComponent::SetImage(const std::string& inPath)
{
    return LoadImage(kHoverImageKey, inPath, false);
}

// ---- tree ---------------------------------------------------------------------------------

void SmartComponent::AddSmartChild(SmartComponent* inChild)
{
    if (!inChild)
        return;
    SChildRecord record;
    record.mName = inChild->getName().toStdString();
    record.mChild = inChild;
    record.mAbsolute = inChild->getBounds();
    // The current record count is the index the new record is about to get, so both maps are
    // filled before push_back. emplace keeps an existing entry, so of two children with the same
    // name the first added is the one found by name.
    mFirstRecordOfName.emplace(record.mName, mChildRecords.size());
    mRecordOfChild.emplace(inChild, mChildRecords.size());
    mChildRecords.push_back(record);
    // This adds the child without making it visible. From here on this component owns it and
    // deletes it in ClearChildRecords.
    addChildComponent(inChild);
    // Must come after the maps are filled, because the fractions are written to the record found
    // through mRecordOfChild.
    UpdateChildRelativeBounds(inChild, inChild->getBounds());
    mLastChildName = record.mName;
}

void SmartComponent::ClearChildRecords()
{
    std::vector<SChildRecord> records;
    // The records are moved out first, so anything that runs while the children are being deleted
    // finds an empty, consistent list.
    records.swap(mChildRecords);
    mFirstRecordOfName.clear();
    mRecordOfChild.clear();
    for (SChildRecord& record : records)
    {
        // Once detached, the child has no parent, so its destructor does not call
        // ReleaseSmartChild back on this component.
        removeChildComponent(record.mChild);
        delete record.mChild;
    }
    mLastChildName.clear();
}

// Also runs from the child's own destructor, when the parts of classes derived from SmartComponent
// are already gone. So inChild serves just as a map key and as the component to detach; do not
// call its virtual methods here.
bool SmartComponent::ReleaseSmartChild(SmartComponent* inChild)
{
    const auto found = mRecordOfChild.find(inChild);
    if (found == mRecordOfChild.end())
        return false;
    // Releasing record 1 of four moves records 2 and 3 to places 1 and 2, and both maps would then
    // point one too far until they are rebuilt.
    mChildRecords.erase(mChildRecords.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Later records moved down by one; a release is rare enough to index again.
    IndexChildRecords();
    removeChildComponent(inChild);
    return true;
}

void SmartComponent::IndexChildRecords()
{
    mFirstRecordOfName.clear();
    mRecordOfChild.clear();
    // Walked from the front because emplace lets the first record of a name win, the same rule
    // AddSmartChild follows.
    for (std::size_t index = 0; index < mChildRecords.size(); ++index)
    {
        mFirstRecordOfName.emplace(mChildRecords[index].mName, index);
        mRecordOfChild.emplace(mChildRecords[index].mChild, index);
    }
}

// All direct children are checked before going deeper, so a direct child wins over a grandchild of
// the same name. The deeper search then finishes one child's subtree before starting the next.
SmartComponent* SmartComponent::FindChild(const std::string& inName, bool inRecursive, int inDepth)
{
    if (SmartComponent* direct = GetDirectChild(inName))
        return direct;
    if (inRecursive)
        for (const SChildRecord& record : mChildRecords)
            if (SmartComponent* found = record.mChild->FindChild(inName, true, inDepth + 1))
                return found;
    // Recursive calls have a depth above 0 and stay quiet, so one failed search gives one log line
    // instead of one per component visited.
    if (inDepth == 0)
        CLog::getInstance()->buildLog("gui", kLogInfo, "Child ", inName, " not found for component ", getName(),
                                      " - recursive search : ", inRecursive);
    return nullptr;
}

SmartComponent* SmartComponent::GetChild(std::size_t inIndex) const
{
    return inIndex < mChildRecords.size() ? mChildRecords[inIndex].mChild : nullptr;
}

SmartComponent* SmartComponent::GetDirectChild(const std::string& inName) const
{
    const auto found = mFirstRecordOfName.find(inName);
    return found == mFirstRecordOfName.end() ? nullptr : mChildRecords[found->second].mChild;
}

// Stores a child's place both as fractions and as absolute bounds, since PlacementOf may need
// either. With a parent width of 200, an x of 50 becomes 0.25, and PlacementOf turns that into 75
// once this component is 300 wide. A child without a record is ignored.
void SmartComponent::UpdateChildRelativeBounds(SmartComponent* inChild, int inX, int inY, int inWidth, int inHeight)
{
    const double width = GetParentWidth();
    const double height = GetParentHeight();
    const auto found = mRecordOfChild.find(inChild);
    if (found == mRecordOfChild.end())
        return;
    SChildRecord& record = mChildRecords[found->second];
    // A size of zero gives the fraction 0.0 instead of a division by zero.
    record.mX = width > 0 ? inX / width : 0.0;
    record.mY = height > 0 ? inY / height : 0.0;
    record.mW = width > 0 ? inWidth / width : 0.0;
    record.mH = height > 0 ? inHeight / height : 0.0;
    record.mAbsolute = {inX, inY, inWidth, inHeight};
}

void SmartComponent::UpdateChildRelativeBounds(SmartComponent* inChild, const juce::Rectangle<int>& inBounds)
{
    UpdateChildRelativeBounds(inChild, inBounds.getX(), inBounds.getY(), inBounds.getWidth(), inBounds.getHeight());
}

juce::Rectangle<int> SmartComponent::PlacementOf(const SChildRecord& inRecord) const
{
    // Scaled children ignore this component's size: absolute bounds of 10, 20, 100, 50 at scale
    // 1.5 become 15, 30, 150, 75. This wins over the fractions when a child has both modes on.
    if (inRecord.mChild->IsUsingScale())
    {
        const float scale = GetRenderingScale();
        return inRecord.mAbsolute.toFloat()
            .transformedBy(juce::AffineTransform::scale(scale))
            .toNearestInt();
    }
    return {RoundedPart(inRecord.mX, getWidth()), RoundedPart(inRecord.mY, getHeight()),
            RoundedPart(inRecord.mW, getWidth()), RoundedPart(inRecord.mH, getHeight())};
}

void SmartComponent::resized()
{
    Guarded("resized", [&] {
        // Done before OnResized, so the drawables already have the new size when children,
        // listeners and signal receivers react.
        UpdateDrawableSizes();
        OnResized();
    });
}

void SmartComponent::moved()
{
    Guarded("moved", [&] { ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMoved(this); }); });
}

void SmartComponent::OnResized()
{
    for (const SChildRecord& record : mChildRecords)
    {
        SmartComponent* child = record.mChild;
        // A child with neither mode on keeps its bounds. Setting a new size on a child runs its
        // own resized(), which carries the layout down the tree.
        if (child->IsUsingScale() || child->IsResizing())
            child->setBounds(PlacementOf(record));
    }
    // Told after the children are placed, so a listener that reads their bounds sees the new
    // layout.
    ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentResized(this); });
    Emit<void(int)>("HeightChanged", getHeight());
    Emit<void(int)>("WidthChanged", getWidth());
}

// Just stores the modes; children are not moved until the parent is next resized.
void SmartComponent::SetResizingMode(bool inIsResizing, bool inUsingScale)
{
    mIsResizing = inIsResizing;
    mUsingScale = inUsingScale;
}

void SmartComponent::SetSize(int inWidth, int inHeight)
{
    // Negative sizes become 0. SetWidth and SetHeight come through here as well, so an override of
    // SetSize sees all three.
    setSize(std::max(0, inWidth), std::max(0, inHeight));
}

void SmartComponent::SetWidth(int inWidth)
{
    SetSize(inWidth, getHeight());
}

void SmartComponent::SetHeight(int inHeight)
{
    SetSize(getWidth(), inHeight);
}

// The base does no work of its own beyond walking the tree, so an override that does not call it
// cuts off its subtree.
void SmartComponent::PropagateToChildren()
{
    for (const SChildRecord& record : mChildRecords)
        record.mChild->PropagateToChildren();
}

int SmartComponent::GetHeightToScreenBottom()
{
    const DisplayInfo::SDisplay display = DisplayInfo::GetDisplayAt(getScreenPosition());
    return display.mUserArea.getHeight() - getY();
}

void SmartComponent::SetUrl(const std::string& inUrl)
{
    mUrl = inUrl;
    // The hand cursor shows that a click opens something; an empty URL brings the normal cursor
    // back.
    setMouseCursor(inUrl.empty() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);
}

// ---- visibility and text ------------------------------------------------------------------

void SmartComponent::setVisible(bool inShouldBeVisible)
{
    // Stored before the listeners are asked, so GetWantedVisibility can differ from isVisible()
    // after a refusal.
    mWantedVisibility = inShouldBeVisible;
    bool allowed = true;
    // One refusal is enough: the remaining listeners are passed over without being asked.
    ForEachListener([&](ISmartComponentListener* inListener) {
        if (allowed && !inListener->onSmartComponentVisibilityRequested(this, inShouldBeVisible))
            allowed = false;
    });
    // Listeners are asked even when nothing would change, but they are told of a change just when
    // the state really switches.
    if (!allowed || isVisible() == inShouldBeVisible)
        return;
    juce::Component::setVisible(inShouldBeVisible);
    NotifyVisibilityChanged(inShouldBeVisible);
}

// Children are told because what the user sees of them changes along with this component, although
// their own flags do not. A child whose own flag is off is skipped together with its subtree.
void SmartComponent::NotifyVisibilityChanged(bool inVisible)
{
    ForEachListener([&](ISmartComponentListener* inListener) {
        inListener->onSmartComponentVisibilityChanged(this, inVisible);
    });
    for (const SChildRecord& record : mChildRecords)
        if (record.mChild->isVisible())
            record.mChild->NotifyVisibilityChanged(inVisible);
}

void SmartComponent::OpenComponent(const std::string&)
{
    // Read before setVisible, which may change it. "IsVisible" and "VisibilityChanged" go out even
    // when the component was already open; "SwitchToVisible" needs it to have been hidden at the
    // start.
    const bool wasVisible = isVisible();
    setVisible(true);
    Emit<void()>("IsVisible");
    Emit<void(int)>("VisibilityChanged", 1);
    if (!wasVisible)
        Emit<void()>("SwitchToVisible");
}

void SmartComponent::CloseComponent(const std::string&)
{
    const bool wasVisible = isVisible();
    setVisible(false);
    Emit<void()>("IsNotVisible");
    Emit<void(int)>("VisibilityChanged", 0);
    if (wasVisible)
        Emit<void()>("SwitchToNotVisible");
}

void SmartComponent::OpenOrClose(int inOpen)
{
    // 1 and above opens; 0 and negative values close.
    if (inOpen >= 1)
        OpenComponent({});
    else
        CloseComponent({});
}

void SmartComponent::SetText(const std::string& inText)
{
    // This also ends loops: when two components pass "TextChanged" to each other's SetText, the
    // call that comes back finds the same text and stops.
    if (inText == GetText())
        return;
    // The text is stored before the signals go out, so a receiver that calls GetText gets the new
    // value.
    ADrawable::SetText(inText);
    Emit<void(const std::string&)>("TextChanged", inText);
    Emit<void()>("TextChangedVoid");
    repaint();
}

// ---- mouse and listeners ------------------------------------------------------------------

void SmartComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    Guarded("mouseDown", [&] {
        // The signals go out before the enabled test, so a disabled component still emits them,
        // while its URL and listeners stay untouched.
        Emit<void(const std::string&)>("MouseDown", getName().toStdString());
        Emit<void()>("MouseDownVoid");
        if (mOptions & kOptionTraceMouse)
            CLog::getInstance()->buildLog("gui_event", kLogDebug, "Mouse Down on ", getName());
        if (!isEnabled())
            return;
        if (!mUrl.empty())
            UrlOpener::Open(mUrl);
        // A click is reported on press or on release, depending on this flag; mouseUp tests the
        // opposite, so one press and release does not count twice. In both, the click comes before
        // the plain mouse notice.
        if (mClickOnMouseDown)
            ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentClicked(this, inEvent); });
        ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMouseDown(this, inEvent); });
    });
}

void SmartComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    Guarded("mouseUp", [&] {
        Emit<void()>("MouseUpVoid");
        if (mOptions & kOptionTraceMouse)
            CLog::getInstance()->buildLog("gui_event", kLogDebug, "Mouse Up on ", getName());
        if (!isEnabled())
            return;
        if (!mClickOnMouseDown)
            ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentClicked(this, inEvent); });
        ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMouseUp(this, inEvent); });
    });
}

void SmartComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    Guarded("mouseDrag", [&] {
        // The position is relative to this component, so it can be negative or exceed the height
        // once the pointer leaves it during a drag.
        Emit<void(int)>("ComponentDraggedY", inEvent.getPosition().getY());
        if (isEnabled())
            ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMouseDrag(this, inEvent); });
    });
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    Guarded("mouseDoubleClick", [&] {
        Emit<void()>("MouseDoubleClickVoid");
        CLog::getInstance()->buildLog("gui_event", kLogDebug, "Double Click");
        ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentDoubleClicked(this, inEvent); });
    });
}

void SmartComponent::mouseMove(const juce::MouseEvent& inEvent)
{
    Guarded("mouseMove", [&] {
        if (mOptions & kOptionTraceMouse)
            CLog::getInstance()->buildLog("gui_event", kLogDebug, "Move");
        if (isEnabled())
            ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMouseMove(this, inEvent); });
    });
}

void SmartComponent::mouseEnter(const juce::MouseEvent& inEvent)
{
    Guarded("mouseEnter", [&] {
        // Recorded even while disabled; drawing tests isEnabled() itself. A component enabled with
        // the pointer already inside therefore shows its hover look at once.
        mHovered = true;
        ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMouseEnter(this, inEvent); });
        repaint();
    });
}

void SmartComponent::mouseExit(const juce::MouseEvent& inEvent)
{
    Guarded("mouseExit", [&] {
        mHovered = false;
        ForEachListener([&](ISmartComponentListener* inListener) { inListener->onSmartComponentMouseExit(this, inEvent); });
        repaint();
    });
}

bool SmartComponent::hitTest(int inX, int inY)
{
    bool takesClicks = true;
    bool childrenTakeClicks = true;
    getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    // A click-through component ("intercept-mouse" 0) answers as JUCE's own: through its children.
    if (!takesClicks)
        return juce::Component::hitTest(inX, inY);
    // The whole box counts as hit unless the alpha test below says otherwise, so a missing image
    // or an exception leaves the component clickable.
    bool hit = true;
    Guarded("hitTest", [&] {
        // Testing the size here also protects the divisions below from a zero width or height.
        if (mIgnoreAlphaOnHitTest || mImageRecords.count(kBackgroundImageKey) == 0 || getWidth() <= 0 ||
            getHeight() <= 0)
            return;
        const juce::Image* image = FindImage(kBackgroundImageKey);
        if (!image || !image->isValid())
            return;
        // Maps the point to image pixels, since the image is drawn stretched to the bounds: x 50
        // in a 200 wide component with a 400 wide image reads pixel 100. The multiplication comes
        // first to keep the integer division from losing the fraction.
        const int px = inX * image->getWidth() / getWidth();
        const int py = inY * image->getHeight() / getHeight();
        // With the default threshold of 64/255, a pixel with alpha 64 is a hit and one with 63 is
        // not.
        hit = image->getPixelAt(px, py).getFloatAlpha() >= mAlphaHitTestThreshold;
    });
    return hit;
}

void SmartComponent::AddListener(ISmartComponentListener* inListener)
{
    if (!inListener || std::find(mListeners.begin(), mListeners.end(), inListener) != mListeners.end())
        return;
    mListeners.push_back(inListener);
    // The tie is recorded on both sides. RemoveListener and the destructor undo both halves, and
    // any new way of dropping a listener must do the same.
    inListener->mListenedComponents.insert(this);
    CLog::getInstance()->buildLog("gui", kLogDebug, "Add Listeners for widget ", getName(), " : ",
                                  inListener->GetListenerName());
}

void SmartComponent::RemoveListener(ISmartComponentListener* inListener)
{
    const auto found = std::find(mListeners.begin(), mListeners.end(), inListener);
    // An unknown pointer is not dereferenced. A registered listener must still be alive, since its
    // own set and its name are used below.
    if (found == mListeners.end())
        return;
    mListeners.erase(found);
    inListener->mListenedComponents.erase(this);
    CLog::getInstance()->buildLog("gui", kLogDebug, "Remove Listeners for widget ", getName(), " : ",
                                  inListener->GetListenerName());
}

// ---- OpenGL render pass -------------------------------------------------------------------

void SmartComponent::RenderOpenGLTree(const juce::Point<int>* inOrigin)
{
    // Plain JUCE components in between are passed over, and just the nearest SmartComponent has
    // its visibility checked.
    for (juce::Component* ancestor = getParentComponent(); ancestor; ancestor = ancestor->getParentComponent())
    {
        if (dynamic_cast<SmartComponent*>(ancestor))
        {
            if (!ancestor->isVisible())
                return;
            break;
        }
    }
    if (!isVisible() || !mRenderContext)
        return;
    // The component's own GL drawing needs continuous repaint, but its children are walked either
    // way, since one of them may need it. A null origin means the walk starts at 0, 0.
    if (IsContinuouslyRepainting())
        RenderOpenGL();
    RenderOpenGLChildren(inOrigin ? *inOrigin : juce::Point<int>());
}

void SmartComponent::RenderOpenGLChildren(juce::Point<int> inOrigin)
{
    // Adds up positions on the way down: with this component at 10, 20 in the view, a child at 5,
    // 5 is drawn at 15, 25.
    for (const SChildRecord& record : mChildRecords)
        if (record.mChild->isVisible())
            RenderOpenGLChild(*record.mChild, inOrigin + record.mChild->getPosition());
}

// Uses mRenderContext without a test, so callers must make sure it is set, as RenderOpenGLTree
// does before walking the children.
void SmartComponent::RenderOpenGLChild(SmartComponent& inChild, juce::Point<int> inOrigin)
{
    juce::Rectangle<int> clip = OpenGLAreaOf(inChild, inOrigin);
    mRenderContext->PushClip(clip);
    // An empty scissor means nothing of the child can show, so its whole subtree is skipped. The
    // clip is still popped below, since pushes and pops must balance.
    if (!mRenderContext->GetCurrentScissor().isEmpty())
    {
        // GL calls need a context current on this thread, so the state is set just then. The child
        // starts with blending on, an identity projection, and the projection matrix still the
        // selected one.
        if (inChild.IsContinuouslyRepainting() && juce::OpenGLContext::getCurrentContext() != nullptr)
        {
            using namespace juce::gl;
            glEnable(GL_LINE_SMOOTH);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        inChild.RenderOpenGLTree(&inOrigin);
    }
    mRenderContext->PopClip();
}

// In a view 600 high, a component 50 high at y 100 ends at 150 from the top, so its GL y is 600 -
// 150 = 450. Without a context or an owner, this component's own height stands in for the view's.
juce::Rectangle<int> SmartComponent::OpenGLAreaOf(const juce::Component& inComponent, juce::Point<int> inOrigin) const
{
    const int viewHeight = mRenderContext && mRenderContext->GetOwner() ? mRenderContext->GetOwner()->getHeight()
                                                                        : getHeight();
    // GL's origin is the bottom left corner of the view.
    return {inOrigin.getX(), viewHeight - (inOrigin.getY() + inComponent.getHeight()), inComponent.getWidth(),
            inComponent.getHeight()};
}

bool SmartComponent::NeedsContinuousRepaint() const
{
    if (IsContinuouslyRepainting())
        return true;
    for (const SChildRecord& record : mChildRecords)
        if (record.mChild->isVisible() && record.mChild->NeedsContinuousRepaint())
            return true;
    return false;
}

void SmartComponent::RegisterContinuousRepaint()
{
    // This can raise the context's flag but not lower it: a component that stops repainting leaves
    // the flag as it is, because another one may still need it.
    if (mRenderContext)
        mRenderContext->mContinuousRepaint = mRenderContext->mContinuousRepaint || IsContinuouslyRepainting();
}

// The base just passes the news down, so an override has to call it for the children to hear; the
// same holds for OpenGLContextClosing.
void SmartComponent::NewOpenGLContextCreated()
{
    for (const SChildRecord& record : mChildRecords)
        record.mChild->NewOpenGLContextCreated();
}

void SmartComponent::OpenGLContextClosing()
{
    for (const SChildRecord& record : mChildRecords)
        record.mChild->OpenGLContextClosing();
}

// ---- built-in signals and slots -----------------------------------------------------------

bool SmartComponent::RegisterSignalImpl(const std::string& inName)
{
    // The tables group the names by signature. Each name must be in the table whose type its Emit
    // call uses, so a new built-in signal needs both an entry here and an Emit of the same type.
    static const char* const kVoid[] = {"TextChangedVoid",  "IsVisible",   "IsNotVisible",        "SwitchToVisible",
                                        "SwitchToNotVisible", "MouseDownVoid", "MouseUpVoid", "MouseDoubleClickVoid"};
    static const char* const kInt[] = {"VisibilityChanged", "ComponentDraggedY", "WidthChanged", "HeightChanged"};
    static const char* const kText[] = {"TextChanged", "MouseDown"};
    for (const char* name : kVoid)
        if (inName == name)
            return RegisterSignal<void()>(inName) != nullptr;
    for (const char* name : kInt)
        if (inName == name)
            return RegisterSignal<void(int)>(inName) != nullptr;
    for (const char* name : kText)
        if (inName == name)
            return RegisterSignal<void(const std::string&)>(inName) != nullptr;
    // An unknown name gives false and registers nothing.
    return false;
}

// The slots capture this and call the virtual methods, so an override in a derived widget is
// reached through them too. The "Void" variants pass an empty text.
bool SmartComponent::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "OpenComponent")
        RegisterSlot<void(const std::string&)>(inName, [this](const std::string& inText) { OpenComponent(inText); });
    else if (inName == "OpenComponentVoid")
        RegisterSlot<void()>(inName, [this] { OpenComponent({}); });
    else if (inName == "CloseComponent")
        RegisterSlot<void(const std::string&)>(inName, [this](const std::string& inText) { CloseComponent(inText); });
    else if (inName == "CloseComponentVoid")
        RegisterSlot<void()>(inName, [this] { CloseComponent({}); });
    else if (inName == "OpenOrClose")
        RegisterSlot<void(int)>(inName, [this](int inOpen) { OpenOrClose(inOpen); });
    else if (inName == "SetText")
        RegisterSlot<void(const std::string&)>(inName, [this](const std::string& inText) { SetText(inText); });
    else if (inName == "SetWidth")
        RegisterSlot<void(int)>(inName, [this](int inWidth) { SetWidth(inWidth); });
    else if (inName == "SetHeight")
        RegisterSlot<void(int)>(inName, [this](int inHeight) { SetHeight(inHeight); });
    else
        return false;
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
