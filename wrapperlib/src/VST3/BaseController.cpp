/*
 * Runs the edit controller's life: finds the product's XML files, builds the parameter objects of
 * each slot, opens the preset database, applies presets and preferences, and takes it all down
 * again in a fixed order. The constructor locates the files, initialize attaches to the message
 * thread and does the building under mLock, and terminate, or else the destructor, undoes it
 * through TerminateLocked. Parameter work goes through PostToGuiThread to HandlePostedMessage,
 * which drops what was posted in an earlier life by comparing session numbers. The GUI toolkit is
 * shared by the controllers of the process through a counted list with its own mutex.
 */
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/CException.h"
#include "basictools/HostApplicationName.h"
#include "basictools/ModulePath.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/LogHandler.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiConfigFileSet.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/GUI/MappingPresetHook.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/EntryLog.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"
#include "wrapperlib/src/VST3/ModuleEntry.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <fstream>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kInitCategory = "init";
constexpr const char* kExitCategory = "exit";
constexpr const char* kInternalCategory = "internal";
constexpr const char* kDescriptionCategory = "description";
constexpr const char* kGuiCategory = "gui";

// The controllers of the process that use the GUI toolkit, from their first editor to terminate.
// Touched on the message thread and the hosts' main threads, hence the mutex.
std::mutex sJuceGuiUsersMutex;
// Plain pointers that own nothing. AcquireJuceGui adds an instance once and ReleaseJuceGui removes
// it: the first one in installs the look-and-feel, the last one out deletes it.
std::vector<const BaseController*> sJuceGuiUsers;

template <typename Body>
tresult GuardHostEntry(const char* inCategory, const char* inOperation, Body&& inBody)
{
    try
    {
        return inBody();
    }
    catch (const std::exception& e)
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__, inOperation, " : ", e.what());
    }
    catch (...)
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__, inOperation);
    }
    (void)inCategory;
    return kResultFalse;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and description files

FUnknown* BaseController::createInstance(void* /*inContext*/)
{
    // The caller is the plug-in factory, across a binary interface that carries no C++ exceptions,
    // so a constructor that throws becomes a null result.
    try
    {
        // The class reaches FUnknown through several interfaces, so the conversion has to name one
        // of them. The new object starts with a count of one, which passes to the caller.
        return static_cast<IEditController*>(new BaseController());
    }
    catch (...)
    {
        wlog::Log(kInternalCategory, kLogError, "could not create instance of controller\n");
    }
    return nullptr;
}

// The product name, and with it the names of all XML files, follows from the module's file name: a
// module "libFoo.so" looks for "Foo.xml", "Foo_actions.xml" and "Foo_gui.xml". Renaming the module
// therefore changes which files it reads.
BaseController::BaseController() : BaseController(ProductNameFromModulePath(GetDyLibFullPath()))
{
}

BaseController::BaseController(const std::string& inProductName)
    : mProductName(inProductName), mParamMappingMgr(*this, *InstrumentParamDescArray::getInstance())
{
    // Takes one use of the logger, which the destructor gives back.
    LogHandler::Init();
    try
    {
        WRAPPER_ENTRY_LOG(kInitCategory, "BaseController");
        LoadActionsAndGuiFiles(mProductName);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor threw, so the use of the
        // logger is given back here before the exception goes on.
        LogHandler::Release("BaseController");
        throw;
    }
}

BaseController::~BaseController()
{
    // An exception leaving a destructor would end the host's process, so whatever the teardown
    // throws is swallowed and the logger is still released below.
    try
    {
        wlog::Log(kExitCategory, kLogDebug, "In : ", wlog::BaseName(__FILE__), ":", __LINE__,
                  " [ ~BaseController ] ", static_cast<const void*>(this), " FirstCtorLastDtor::Id ",
                  LogHandler::GetRefCount());
        // The periodic check calls back into this object, so it is stopped before the state it
        // looks at goes away.
        mStateSyncCheck.Stop();
        ReleaseEditor();
        // Declared outside the locked block so that it is destroyed after mLock is free. Giving
        // back the last attachment waits for the message thread, which may itself be waiting for
        // mLock in HandlePostedMessage; holding the lock here would block both.
        std::unique_ptr<MessageThreadAttachment> attachment;
        {
            Lock lock(mLock);
            // A host that releases without terminate: the parameters, the toolkit and the message
            // thread are given back all the same.
            if (mIsInitialized || mMessageThread)
                TerminateLocked();
            attachment = std::move(mMessageThread);
            mMessageListener.reset();
        }
    }
    catch (...)
    {
    }
    // The logger has no writer thread to stop: the last release resets it.
    LogHandler::Release("BaseController");
}

std::string BaseController::ProductNameFromModulePath(const std::string& inPath)
{
    // Takes what follows the last slash, or the whole text when there is none, and drops one
    // leading "lib"; "lib" further inside the name stays. The extension is kept: "/a/libFoo.so"
    // gives "Foo.so", and BaseNameOf removes the rest.
    const std::size_t slash = inPath.find_last_of('/');
    std::string name = slash == std::string::npos ? inPath : inPath.substr(slash + 1);
    if (name.size() >= 3 && name.find("lib") == 0)
        name.erase(0, 3);
    return name;
}

std::string BaseController::BaseNameOf(const std::string& inName)
{
    // Cuts at the last dot, but only when it lies in the last path component: "Foo.so" gives
    // "Foo", while "a.b/Foo" comes back whole because its dot belongs to the folder. With several
    // dots just the last part goes, so "Foo.so.1" gives "Foo.so".
    const std::size_t dot = inName.find_last_of('.');
    const std::size_t slash = inName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return inName;
    return inName.substr(0, dot);
}

