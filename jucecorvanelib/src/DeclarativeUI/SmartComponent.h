#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"
#include "jucecorvanelib/src/LookAndFeel/ADrawable.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

class ISmartComponentListener;
class OpenGLViewContext;
struct SShared;

// The base of every GUI element: a JUCE component with its painted box, named signals and
// slots, listeners, owned children placed relative to its size, images and the OpenGL render
// pass. Every JUCE callback here catches and logs exceptions.
//
// Built-in signals, made when something asks for them: "TextChanged" (text), "TextChangedVoid",
// "IsVisible", "IsNotVisible", "VisibilityChanged" (int), "SwitchToVisible",
// "SwitchToNotVisible", "MouseDown" (name), "MouseDownVoid", "MouseUpVoid",
// "MouseDoubleClickVoid", "ComponentDraggedY" (int), "WidthChanged" (int), "HeightChanged" (int).
// Built-in slots: "OpenComponent" (text), "OpenComponentVoid", "CloseComponent" (text),
// "CloseComponentVoid", "OpenOrClose" (int), "SetText" (text), "SetWidth" (int), "SetHeight" (int).
class SmartComponent : public juce::Component, public ADrawable, public Signals, public Slots
{
public:
    // One owned child, placed from its fractions of this component's size (or from its
    // absolute bounds times the rendering scale).
    struct SChildRecord
    {
        std::string mName;
        SmartComponent* mChild = nullptr; // owned
        double mX = 0.0;
        double mY = 0.0;
        double mW = 0.0;
        double mH = 0.0;
        juce::Rectangle<int> mAbsolute;
    };

    // Debug bit of the option word: mouse events are logged ("gui_event").
    static constexpr std::uint64_t kOptionTraceMouse = 1u << 4;

    explicit SmartComponent(const std::string& inName);
    ~SmartComponent() override;

    // Build hooks, called by the builder in this order. InitAfterBuild runs the other
    // spelling's hook, so a widget overrides whichever its own code names.
    virtual void InitAfterBuild() { UpdateAfterChildrenLoading(); }
    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded(SmartComponent*) {}
    virtual void InitAsynchronouslyAtTheEnd() {}
    virtual void OnResolutionSelected(const std::string&, const std::string&) {}
    // Takes the view context of the nearest SmartComponent ancestor (none when none).
    virtual void InheritOpenGLContext();

    // Reads the attributes every component shares (geometry over the position macros, images,
    // flags, colours, URL, tooltip, hiding) from its element onto the component, which is
    // already a child of its parent. Throws CException; what was applied before stays.
    static void GetSmartComponentAttribute(rapidxml::xml_node<char>* inNode, SmartComponent* inComponent,
                                           SShared& ioShared);

    void SetOptions(std::uint64_t inOptions) { mOptions = inOptions; }
    std::uint64_t GetOptions() const { return mOptions; }

    // Attributes.
    void SetCheckBounds(bool inCheck) { mCheckBounds = inCheck; }
    bool GetCheckBounds() const { return mCheckBounds; }
    void SetIgnoreAlphaOnHitTest(bool inIgnore) { mIgnoreAlphaOnHitTest = inIgnore; }
    void SetAlphaHitTestThreshold(float inThreshold) { mAlphaHitTestThreshold = inThreshold; }
    void SetForegroundColour(juce::Colour inColour) { mForegroundColour = inColour; }
    juce::Colour GetForegroundColour() const { return mForegroundColour; }
    void SetHoverColour(juce::Colour inColour) { mHoverColour = inColour; }
    void SetDisabledColour(juce::Colour inColour) { mDisabledColour = inColour; }
    juce::Colour GetDisabledColour() const { return mDisabledColour; }
    void SetTextDisabledColour(juce::Colour inColour) { mTextDisabledColour = inColour; }
    void SetBackgroundGradient(bool inOn) { mBackgroundGradient = inOn; }
    void SetForegroundGradient(bool inOn) { mForegroundGradient = inOn; }
    void SetDropShadow(std::unique_ptr<juce::DropShadowEffect> inShadow);
    void SetClickOnMouseDown(bool inOn) { mClickOnMouseDown = inOn; }
    bool IsClickOnMouseDown() const { return mClickOnMouseDown; }
    // Extra drawables painted with the component (owned).
    void AddDrawable(std::unique_ptr<IDrawable> inDrawable);
    static std::unique_ptr<IDrawable> CopyDrawable(const IDrawable& inDrawable);
    const std::vector<std::unique_ptr<IDrawable>>& GetDrawables() const { return mDrawables; }
    // Hands the component's size to its box and every extra drawable.
    void UpdateDrawableSizes();

