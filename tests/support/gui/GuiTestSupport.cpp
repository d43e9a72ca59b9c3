/*
 * Gives GUI tests their inputs and their checks. Log levels pass through a temporary file while a
 * sink collects the lines, XML text is parsed inside a buffer that the snippet owns, and mouse
 * events are built without moving the real pointer. For pictures, RenderComponent paints into
 * memory, PixelAt reads one pixel of the result and WithinOneStep compares it with the expected
 * colour.
 */
#include "tests/support/gui/GuiTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {
namespace gui {

namespace {

void LoadLogLevels(const std::string& inText)
{
    char path[] = "/tmp/tolva-gui-logconf-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("ScopedGuiLog: mkstemp failed");
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadConfigFile reads it.
    std::ofstream(path) << inText;
    CLog::getInstance()->LoadConfigFile(path, "", false);
    std::remove(path);
}

} // namespace

ScopedGuiLog::ScopedGuiLog()
{
    LoadLogLevels("gui debug\ngui_event debug\ninternal debug\ndescription debug\ninit debug\ntiming debug\n");
    CLog::getInstance()->mOutput = &mSink;
}

ScopedGuiLog::~ScopedGuiLog()
{
    // Unhooks the sink before mSink is destroyed. The output becomes null rather than an earlier
    // target, so these objects do not nest.
    CLog::getInstance()->mOutput = nullptr;
    LoadLogLevels("// defaults\n");
}

XmlSnippet::XmlSnippet(const std::string& inText)
    : mText(inText.begin(), inText.end()), mDocument(std::make_unique<rapidxml::xml_document<char>>())
{
    // rapidxml parses in place: it needs the terminating zero, writes into the buffer and leaves
    // the nodes pointing into it. So mText must not change after the parse, and it is declared
    // before mDocument in order to outlive it.
    mText.push_back('\0');
    mDocument->parse<rapidxml::parse_default>(mText.data());
}

rapidxml::xml_node<char>* XmlSnippet::Root() const
{
    return mDocument->first_node();
}

namespace {

rapidxml::xml_node<char>* FindBelow(rapidxml::xml_node<char>* inNode, const std::string& inName)
{
    for (auto* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (std::string(child->name(), child->name_size()) == inName)
            return child;
        // A child's whole subtree is searched before its next sibling: looking for c in a(b(c), c)
        // finds the one inside b.
        if (auto* found = FindBelow(child, inName))
            return found;
    }
    return nullptr;
}

} // namespace

rapidxml::xml_node<char>* XmlSnippet::Find(const std::string& inName) const
{
    return FindBelow(mDocument.get(), inName);
}

DUI::InMemoryParameterTable::SParameter& MinimalShared::AddParameter(std::uint32_t inId, const std::string& inName,
                                                                     float inValue, std::vector<std::string> inItems)
{
    DUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = inId;
    parameter.mName = inName;
    parameter.mValue = inValue;
    parameter.mItems = std::move(inItems);
    mTable.AddParameter(parameter);
    return *mTable.FindParameter(inId);
}

std::string MessagePopupXml(int inX, int inY, const std::string& inAttributes)
{
    return "<message-popup title='MessagePopup' x='" + std::to_string(inX) + "' y='" + std::to_string(inY) +
           "' w='200' h='100' " + inAttributes +
           ">"
           "<button title='MessagePopup Title' x='0' y='0' w='200' h='20'/>"
           "<label title='MessagePopup Message' x='10' y='25' w='180' h='30'/>"
           "<button title='MessagePopup Buttons 1' x='10' y='70' w='50' h='20'/>"
           "<button title='MessagePopup Buttons 2' x='70' y='70' w='50' h='20'/>"
           "<button title='MessagePopup Buttons 3' x='130' y='70' w='50' h='20'/>"
           "</message-popup>";
}

juce::MouseEvent MakeMouseEvent(juce::Component& inComponent, juce::Point<float> inPosition,
                                juce::ModifierKeys inModifiers, int inClicks)
{
    // Press and current position are the same, so the event reports no drag.
    return MakeDragEvent(inComponent, inPosition, inPosition, inModifiers, inClicks);
}

juce::MouseEvent MakeDragEvent(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow,
                               juce::ModifierKeys inModifiers, int inClicks)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inNow, inModifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &inComponent, &inComponent, now, inDown, now,
                            inClicks, inDown != inNow);
}

std::string WriteImageFile(const std::string& inPath, int inWidth, int inHeight, juce::Colour inColour)
{
    juce::Image image(juce::Image::ARGB, inWidth, inHeight, true, juce::SoftwareImageType());
    image.clear(image.getBounds(), inColour);
    const juce::File file(inPath);
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so an old image has to go first.
    file.deleteFile();
    std::unique_ptr<juce::ImageFileFormat> format;
    if (file.hasFileExtension("png"))
        format = std::make_unique<juce::PNGImageFormat>();
    else if (file.hasFileExtension("jpg;jpeg"))
        format = std::make_unique<juce::JPEGImageFormat>();
    else
        throw std::runtime_error("WriteImageFile: unknown image extension " + inPath);
    juce::FileOutputStream stream(file);
    if (!stream.openedOk() || !format->writeImageToStream(image, stream))
        throw std::runtime_error("WriteImageFile: cannot write " + inPath);
    return inPath;
}

juce::Image RenderComponent(juce::Component& inComponent)
{
    // A component of 0 x 40 gets a 1 x 40 image, as an image needs at least one pixel each way. It
    // starts transparent, so places nobody paints keep alpha 0.
    juce::Image image(juce::Image::ARGB, std::max(1, inComponent.getWidth()), std::max(1, inComponent.getHeight()), true,
                      juce::SoftwareImageType());
    juce::Graphics graphics(image);
    // The true makes JUCE ignore the component's own alpha level, so a faded component is painted
    // at full strength.
    inComponent.paintEntireComponent(graphics, true);
    return image;
}

juce::Colour PixelAt(const juce::Image& inImage, int inX, int inY)
{
    // A position outside the image gives transparent black, the same as an unpainted pixel.
    return inImage.getPixelAt(inX, inY);
}

bool WithinOneStep(juce::Colour inActual, juce::Colour inExpected)
{
    // The channels are promoted to int before subtracting, so a difference can be negative: 127
    // against 128 passes, 126 does not.
    return std::abs(inActual.getRed() - inExpected.getRed()) <= 1 &&
           std::abs(inActual.getGreen() - inExpected.getGreen()) <= 1 &&
           std::abs(inActual.getBlue() - inExpected.getBlue()) <= 1 && inActual.getAlpha() == inExpected.getAlpha();
}

} // namespace gui
} // namespace testsupport