void BaseController::LoadActionsAndGuiFiles(const std::string& inProductName)
{
    // A missing file does not stop construction; its path merely stays empty. An empty mParamXML
    // makes ReadContents refuse initialize later, an unreadable GUI file costs the preset browser,
    // and the actions file is optional, hence the milder log level.
    const std::string base = BaseNameOf(inProductName);
    Resources* resources = Resources::getInstance();
    std::string folder;

    // Folder and name are joined without a separator, here and for the other files, so the folder
    // FindFile fills in has to end with one.
    const std::string filename = base + ".xml";
    if (resources->FindFile(filename, folder, true))
        mParamXML = folder + filename;
    else
        wlog::ReportAssert(kDescriptionCategory, "fileStatus", __FILE__, __LINE__,
                           "[XML] File not found, unlock and exit.", WLOG_NAMED(filename), WLOG_NAMED(mParamXML));

    const std::string actions = base + "_actions.xml";
    if (resources->FindFile(actions, folder, false))
        mActionsXML = folder + actions;
    else
        wlog::Log(kDescriptionCategory, kLogNotice, "There's no parameter actions XML.");

    // The controllers file is looked for beside the parameter file, so this step needs mParamXML
    // to be settled first.
    const std::string paramFolder = GetParentFolder(mParamXML);
    mControllersXML = mParamXML.empty() ? std::string() : JuceCorvaneLib::MidiConfigFileSet::FindControllerFile(paramFolder);

    const std::string filename_gui = base + "_gui.xml";
    if (resources->FindFile(filename_gui, folder, true))
        mGUIXML = folder + filename_gui;
    else
        wlog::ReportAssert(kDescriptionCategory, "fileStatus", __FILE__, __LINE__,
                           "[XML] File not found, unlock and exit.", WLOG_NAMED(filename_gui), WLOG_NAMED(mGUIXML));
}

tresult PLUGIN_API BaseController::queryInterface(const TUID inIid, void** outObject)
{
    // IMidiMapping is added by this class and unknown to the SDK's base controller; without this
    // line a host asking for it would be turned away.
    QUERY_INTERFACE(inIid, outObject, IMidiMapping::iid, IMidiMapping)
    return EditControllerEx1::queryInterface(inIid, outObject);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

tresult PLUGIN_API BaseController::initialize(FUnknown* inContext)
{
    try
    {
        WRAPPER_ENTRY_LOG(kInitCategory, "initialize");
        wlog::Log(kDescriptionCategory, kLogNotice, "VST3 32 bits");
        // Attached before the lock is taken (and, when initialize is refused, given back after
        // it is released): attaching may wait for the message thread.
        // Some hosts offer their run loop only through the context they gave the factory.
        Linux::IRunLoop* runLoop = MessageThread::QueryRunLoop(inContext);
        if (!runLoop)
            runLoop = MessageThread::QueryRunLoop(PluginModule::GetHostContext());
        auto attachment = std::make_unique<MessageThreadAttachment>(runLoop);
        // The query returned a counted reference, given back here once the attachment has been
        // built with the loop.
        if (runLoop)
            runLoop->release();
        Lock lock(mLock);
        // mMessageThread counts as well as mIsInitialized: it is stored before the building
        // starts, so after an initialize that failed halfway the next one is refused until
        // terminate has cleaned up.
        if (mIsInitialized || mMessageThread)
        {
            wlog::Log(kInitCategory, kLogError, "[Controller] initialize called twice without terminate");
            return kResultFalse;
        }
        // Stored before anything is built, because HandlePostedMessage ignores work while there is
        // no attachment, and InitializeLocked already posts parameter values that may be handled
        // on the spot.
        mMessageThread = std::move(attachment);
        // Replaces the listener of an earlier life, which terminate leaves in place. JUCE drops
        // messages still queued for a deleted listener.
        mMessageListener = std::make_unique<BaseControllerMessageListener>(*this);

        // A failure here or below leaves the attachment held; terminate or the destructor gives it
        // back.
        const tresult base = EditControllerEx1::initialize(inContext);
        if (base != kResultOk)
            return base;
        // Needed before InitializeLocked, since ReadContents passes the host's name to the content
        // loader.
        mHostApplicationName = ::GetHostApplicationName(inContext);
        return InitializeLocked(inContext) ? kResultOk : kResultFalse;
    }
    catch (const std::exception& e)
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__, e.what());
    }
    catch (...)
    {
        wlog::ReportAssert(kInternalCategory, "false", __FILE__, __LINE__);
    }
    return kResultFalse;
}