    // Rendering.
    OpenGLViewContext* GetRenderContext() const { return mRenderContext; }
    void SetRenderContext(OpenGLViewContext* inContext) { mRenderContext = inContext; }
    float GetRenderingScale() const;

    // Drawing.
    void paint(juce::Graphics& inGraphics) override;
    void paintOverChildren(juce::Graphics& inGraphics) override;
    virtual void Draw(juce::Graphics& inGraphics);
    // Draw without the foreground colour's pass, for widgets that draw in that colour themselves.
    void DrawUnderForeground(juce::Graphics& inGraphics);
    virtual void DrawHighlight(juce::Graphics& inGraphics);
    void SetHighlighted(bool inHighlighted);
    bool IsHighlighted() const { return mHighlighted; }
    void enablementChanged() override;
    // A cleared ARGB image of the current size with a graphics drawing into it; drawn in place
    // of the component while it exists.
    void CreateBufferImage();
    void DeleteBufferImage();
    juce::Graphics* GetBufferGraphics() const { return mBufferGraphics.get(); }
    // Paints the component and its children from a snapshot refreshed before painting.
    void SetSaveBufferToImage(bool inOn);
    bool GetSaveBufferToImage() const { return mSaveBufferToImage; }
    // The component with its children at the main display's scale.
    juce::Image RenderToImage();
    virtual bool IsHovered() const { return mHovered || mForcedHover; }
    void SetForcedHover(bool inOn);
    virtual juce::Colour GetHoverColour() const { return mHoverColour; }

    // Images, by key.
    bool LoadImage(const std::string& inKey, const std::string& inPath, bool inReloadAllowed);
    bool LoadImageStrip(const std::string& inKey, const std::string& inPath);
    // A strip when more than one frame, else a single image; reloading allowed.
    bool ReplaceImage(const std::string& inKey, const std::string& inPath, int inFrameCount);
    // The frame of a strip (numbered from 1), or the image of a single record; null when no record.
    juce::Image GetImage(const std::string& inKey, int inNumber = 1);
    // The cached image of a record, loaded into the cache again when it was evicted.
    const juce::Image* FindImage(const std::string& inKey);
    bool GetImageSize(const std::string& inKey, int& outWidth, int& outHeight);
    std::string GetImagePath(const std::string& inKey) const;
    void RemoveImage(const std::string& inKey);
    // A width or height below 1 takes the image's.
    virtual void FitSizeToImage(const std::string& inKey);
    bool SetBackgroundImage(const std::string& inPath);
    const juce::Image* HasBackgroundImage();
    std::string GetBackgroundImage() const { return GetImagePath(kBackgroundImageKey); }
    bool SetImage(const std::string& inPath);

    // Tree.
    void AddSmartChild(SmartComponent* inChild);
    void ClearChildRecords();
    // Takes a child's record away without deleting it; the child leaves this component and its
    // new holder owns it. False when the child has no record here.
    bool ReleaseSmartChild(SmartComponent* inChild);
    const std::vector<SChildRecord>& GetChildRecords() const { return mChildRecords; }
    const std::string& GetLastChildName() const { return mLastChildName; }
    // First record of that name, searching deeper when recursive; a miss from outside is logged.
    SmartComponent* FindChild(const std::string& inName, bool inRecursive, int inDepth = 0);
    SmartComponent* GetChild(std::size_t inIndex) const;
    SmartComponent* GetDirectChild(const std::string& inName) const;
    void UpdateChildRelativeBounds(SmartComponent* inChild, int inX, int inY, int inWidth, int inHeight);
    void UpdateChildRelativeBounds(SmartComponent* inChild, const juce::Rectangle<int>& inBounds);
    void resized() override;
    void moved() override;
    virtual void OnResized();
    virtual void SetResizingMode(bool inIsResizing, bool inUsingScale);
    bool IsResizing() const { return mIsResizing; }
    bool IsUsingScale() const { return mUsingScale; }
    virtual void SetSize(int inWidth, int inHeight);
    virtual void SetWidth(int inWidth);
    virtual void SetHeight(int inHeight);
    virtual void PropagateToChildren();
    virtual int GetHeightToScreenBottom();
    virtual void SetShouldSaveBounds(bool inSave) { mShouldSaveBounds = inSave; }
    virtual bool ShouldSaveBounds() const { return mShouldSaveBounds; }
    // Opened on a click of the enabled component (https only).
    virtual void SetUrl(const std::string& inUrl);
    const std::string& GetUrl() const { return mUrl; }