// Runs with mLock held. The order matters: the contents supply the descriptors, the descriptors
// the parameter objects, and presets, actions and preferences then work on those objects.
// Returning false or throwing leaves a half-built controller, which TerminateLocked can take down
// because it does not rely on mIsInitialized except for saving preferences.
bool BaseController::InitializeLocked(FUnknown* /*inContext*/)
{
    if (!ReadContents())
        return false;
    mSlots[0].mInstrumentId = static_cast<std::uint32_t>(JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId());
    LoadFactoryInitPreset();

    CreateAndAddAllParameters(0, 0);
    CreateUnitsAndProgramList();
    // Throws when the lists in the parameter file disagree with the instrument table; initialize
    // catches that and answers kResultFalse.
    CheckSlotChoiceItems();
    mPresetManager = std::make_unique<PresetManager>(*this, this);
    mPresetManager->SetPresetsFolder(JuceCorvaneLib::PresetUtils::GetPresetsFolder());
    // The playlist paths first: the index's update task reads them.
    JuceCorvaneLib::PlaylistFile::GetPlaylistFilePath();
    InitPresetDatabase();
    CreateAndAddAllParamActions(0, std::string());
    // The callback holds a bare pointer to this controller, which is why both terminate and the
    // destructor stop the check before they take anything down.
    mStateSyncCheck.Start([this] { CheckStateSyncTimeout(); }, kStateSyncCheckMs);

    const std::string folder = GetParentFolder(mParamXML);
    wlog::Log(kDescriptionCategory, kLogNotice, "Set Resources Folder to : ", folder);
    Resources::getInstance()->SetResourcesFolder(folder);
    Resources::getInstance()->AddHostProductResourcesPaths();

    // The user's MIDI configurations, as the audio component reads them.
    bool isUserFolder = false;
    mMidiConfigFile = UserPreferenceFilePath(JuceCorvaneLib::MidiConfigFileSet::kFileName, isUserFolder);
    // Takes in the file beside the parameter XML together with the user's own, and remembers a
    // failure of the user's file.
    mMidiConfigFileUnreadable =
        JuceCorvaneLib::MidiConfigFileSet::LoadUserFiles(
            *this, folder + "/" + JuceCorvaneLib::MidiConfigFileSet::kFileName, mMidiConfigFile)
            .mUserFileFailed;

    mParamMappingMgr.Init();
    mParamMappingMgr.InitSlot(0, mSlots[0].mInstrumentId);
    mMappingPresetHook = std::make_unique<MappingPresetHook>(mParamMappingMgr, *mPresetManager, mLock);

    // A preset that lacks a pack or a name is not applied; the parameters then stay as their
    // creation left them.
    const JuceCorvaneLib::PresetData& initPreset = GetInitPreset();
    if (!initPreset.mId.mPack.empty() && !initPreset.mId.mName.empty())
    {
        wlog::Log(kDescriptionCategory, kLogNotice, "[Controller] Preset Initialization");
        setStateFromPresetData(initPreset, true, false);
    }

    // This parameter is required: a parameter file without it makes initialize fail, unlike a
    // missing controllers or actions file.
    BaseParameter* assignmentChanged = GetBaseParameter(JuceCorvaneLib::kParamIdMidiAssignmentChanged);
    if (!assignmentChanged)
    {
        wlog::Log(kInternalCategory, kLogError,
                  "The parameter kParamIdMidiAssignmentChanged could not be retrieved. param file = ", mParamXML);
        return false;
    }
    // The parameter carries a small binary record instead of a float. Despite its name, the value
    // "none" holds the bytes of that refresh record.
    std::uint8_t bytes[JuceCorvaneLib::MidiAssignmentChangedInfo::kByteSize] = {};
    JuceCorvaneLib::MidiAssignmentChangedInfo::Refresh().Write(bytes);
    ParamValue none;
    none.SetData(bytes, sizeof bytes);
    PostToGuiThread(kSetParamFromX, ChangeReason::kController, JuceCorvaneLib::kParamIdMidiAssignmentChanged, none);

    // The controller's own reactions (hardware controller, key colours) from now on.
    RegisterReservedListeners();
    if (!mControllersXML.empty())
    {
        const InstrumentParamDesc& table = GetInstrumentParamDesc(0);
        // Resolves a parameter name from the controllers file in the table of slot 0. A name the
        // table does not have becomes kInvalidParamId, so a lookup that failed cannot pass on the
        // id it was started with.
        const ParamNameToIdFunction nameToId = [&table](const std::string& inName) {
            std::uint32_t id = kInvalidParamId;
            return table.GetParamIdByName(inName, id) ? id : kInvalidParamId;
        };
        std::string name;
        try
        {
            LoadControllerMIDIConfigs(mControllersXML, nameToId);
            mOutputMidiManager.LoadFromFile(mControllersXML, nameToId);
            mOutputMidiManager.RegisterParamListeners();
            // A controller that is connected takes precedence; the manager's current one is the
            // fallback. If both names are empty, or the name is not among the parameter's items,
            // the choice parameter is left alone.
            name = mOutputMidiManager.FindConnectedControllerName();
            if (name.empty())
                name = mOutputMidiManager.GetCurrentControllerName();
        }
        catch (const std::exception& e)
        {
            // The controller file is optional: without it the plug-in runs without hardware output.
            wlog::Log(kInternalCategory, kLogError, "The hardware controller file ", mControllersXML,
                      " is not used: ", e.what());
            mOutputMidiManager.LoadMIDIControllers(nullptr, mControllersXML, nameToId);
        }
        std::uint32_t controllerId = 0;
        if (!name.empty() && GetReservedParamId(2, controllerId, 0))
        {
            const std::vector<std::string>& items = GetDescriptor(controllerId).mItems;
            const auto it = std::find(items.begin(), items.end(), name);
            // The position in the list becomes a normalized value, index / (count - 1): with five
            // items the third has index 2 and gives 2 / 4 = 0.5. A list of one item gives 0, which
            // also avoids dividing by zero.
            if (it != items.end())
                PostToGuiThread(kSetValue, ChangeReason::kController, controllerId,
                                ParamValue(items.size() <= 1 ? 0.0f
                                                             : static_cast<float>(it - items.begin()) /
                                                                   static_cast<float>(items.size() - 1)));
        }
    }

    // Comes after the init preset so that values from the preference file replace those the preset
    // has set.
    ApplyPreferences();
    // What only a session holds starts afresh, whatever the preferences and the init preset said.
    mPresetManager->ResetEngineLoading();
    ResetHardwareFilterDisplay();
    // Set at the very end. Until then CreateAndAddAllParameters does not reset part parameters,
    // and TerminateLocked does not write the values of an unfinished start into the preference
    // file.
    mIsInitialized = true;
    return true;
}

// A false result means there is no preset browser, and InitializeLocked carries on without it. An
// instrument name the program does not know is different: it throws, and initialize fails.
bool BaseController::InitPresetDatabase()
{
    std::unique_ptr<rapidxml::xml_document<char>> document;
    // rapidxml's nodes point into the text they were parsed from, so both document and text have
    // to live as long as root and the attributes read from it.
    std::string text;
    const rapidxml::xml_node<char>* root = nullptr;
    try
    {
        // A file that cannot be read and one without a "rootnode" end the same way: root stays
        // null, and the test below logs it once.
        if (Corvane::ReadXml(mGUIXML, document, text, false))
            root = document->first_node("rootnode");
    }
    catch (const std::exception&)
    {
    }
    if (!root)
    {
        wlog::Log(kInitCategory, kLogError, "GUI XML file not found for database initialization ", mGUIXML);
        return false;
    }
    const std::string presetsFolder = JuceCorvaneLib::PresetUtils::GetPresetsFolder();
    if (presetsFolder.empty())
    {
        // A relative "db.db3" would land in whatever folder the host runs in.
        wlog::Log(kInitCategory, kLogError, "No presets folder: the preset browser is not available");
        return false;
    }
    std::string databasePath = presetsFolder + "/db.db3";
    const std::string productName =
        JuceCorvaneLib::PresetUtils::GetInstrumentName(JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId());

    // Which instruments the browser covers is settled in three steps: the "instruments" attribute
    // of the database element if present, otherwise the current instrument alone, and with neither
    // a name nor a database element the path is emptied. An element without the attribute and
    // without a current instrument keeps the path with an empty list.
    std::vector<std::string> instruments;
    const rapidxml::xml_node<char>* database = root->first_node("database");
    const rapidxml::xml_attribute<char>* listed = database ? database->first_attribute("instruments") : nullptr;
    if (listed)
    {
        std::vector<std::string> names;
        // Splits at commas without trimming: "A,B" gives "A" and "B", but "A, B" gives a second
        // name with a leading blank, which is looked up just as it stands.
        boost::algorithm::split(names, xml_tools::GetAttributeText(listed), boost::algorithm::is_any_of(","));
        for (const std::string& name : names)
        {
            // An entry may be an instrument name or a product name; an id of 0 from both lookups
            // means that it is neither.
            if (JuceCorvaneLib::PresetUtils::GetInstrumentIdFromName(name) == 0 &&
                JuceCorvaneLib::PresetUtils::GetInstrumentIdFromProductName(name) == 0)
                throw CException("Error: Unknown instrument name '" + name + "' in gui xml. ", __FILE__, __LINE__);
        }
        instruments = names;
    }
    else if (!productName.empty())
    {
        // The name of the current instrument is checked against the table only when the GUI file
        // has a database element.
        if (database && JuceCorvaneLib::PresetUtils::GetInstrumentIdFromName(productName) == 0)
            throw CException("Error: Unknown default instrument name '" + productName + "' for browser config. ",
                             __FILE__, __LINE__);
        instruments.push_back(productName);
    }
    else if (!database)
    {
        databasePath.clear();
    }

    try
    {
        // Opens (or rebuilds) the file here; the presets are indexed on a task of its own.
        mPresetManager->SetPresetBrowserController(
            mPresetManager->CreatePresetBrowserController(databasePath, instruments));
    }
    catch (const JuceCorvaneLib::DatabaseError& e)
    {
        // Only database errors are turned into a missing browser; any other exception goes up to
        // initialize and makes it fail.
        wlog::Log(kInitCategory, kLogError, "The preset database could not be opened, no preset browser : ",
                  e.what());
        return false;
    }
    return true;
}

bool BaseController::ReadContents()
{
    if (mParamXML.empty())
    {
        wlog::Log(kInitCategory, kLogError, "[Controller] no parameter description file to read");
        return false;
    }
    // The file is read once per process; the audio component may have read it already.
    // The hardware controllers the controllers file declares are the items of "MIDI Controller".
    std::vector<std::string> controllerNames;
    try
    {
        if (!mControllersXML.empty())
            controllerNames = mOutputMidiManager.ParseControllerNames(mControllersXML);
    }
    catch (const std::exception& e)
    {
        wlog::Log(kInternalCategory, kLogError, "The hardware controller file ", mControllersXML,
                  " is not used: ", e.what());
        // Emptying the path makes InitializeLocked skip its whole hardware controller section, so
        // the faulty file is not read a second time.
        mControllersXML.clear();
    }
    ContentLoader loader(0, controllerNames);
    // The result 3 is the one treated as failure; every other result goes on to the slot mapping.
    const int result = loader.Init(mParamXML, mHostApplicationName);
    if (result == 3)
    {
        wlog::Log(kInitCategory, kLogError, "[Controller] could not read the contents file ", mParamXML);
        return false;
    }
    // Slot 0 gets the instrument with index 0 unless it is mapped already, in which case the
    // existing mapping is kept.
    return GetParamDescProxy().IsSlotMapped(0) || GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
}