    // Visibility and text.
    void setVisible(bool inShouldBeVisible) override;
    bool GetWantedVisibility() const { return mWantedVisibility; }
    virtual void OpenComponent(const std::string& inText);
    virtual void CloseComponent(const std::string& inText);
    virtual void OpenOrClose(int inOpen);
    void SetText(const std::string& inText) override;

    // Mouse and listeners.
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    // Held once each, told in the order they were added.
    void AddListener(ISmartComponentListener* inListener);
    void RemoveListener(ISmartComponentListener* inListener);
    const std::vector<ISmartComponentListener*>& GetListeners() const { return mListeners; }

    // OpenGL render pass.
    virtual void RenderOpenGL() {}
    virtual void RenderOpenGLTree(const juce::Point<int>* inOrigin);
    void UpdateInheritedState() { RenderOpenGLTree(nullptr); }
    virtual void SetContinuousRepaint(bool inOn) { mContinuousRepaint = inOn; }
    virtual bool IsContinuouslyRepainting() const { return mContinuousRepaint; }
    // Self or any visible child.
    virtual bool NeedsContinuousRepaint() const;
    virtual void RegisterContinuousRepaint();
    virtual void NewOpenGLContextCreated();
    virtual void OpenGLContextClosing();

    static constexpr const char* kBackgroundImageKey = "bg-image";
    static constexpr const char* kHoverImageKey = "bg-image-hover";

protected:
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;

    // Runs a JUCE callback's body; an exception is logged with the callback's name, never passed on.
    template <typename Body>
    void Guarded(const char* inWhat, Body&& inBody);
    // Calls every listener still registered, in order, over a copy of the list.
    template <typename Call>
    void ForEachListener(Call&& inCall);
    void NotifyVisibilityChanged(bool inVisible);
    juce::Rectangle<int> PlacementOf(const SChildRecord& inRecord) const;
    // The render pass below this component, whose top left corner is at inOrigin in the view:
    // each visible child smart component in turn.
    virtual void RenderOpenGLChildren(juce::Point<int> inOrigin);
    // One child at inOrigin in the view, clipped to its bounds.
    void RenderOpenGLChild(SmartComponent& inChild, juce::Point<int> inOrigin);
    // A component's area at inOrigin in the view, in GL's bottom-up coordinates.
    juce::Rectangle<int> OpenGLAreaOf(const juce::Component& inComponent, juce::Point<int> inOrigin) const;

    std::uint64_t mOptions = 0;
    bool mCheckBounds = true;
    bool mIgnoreAlphaOnHitTest = false;
    float mAlphaHitTestThreshold = 64.0f / 255.0f;
    juce::Colour mForegroundColour = juce::Colours::transparentWhite;
    juce::Colour mHoverColour;
    juce::Colour mDisabledColour = juce::Colours::darkgrey.withAlpha(0.83f);
    juce::Colour mTextDisabledColour = juce::Colours::transparentWhite;
    bool mBackgroundGradient = false;
    bool mForegroundGradient = false;
    std::unique_ptr<juce::DropShadowEffect> mDropShadow;
    std::vector<std::unique_ptr<IDrawable>> mDrawables;
    bool mClickOnMouseDown = false;
    OpenGLViewContext* mRenderContext = nullptr;
    juce::Image mBufferImage;
    std::unique_ptr<juce::Graphics> mBufferGraphics;
    bool mSaveBufferToImage = false;
    bool mHighlighted = false;
    bool mHovered = false;
    bool mForcedHover = false;
    std::vector<SChildRecord> mChildRecords;
    // Indexes into mChildRecords, so adding and finding a child costs the same however many
    // siblings it has: the first record of each name, and each child's record.
    std::unordered_map<std::string, std::size_t> mFirstRecordOfName;
    std::unordered_map<const SmartComponent*, std::size_t> mRecordOfChild;
    std::string mLastChildName;
    bool mIsResizing = true;
    bool mUsingScale = false;
    bool mShouldSaveBounds = true;
    std::string mUrl;
    bool mWantedVisibility = true;
    bool mContinuousRepaint = false;

private:
    void IndexChildRecords();

    struct SImageRecord
    {
        // As written, the image manager's cache key: "__SIZE__" and "__SKIN__" stay in it, so a
        // new size folder or skin reaches the component. The stem path for a strip.
        std::string mPath;
        bool mStrip = false;
    };

    std::map<std::string, SImageRecord> mImageRecords;
    std::vector<ISmartComponentListener*> mListeners;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