tresult PLUGIN_API BaseController::terminate()
{
    try
    {
        WRAPPER_ENTRY_LOG(kExitCategory, "terminate");
        mStateSyncCheck.Stop();
        ReleaseEditor();
        // Given back once the lock is released: the last attachment waits for the message thread.
        std::unique_ptr<MessageThreadAttachment> attachment;
        // Declared after the attachment, so that when an exception unwinds this block the lock is
        // still released first. On the normal path the explicit unlock below does the same.
        Lock lock(mLock);
        TerminateLocked();
        attachment = std::move(mMessageThread);
        lock.unlock();
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        wlog::Log(kInternalCategory, kLogError, "could not terminate with exception : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kInternalCategory, kLogError, "could not terminate");
    }
    return kResultFalse;
}

// Runs with mLock held, from terminate or from the destructor, and also after an initialize that
// stopped halfway. Users go before what they use: hook, listeners and actions first, then the
// managers, then the parameter objects.
void BaseController::TerminateLocked()
{
    // Work posted from now on, or queued in this life, finds nothing to act on.
    ++mSession;
    if (mStateSyncStep == 1 || mStateSyncStep == 2)
        EndStateSynchronisation("terminate");
    // Sent while the peer is still connected and before the mappings are cleared just below.
    if (peerConnection)
        SendMappingIdentity(true);
    // The hook was built on the mapping manager, the preset manager and mLock, so it has to go
    // before mPresetManager is reset.
    mMappingPresetHook.reset();
    mParamMappingMgr.ClearMappings();
    // Nothing posted from here on is handled: the display's text changes at once, and reaches the
    // device before its port closes.
    mOutputHWDisplay.DisplayTextNow(std::string());
    // The output manager listens to parameter objects that are destroyed further down. It is
    // detached first, and flushed afterwards so that no parameter change can add to its output.
    mOutputMidiManager.UnregisterParamListeners();
    mOutputMidiManager.Flush();
    // The actions listen to the parameters: they go first.
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        DeleteParamActions(slot);
    // Every change was written when it was made; only one whose write failed is tried again. An
    // instance that changed nothing must not overwrite what another instance wrote since.
    if (mMidiConfigsUnsaved)
        WriteMidiConfigs();
    // Reads the current parameter values, so it must come before the slots are cleared and before
    // the base class empties its container.
    if (mIsInitialized)
        SavePreferenceParameters(-1);
    for (SlotData& slot : mSlots)
        slot.mSamplesManager.reset();
    mPresetManager.reset();
    for (SlotData& slot : mSlots)
    {
        slot.mVstParameters.clear();
        slot.mInternalParameters.clear();
    }
    mMidiHelpers.Clear();
    // The VST parameters of slot 0, the unit and the program list belong to the SDK's base class,
    // which drops them here along with the component handler. Code that still needs any of these
    // has to run above this line.
    EditControllerEx1::terminate();
    mIsInitialized = false;
    mIsLoadingState = false;
    // Does nothing for an instance that has not built a GUI.
    ReleaseJuceGui();
}

// ---------------------------------------------------------------------------------------------
// GUI toolkit users

// Called by the first GUI built (the first createView), not by initialize: installing the
// look-and-feel creates JUCE's Desktop, which connects to the X server and runs a child process,
// and a host that only scans or renders must not pay for a GUI nobody opens.
void BaseController::AcquireJuceGui()
{
    // Makes repeated calls harmless: an instance that opens several editors is listed once, so its
    // single ReleaseJuceGui balances them all.
    if (mJuceGuiUser)
        return;
    std::lock_guard<std::mutex> guard(sJuceGuiUsersMutex);
    if (sJuceGuiUsers.empty())
    {
        wlog::Log(kGuiCategory, kLogNotice, "JUCE INITIALIZE GUI");
        juce::LookAndFeel::setDefaultLookAndFeel(JuceCorvaneLib::ALookAndFeel::getInstance());
    }
    else
    {
        wlog::Log(kGuiCategory, kLogError, "JUCE already initialized, ", sJuceGuiUsers.size(), " running.");
    }
    sJuceGuiUsers.push_back(this);
    mJuceGuiUser = true;
}

void BaseController::ReleaseJuceGui()
{
    if (!mJuceGuiUser)
        return;
    mJuceGuiUser = false;
    // Held until the shared objects are deleted, so that another instance cannot find an empty
    // list and install a new look-and-feel while the old one is being taken down.
    std::lock_guard<std::mutex> guard(sJuceGuiUsersMutex);
    sJuceGuiUsers.erase(std::remove(sJuceGuiUsers.begin(), sJuceGuiUsers.end(), this), sJuceGuiUsers.end());
    // With two instances, the first release leaves one entry and returns here; the second empties
    // the list and goes on to delete the shared look-and-feel and images.
    if (!sJuceGuiUsers.empty())
    {
        wlog::Log(kGuiCategory, kLogError, "JUCE shutdowned asked, still ", sJuceGuiUsers.size(), " running.");
        return;
    }
    wlog::Log(kGuiCategory, kLogNotice, "JUCE SHUTDOWN GUI ", sJuceGuiUsers.size(), " instance");
    // JUCE must not keep a default that is about to be deleted.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    JuceCorvaneLib::ALookAndFeel::deleteInstance();
    JuceCorvaneLib::CorvaneImageManager::deleteInstance();
}

std::size_t BaseController::GetJuceGuiUserCount()
{
    std::lock_guard<std::mutex> guard(sJuceGuiUsersMutex);
    return sJuceGuiUsers.size();
}

// ---------------------------------------------------------------------------------------------
// Parameter objects

void BaseController::CreateAndAddAllParameters(std::uint32_t inSlot, std::uint32_t inInstrument)
{
    // Builds the parameter objects of one slot anew from its descriptors, replacing those of an
    // earlier product; pointers obtained from GetBaseParameter for this slot are dead afterwards.
    // Slot 0 keeps its VST parameters in the SDK's container, where the host sees them, while the
    // other slots keep theirs in mSlots.
    if (inSlot >= kSlotCount)
    {
        wlog::LogAt(kInternalCategory, kLogError, __FILE__, __LINE__, "CreateAndAddAllParameters", "Bad slot id ",
                    inSlot);
        return;
    }
    mParamMappingMgr.ClearSlotMappings(inSlot);
    // For the slots above 0, instrument 0 means no instrument and is passed on as -1. Slot 0 is
    // left out because ReadContents has mapped it.
    if (inSlot > 0)
        GetParamDescProxy().SetInstrumentIndexForSlot(
            inSlot, inInstrument == 0 ? -1 : static_cast<std::int32_t>(inInstrument));

    SlotData& slot = mSlots[inSlot];
    // Removes from the back, so the parameters are destroyed in the reverse order of their
    // creation.
    while (!slot.mInternalParameters.empty())
        slot.mInternalParameters.pop_back();
    const InstrumentParamDescProxy& proxy = GetParamDescProxy();
    const std::uint32_t internalCount = proxy.GetInternalParamCount(inSlot);
    slot.mInternalParameters.reserve(internalCount);
    // GetBaseParameter finds an internal parameter by its position in this vector, so each index
    // must yield exactly one object. That is why an empty descriptor is logged but not skipped.
    for (std::uint32_t i = 0; i < internalCount; ++i)
    {
        // With P for kParamIdsPerSlot, parameter 5 of slot 2 has the index 2 * P + 5, to which the
        // internal bit is added. GetBaseParameter undoes this by division and remainder.
        const std::uint32_t id = (inSlot * kParamIdsPerSlot + i) | InternalParamIds::kInternalBit;
        const ParamDescriptor& d = GetDescriptor(id);
        if (d.mName.empty())
            wlog::Log(kInternalCategory, kLogError, "descriptor is not initialized");
        auto param = std::make_unique<InternalParam>(id, d.mDisplayName, d.mIsDiscrete, d.mItems, d.mUnitName,
                                                     d.mData.IsFloat() ? d.mData.GetFloat() : 0.0f);
        // The constructor took just a float, with 0 standing in for a default of another kind;
        // this call sets the descriptor's full value, binary data included.
        param->SetValue(d.mData, ChangeReason::kInitialisation);
        slot.mInternalParameters.push_back(std::move(param));
    }

    const std::uint32_t vstCount = proxy.GetVstParamCount(inSlot);
    // Stays -1 when there are no MIDI helper parameters. Since only slot 0 can set it, no index is
    // skipped in the other slots, and there position and local index stay equal.
    std::int32_t firstHelper = -1;
    if (inSlot > 0)
    {
        slot.mVstParameters.clear();
    }
    else
    {
        parameters.removeAll();
        mMidiHelpers.Clear();
        if (proxy.IsSlotMapped(0) && proxy.GetInstrumentParamDesc(0).HasMidiHelpers())
        {
            const InstrumentParamDesc& table = proxy.GetInstrumentParamDesc(0);
            firstHelper = static_cast<std::int32_t>(table.GetFirstMIDICCHelperVstIndex());
            mMidiHelpers.Bind(static_cast<std::uint32_t>(firstHelper), table);
        }
    }

    for (std::uint32_t i = 0; i < vstCount; ++i)
    {
        const std::uint32_t id = inSlot * kParamIdsPerSlot + i;
        // Helper ids get no VstParam of their own. mMidiHelpers serves them, and GetBaseParameter
        // asks it before it asks the container.
        if (firstHelper >= 0 && InstrumentParamDescProxy::IsMidiCCHelperId(static_cast<std::uint32_t>(firstHelper), id))
            continue;
        const ParamDescriptor& d = GetDescriptor(id);
        if (d.mName.empty())
            wlog::Log(kInternalCategory, kLogError, "descriptor is not initialized");
        const float defaultValue = d.mData.IsFloat() ? d.mData.GetFloat() : 0.0f;
        auto param = std::make_unique<VstParam>(id, d.mIsDiscrete, d.mDisplayName, d.mUnitName, d.mVstFlags, d.mItems,
                                                d.mVstUnitId, d.mMapping, defaultValue);
        if (inSlot == 0)
            parameters.addParameter(param.release()); // the container owns it
        else
            slot.mVstParameters.push_back(std::move(param));
    }
    // Applies to a product change in a running controller, not to the first build and not while a
    // state is being loaded.
    if (mIsInitialized && !mIsLoadingState)
        ResetPartParameters(inSlot);
    ResolveParamIds(inSlot);
    const int row = JuceCorvaneLib::PresetUtils::GetInstrumentIdFromProductName(slot.mProductName);
    mParamMappingMgr.InitSlot(inSlot, static_cast<std::uint32_t>(row));
}

void BaseController::ResetPartParameters(std::uint32_t inSlot)
{
    // Slot 0's one-page mapping sources of a part ("Part1...", "Part2...") drive that part's
    // product: they start again from their defaults with a new product.
    const InstrumentParamDescProxy& proxy = GetParamDescProxy();
    const std::string prefix = "Part" + std::to_string(inSlot);
    for (std::uint32_t i = 0; i < proxy.GetVstParamCount(0); ++i)
    {
        const ParamDescriptor& d = GetDescriptor(i);
        if (!d.mMappable || d.mNbMapping != 1 || !d.mMapAssignable || d.mName.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (BaseParameter* param = GetBaseParameter(i))
            param->SetValue(d.mData, ChangeReason::kInitialisation);
    }
}

void BaseController::CreateUnitsAndProgramList()
{
    // The SDK's controller takes over both objects, so they are not deleted here. The root unit is
    // the one getUnitByBus reports.
    addUnit(new Unit(STR16("Root"), kRootUnitId, kNoParentUnitId, 0));
    addProgramList(new ProgramList(STR16("ProgramList"), 0, kRootUnitId));
}

void BaseController::CheckSlotChoiceItems()
{
    // Checks two neighbouring internal parameters whose items name instruments; a parameter file
    // without them has nothing to check. Item i and processor value i must describe the same
    // instrument, or choosing an entry would load a different product than its text says.
    uint32_t first = 0;
    if (!GetInternalParamId(2, first, 0))
        return;
    for (uint32_t k = 0; k < 2; ++k)
    {
        // Three items with two ids throw at once, before the loop below could read a third id that
        // does not exist.
        const ParamDescriptor& d = GetDescriptor(first + k);
        // Lists of unequal length would be read past their end.
        if (d.mItems.size() != d.mDiscreteProcessorValues.size())
            throw CException("Error in " + mParamXML + ":\n" + d.mName + " has " + std::to_string(d.mItems.size()) +
                                 " items but " + std::to_string(d.mDiscreteProcessorValues.size()) +
                                 " instrument ids.\nPlease modify the param xml to match the content of "
                                 "InstrumentIds.\n",
                             __FILE__, __LINE__);
        for (std::size_t i = 0; i < d.mItems.size(); ++i)
        {
            const std::uint32_t instrument = d.mDiscreteProcessorValues[i];
            const std::string name = JuceCorvaneLib::PresetUtils::GetInstrumentName(instrument);
            // The comparison is exact, so a difference in case or a stray blank is an error too.
            if (d.mItems[i] != name)
                throw CException("Error in " + mParamXML + ":\ninstrument id " + std::to_string(instrument) +
                                     " corresponds to name '" + name + "', but the name in the param xml is '" +
                                     d.mItems[i] + "'.\n" +
                                     "Please modify the param xml to match the content of InstrumentIds.\n",
                                 __FILE__, __LINE__);
        }
    }
}

// Splits an id into slot and local index and returns the object found there, or null, with a log
// entry, when there is none. The pointer stays owned by the controller and is valid until the slot
// is rebuilt or the controller terminates, so callers should hold mLock while they use it.
BaseParameter* BaseController::GetBaseParameter(std::uint32_t inParamId)
{
    try
    {
        const std::uint32_t index = InternalParamIds::GetParamIndex(inParamId);
        const std::uint32_t slot = index / kParamIdsPerSlot;
        const std::uint32_t local = index % kParamIdsPerSlot;
        if (slot < kSlotCount)
        {
            // Internal parameters follow one rule in every slot. For the others, slot 0 asks the
            // helpers and then the SDK's container by id, while the remaining slots use the
            // position in their own vector.
            if (InternalParamIds::IsInternalParam(inParamId))
            {
                if (local < mSlots[slot].mInternalParameters.size())
                    return mSlots[slot].mInternalParameters[local].get();
            }
            else if (slot == 0)
            {
                if (MidiHelperParam* helper = mMidiHelpers.Find(inParamId))
                    return helper;
                // The container hands out the SDK's general parameter type; the cast gives null
                // both for a missing id and for an object that is no VstParam, and both end in the
                // log entry below.
                if (auto* param = dynamic_cast<VstParam*>(parameters.getParameter(inParamId)))
                    return param;
            }
            else if (local < mSlots[slot].mVstParameters.size())
            {
                return mSlots[slot].mVstParameters[local].get();
            }
        }
    }
    catch (...)
    {
    }
    const std::uint32_t indexWithoutBit = InternalParamIds::GetParamIndex(inParamId);
    wlog::Log(kInternalCategory, kLogError, "Error on read parameters ", wlog::Named("inParamId", inParamId),
              wlog::Named("InternalParamIds::GetParamIndex(inParamId)", indexWithoutBit),
              wlog::Named("mSlots[0].mInternalParameters.size()", mSlots[0].mInternalParameters.size()),
              wlog::Named("parameters.getParameterCount()", parameters.getParameterCount()));
    return nullptr;
}

bool BaseController::IsPresetLoading() const
{
    // The preset manager exists from initialize to terminate; outside that span the answer is
    // false.
    return mPresetManager && mPresetManager->IsPresetLoading();
}

std::size_t BaseController::GetInternalParamCount(std::uint32_t inSlot) const
{
    return inSlot < kSlotCount ? mSlots[inSlot].mInternalParameters.size() : 0;
}

// ---------------------------------------------------------------------------------------------
// Posted work

void BaseController::PostToGuiThread(ControllerMessageKind inKind, std::uint32_t inReason, std::uint32_t inParamId,
                                     const ParamValue& inValue)
{
    // Before the first initialize there is no listener, and the work is dropped without a log
    // entry.
    if (!mMessageListener)
        return;
    // Read at posting time: if terminate runs before the message arrives, it has raised mSession
    // and the handler sees the difference.
    const std::uint32_t session = mSession.load();
    // Without a host run loop the controller lock stands for the message thread.
    if (MessageThread::IsMessageThread() || !HasHostRunLoop())
    {
        // HandlePostedMessage takes the lock again, and callers such as InitializeLocked already
        // hold it, so mLock has to be recursive. In this branch the work is finished when the call
        // returns; a message posted below is handled later.
        Lock lock(mLock);
        HandlePostedMessage(inKind, inReason, inParamId, inValue, session);
        return;
    }
    // JUCE takes ownership of the message and deletes it after delivery. Its constructor receives
    // everything the handler needs, the session included.
    mMessageListener->postMessage(
        new BaseControllerMessageListener::PostParamMessage(inKind, inReason, inParamId, inValue, session));
}

void BaseController::HandlePostedMessage(ControllerMessageKind inKind, std::uint32_t inReason,
                                         std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inSession)
{
    // Taken before the session is compared, so that terminate cannot slip in between the check and
    // the work.
    Lock lock(mLock);
    // Posted in an earlier life, or arriving after terminate: the objects it names are gone.
    if (inSession != mSession.load() || !mMessageThread)
        return;
    switch (inKind)
    {
    // Sets the parameter object directly and ignores an id without an object; kSetParamFromX goes
    // through the controller's own SetParamFromX instead.
    case kSetValue:
        if (BaseParameter* param = GetBaseParameter(inParamId))
            param->SetValue(inValue, inReason);
        break;
    case kSetParamFromX:
        SetParamFromX(inReason, inParamId, inValue);
        break;
    case kApplyPendingPreset:
        // 1.0: the record also becomes the edited preset.
        ApplyPendingPreset(inValue.IsFloat() && inValue.GetFloat() == 1.0f);
        break;
    }
}

void BaseControllerMessageListener::handleMessage(const juce::Message& inMessage)
{
    // Tries the message types one after the other and ignores a type it does not know. Exceptions
    // end here, since above this call there is only the message loop, which also serves the other
    // users of the thread.
    try
    {
        if (const auto* helper = dynamic_cast<const HelperValueMessage*>(&inMessage))
        {
            mController.HandlePostedHelperValue(helper->mTag, helper->mValue, helper->mSession);
            return;
        }
        if (const auto* device = dynamic_cast<const HostDeviceMessage*>(&inMessage))
        {
            mController.HandlePostedHostDevice(device->mDevice, device->mSession);
            return;
        }
        const auto* message = dynamic_cast<const PostParamMessage*>(&inMessage);
        if (!message)
            return;
        mController.HandlePostedMessage(message->mKind, message->mReason, message->mParamId, message->mValue,
                                        message->mSession);
    }
    catch (const std::exception& e)
    {
        wlog::Log("message", kLogError, "exception in posted controller work : ", e.what());
    }
    catch (...)
    {
        wlog::Log("message", kLogError, "exception in posted controller work");
    }
}

// ---------------------------------------------------------------------------------------------
// Host queries

tresult PLUGIN_API BaseController::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& outUnitId)
{
    // Whatever bus is asked about belongs to the root unit, the single unit this controller
    // creates.
    outUnitId = kRootUnitId;
    return kResultOk;
}

// ---------------------------------------------------------------------------------------------
// Preferences

bool BaseController::ApplyPreferences()
{
    // Without a loadable preference file the parameters are left as they are.
    if (!mPreferences.Load())
        return false;
    for (const auto& entry : mPreferences.GetParamValues())
    {
        std::uint32_t id = 0;
        // Entries are matched by parameter name, not by id, so a file survives a change of ids; a
        // name the table of slot 0 no longer has is passed over.
        if (GetParamDescProxy().GetParamIdByName(0, entry.mName, id))
            PostToGuiThread(kSetParamFromX, ChangeReason::kController, id, ParamValue(entry.mValue));
    }
    for (const auto& entry : mPreferences.GetParamData())
    {
        std::uint32_t id = 0;
        if (!GetParamDescProxy().GetParamIdByName(0, entry.mName, id))
            continue;
        ParamValue value;
        value.SetData(entry.mData.data(), entry.mData.size());
        PostToGuiThread(kSetParamFromX, ChangeReason::kController, id, value);
    }
    return true;
}

void BaseController::SavePreferenceParameters(std::int32_t inParamId)
{
    // An id of 0 or more stores that one parameter and writes the file at once, whatever its
    // value. A negative id goes through the parameters of slot 0 that carry the preference flag.
    if (inParamId >= 0)
    {
        const auto id = static_cast<std::uint32_t>(inParamId);
        BaseParameter* param = GetBaseParameter(id);
        if (!param)
            return;
        const ParamDescriptor& d = GetDescriptor(id);
        const ParamValue& value = param->GetValue();
        if (value.IsFloat())
            mPreferences.SetValue(d.mName, value.GetFloat());
        else
            mPreferences.SetData(d.mName, value.GetData(), static_cast<std::int64_t>(value.GetDataSize()));
        mPreferences.Save();
        return;
    }
    // Only a value that differs from the file's is worth writing: a scan of the plug-in leaves
    // no file behind.
    bool any = false;
    auto storeFloat = [&](const ParamDescriptor& inDescriptor, float inValue) {
        const std::string& inName = inDescriptor.mName;
        const auto& stored = mPreferences.GetParamValues();
        const auto it = std::find_if(stored.begin(), stored.end(),
                                     [&](const Preferences::SParamValue& inEntry) { return inEntry.mName == inName; });
        const bool isDefault = inDescriptor.mData.IsFloat() && inDescriptor.mData.GetFloat() == inValue;
        // With an entry in the file, the value is written if it differs from that entry; without
        // one, if it differs from the default. For a default of 0.5, a value of 0.5 adds nothing
        // to an empty file, but it does replace a stored 0.7, which would otherwise come back at
        // the next start.
        if (it != stored.end() ? it->mValue == inValue : isDefault)
            return;
        mPreferences.SetValue(inName, inValue);
        any = true;
    };
    for (const auto& param : mSlots[0].mInternalParameters)
    {
        const ParamDescriptor& d = GetDescriptor(param->GetId());
        const ParamValue& value = param->GetValue();
        // Besides the flag, the value must be exactly four bytes long, so longer binary records
        // are not stored by this pass.
        if (!d.HasFlag(ParamFlags::kSavedInPrefFile) || value.GetDataSize() != 4)
            continue;
        if (value.IsFloat())
        {
            if (d.HasFlag(ParamFlags::kOptimizeSave) && d.mData == value)
                continue;
            storeFloat(d, value.GetFloat());
        }
        else
        {
            mPreferences.SetData(d.mName, value.GetData(), 4);
            any = true;
        }
    }
    for (int32 i = 0; i < parameters.getParameterCount(); ++i)
    {
        auto* param = dynamic_cast<VstParam*>(parameters.getParameterByIndex(i));
        // Skips whatever in the SDK's container is not one of the controller's own VstParam
        // objects.
        if (!param)
            continue;
        const ParamDescriptor& d = GetDescriptor(param->GetId());
        if (!d.HasFlag(ParamFlags::kSavedInPrefFile))
            continue;
        // The SDK keeps normalized values as double; narrowing to float first lets the comparison
        // with the descriptor's float default come out equal.
        storeFloat(d, static_cast<float>(param->getNormalized()));
    }
    // The file is written once for all changes together, and not at all when nothing was stored.
    if (any)
        mPreferences.Save();
}

// ---------------------------------------------------------------------------------------------
// Services for the preset manager

bool BaseController::GetPreferenceValue(const std::string& inName, float& outValue)
{
    // Preferences are also read and changed by parameter work under mLock, so access from the
    // preset manager takes the same lock.
    Lock lock(mLock);
    return mPreferences.GetValue(inName, outValue);
}

void BaseController::SetPreferenceValue(const std::string& inName, float inValue)
{
    Lock lock(mLock);
    mPreferences.SetValueDirect(inName, inValue);
    // Written at once, like a preference parameter's change: the file is read again at connect.
    mPreferences.Save();
}

void BaseController::ShowOnHardwareDisplay(const std::string& inText)
{
    mOutputHWDisplay.DisplayText(inText);
}

void BaseController::RestartComponent(std::int32_t inFlags)
{
    // The handler is null until the host has set one and again after terminate; a request made at
    // such a time is dropped.
    if (componentHandler)
        componentHandler->restartComponent(inFlags);
}

} // namespace WrapperLib
} // namespace Corvane
