/*
 * Routes calls between signals and slots: it offers slots of its own and passes each call on to
 * the slots of its targets, choosing, numbering, combining or dropping arguments according to one
 * mode. Create reads the mode and the targets from XML, adds the targets in order and then calls
 * CheckAndRecordSlots, which validates everything before RecordSlots registers the slots for that
 * mode. At run time the registered lambdas reach the targets through CallChild, directly or by way
 * of CallChildAt, CallEveryChild, CallReindexed or CombineLogic. A target's position in
 * mChildSlots is the index callers use, so the order of AddChild calls matters.
 */
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include "basictools/CException.h"
#include "basictools/StlUtils.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "basictools/logger/LogHandler.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

namespace DUI = DeclarativeUI;

constexpr const char* kUnit = "src/actions/SignalDispatcher";

// A mode needs a row in FindRule and a case in RecordSlots. That switch has no default, so a mode
// without a case would pass the checks and register no slot.
enum class EMode
{
    kTransfertVoid,
    kTransfertInt,
    kTransfertString,
    kVoidAddIdx,
    kStringAddIdx,
    kDoubleAddIdx,
    kSignalAllVoid,
    kSignalAllInt,
    kSignalAllString,
    kAnd,
    kOr,
    kReindexVoid,
    kReindexInt1,
    kReindexInt2,
    kReindexString,
    kDropInt,
    kDropString
};

// The modes of one family share their checks.
enum class EFamily
{
    kTransfert,
    kAddIdx,
    kSignalAll,
    kLogic,
    kReindex,
    kDrop
};

// Stores a function of the signature that does nothing: the slot of a placeholder child.
struct SDoNothing
{
    // Refers to the function inside the child's slot, so the visitor must run while that child
    // stays in place.
    boost::any& mFunction;

    template <typename Signature>
    void operator()()
    {
        // The stored type must be exactly std::function of the signature, because CallChild asks
        // for that type when it unpacks the slot.
        mFunction = std::function<Signature>([](auto&&...) {});
    }
};

// A count read the way atoi reads it, held unsigned; what does not fit becomes the largest count.
std::uint32_t ReadCount(const std::string& inText)
{
    // Reading stops at the first character that is no digit: "12abc" gives 12 and text without a
    // number gives 0. "-1" becomes 4294967295, so a negative count reads as far too many rather
    // than as none.
    const long long count = std::strtoll(inText.c_str(), nullptr, 10);
    if (count < 0 || count > static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(count);
}

// Accepts "_" or plain digits, so "12" passes while "-1", "+3", " 4" and the empty text do not.
// The size of the number is not looked at here; CallReindexed deals with one too large for an int.
bool IsIndexArgument(const std::string& inArgument)
{
    return inArgument == "_" ||
           (!inArgument.empty() &&
            std::all_of(inArgument.begin(), inArgument.end(), [](char inChar) { return inChar >= '0' && inChar <= '9'; }));
}

} // namespace

// One row per mode, shared by the checks and the registration so that both work from the same
// facts.
struct SignalDispatcher::SModeRule
{
    const char* mName;
    EMode mMode;
    EFamily mFamily;
    // The signature a target's slot must have, which usually differs from the dispatcher's own
    // slot. TransfertIntToChildren offers void(int,int), value then index, but its targets take
    // void(int).
    DUI::FunctionType mChildType;
    const char* mChildTypeText;
};

const SignalDispatcher::SModeRule* SignalDispatcher::FindRule(const std::string& inMode)
{
    // Static, so the pointer handed back stays valid after the call.
    static const SModeRule kRules[] = {
        {"TransfertVoidToChildren", EMode::kTransfertVoid, EFamily::kTransfert, DUI::e_void_void, "void(void)"},
        {"TransfertIntToChildren", EMode::kTransfertInt, EFamily::kTransfert, DUI::e_void_int, "void(int)"},
        {"TransfertStringToChildren", EMode::kTransfertString, EFamily::kTransfert, DUI::e_void_string, "void(string)"},
        {"Void_AddIdx", EMode::kVoidAddIdx, EFamily::kAddIdx, DUI::e_void_int, "void(int)"},
        {"String_AddIdx", EMode::kStringAddIdx, EFamily::kAddIdx, DUI::e_void_string_int, "void(string,int)"},
        {"Double_AddIdx", EMode::kDoubleAddIdx, EFamily::kAddIdx, DUI::e_void_double_int, "void(double,int)"},
        {"SignalAllVoid", EMode::kSignalAllVoid, EFamily::kSignalAll, DUI::e_void_void, "void(void)"},
        {"SignalAllInt", EMode::kSignalAllInt, EFamily::kSignalAll, DUI::e_void_int, "void(int)"},
        {"SignalAllString", EMode::kSignalAllString, EFamily::kSignalAll, DUI::e_void_string, "void(string)"},
        {"And", EMode::kAnd, EFamily::kLogic, DUI::e_void_int, "void(int)"},
        {"Or", EMode::kOr, EFamily::kLogic, DUI::e_void_int, "void(int)"},
        {"ReindexVoid", EMode::kReindexVoid, EFamily::kReindex, DUI::e_void_int, "void(int)"},
        {"ReindexInt1", EMode::kReindexInt1, EFamily::kReindex, DUI::e_void_int_int, "void(int,int)"},
        {"ReindexInt2", EMode::kReindexInt2, EFamily::kReindex, DUI::e_void_int_int, "void(int,int)"},
        {"ReindexString", EMode::kReindexString, EFamily::kReindex, DUI::e_void_string_int, "void(string,int)"},
        {"DropInt", EMode::kDropInt, EFamily::kDrop, DUI::e_void_void, "void()"},
        {"DropString", EMode::kDropString, EFamily::kDrop, DUI::e_void_void, "void()"},
    };
    const auto found = std::find_if(std::begin(kRules), std::end(kRules),
                                    [&](const SModeRule& inRule) { return inMode == inRule.mName; });
    // An unknown mode gives null, which CheckAndRecordSlots turns into an exception naming the
    // mode.
    return found == std::end(kRules) ? nullptr : found;
}

SignalDispatcher* SignalDispatcher::Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    const std::string mode = xml_tools::GetRequiredAttributeValue(inNode, "slot_transfered");
    const std::uint32_t nbGeneratedSlots = ReadCount(actions::GetOptionalText(inNode, "nb-generated-slots", "0"));
    std::vector<std::string> arguments;
    if (const auto* argumentsAttribute = xml_tools::FindAttribute(inNode, "arguments"))
        stlutils::tokenize(xml_tools::GetAttributeText(argumentsAttribute), arguments, ",", true);
    // Held by a unique_ptr while the children are read, since several checks below throw and the
    // half-built object must then be freed.
    auto dispatcher = std::make_unique<SignalDispatcher>(inTitle, mode, nbGeneratedSlots, std::move(arguments));

    actions::ForEachChildElement(inNode, [&](const actions::XmlNode& inChild) {
        const std::string name = actions::NodeName(&inChild);
        if (name != "target")
            throw CException("[SIGNAL DISPATCHER] Unknown node " + name, "Create", __LINE__);
        // A target without a title is a placeholder that keeps its index and does nothing. With
        // targets A, untitled, B, index 1 is silently ignored and index 2 still reaches B.
        const auto* titleAttribute = xml_tools::FindAttribute(&inChild, "title");
        if (!titleAttribute)
        {
            // Attributes without a title are refused, as a slot name alone would name no target.
            if (!xml_tools::AllAttributes(&inChild).empty())
                throw CException("SignalDispatcher : a child with no title can't have any attributes", kUnit,
                                 __LINE__);
            dispatcher->AddChild(nullptr, {}, {});
            return;
        }
        // A component is preferred to an action of the same title.
        const std::string title =
            xml_tools::ReplaceConstants(xml_tools::GetAttributeText(titleAttribute), inShared.mStringConstants);
        DUI::SmartComponent* component = actions::FindComponent(inShared, title);
        DUI::Slots* slots = component;
        if (!component)
        {
            // Only listeners already in the map can be found, so an action has to be created
            // before the dispatcher that targets it.
            const auto listener = inShared.mListeners.find(title);
            if (listener == inShared.mListeners.end())
                throw CException("The SignalDispatcher target component " + title + " has not been found.", kUnit,
                                 __LINE__);
            // Not every listener has slots, hence the run-time cast and the check after it.
            slots = dynamic_cast<DUI::Slots*>(listener->second);
            if (!slots)
                throw CException("The SignalDispatcher target component " + title + " has no slots.", kUnit,
                                 __LINE__);
        }
        // The component is passed on as well so that CallChild can tell when it has been
        // destroyed; for an action it is null.
        dispatcher->AddChild(slots, title, xml_tools::GetRequiredAttributeValue(&inChild, "slot"), component);
    });
    // Runs after the last child is added, because the checks look at the number of children and at
    // the type of each slot.
    dispatcher->CheckAndRecordSlots();
    // Ownership passes to the caller.
    return dispatcher.release();
}

// Only stores the settings. The object offers no slots until the children are added and
// CheckAndRecordSlots has run.
SignalDispatcher::SignalDispatcher(const std::string& inTitle, const std::string& inMode,
                                   std::uint32_t inNbGeneratedSlots, std::vector<std::string> inArguments)
    : ISmartComponentListener(inTitle), mSlotTransfered(inMode), mNbGeneratedSlots(inNbGeneratedSlots),
      mArguments(std::move(inArguments))
{
}

// Appends without checking; the slot is known by name alone until CheckChildren looks it up. A
// null inTargetSlots makes a placeholder.
void SignalDispatcher::AddChild(DeclarativeUI::Slots* inTargetSlots, const std::string& inComponentName,
                                const std::string& inSlotName, DeclarativeUI::SmartComponent* inComponent)
{
    SChildSlot child;
    child.mTargetSlots = inTargetSlots;
    child.mComponentName = inComponentName;
    child.mSlot.mName = inSlotName;
    // Remembered apart from the pointer, because a null mComponent would otherwise not tell a
    // destroyed component from an action or a placeholder.
    child.mIsComponent = inComponent != nullptr;
    child.mComponent = inComponent;
    mChildSlots.push_back(std::move(child));
}

// Each check throws on failure and registration comes last, so a refused dispatcher has no slots
// recorded.
void SignalDispatcher::CheckAndRecordSlots()
{
    const SModeRule* rule = FindRule(mSlotTransfered);
    if (!rule)
        throw CException("The SignalDispatcher " + GetListenerName() + " cannot handle slot " + mSlotTransfered, kUnit,
                         __LINE__);
    switch (rule->mFamily)
    {
        case EFamily::kTransfert:
        case EFamily::kSignalAll:
            CheckNoArguments();
            CheckChildren(rule->mChildType, rule->mChildTypeText);
            break;
        case EFamily::kAddIdx:
            CheckNoArguments();
            CheckAtMostOneChild();
            CheckChildren(rule->mChildType, rule->mChildTypeText);
            // Checked before RecordSlots, which registers one slot per number.
            CheckGeneratedSlotCount();
            break;
        case EFamily::kLogic:
            CheckNoArguments();
            CheckChildren(rule->mChildType, rule->mChildTypeText);
            // At least one input is needed: with none, "And" over an empty range would count as
            // true.
            if (mNbGeneratedSlots == 0)
                throw CException("SignalDispatcher " + GetListenerName() + ": slot " + mSlotTransfered +
                                     " requires a 'nb-generated-slots' attribute",
                                 kUnit, __LINE__);
            CheckExactlyOneChild("exaclty");
            CheckGeneratedSlotCount();
            // One cell per input plus a last cell for the result sent most recently. Three inputs
            // give four cells, all 0, so the inputs start false and the target is assumed to know
            // 0 already. The limit has to be checked first, as the largest count plus one would
            // wrap to 0.
            mLogicStates.assign(mNbGeneratedSlots + 1u, 0);
            break;
        case EFamily::kReindex:
            // Having no child is accepted here; CallReindexed then reports the calls as out of
            // range.
            CheckAtMostOneChild();
            if (mArguments.empty())
                throw CException("SignalDispatcher " + GetListenerName() + ": must have an \"arguments\" attribute for slot " +
                                     mSlotTransfered,
                                 kUnit, __LINE__);
            for (const std::string& argument : mArguments)
                if (!IsIndexArgument(argument))
                    throw CException("SignalDispatcher " + GetListenerName() + ": bad argument \"" + argument +
                                         "\"  for " + mSlotTransfered + ". Expected integer or \"_\".",
                                     kUnit, __LINE__);
            CheckChildren(rule->mChildType, rule->mChildTypeText);
            break;
        case EFamily::kDrop:
            CheckNoArguments();
            // The drop slots call child 0 without testing for it, so exactly one child is a
            // precondition of RecordSlots.
            CheckExactlyOneChild("exactly");
            CheckChildren(rule->mChildType, rule->mChildTypeText);
            if (mNbGeneratedSlots != 0)
                throw CException("SignalDispatcher " + GetListenerName() + ": slot " + mSlotTransfered +
                                     " doesn't use 'nb-generated-slots' attribute.",
                                 kUnit, __LINE__);
            break;
    }
    RecordSlots(*rule);
}

// Leftover arguments are refused rather than ignored, so a mismatch between mode and attributes
// shows at build time.
void SignalDispatcher::CheckNoArguments() const
{
    if (!mArguments.empty())
        throw CException("SignalDispatcher " + GetListenerName() + ": \"arguments\" are useless for slot " +
                             mSlotTransfered,
                         kUnit, __LINE__);
}

// An empty list passes, so slots of the modes that rely on this check must cope with no child.
void SignalDispatcher::CheckAtMostOneChild() const
{
    if (mChildSlots.size() > 1)
        throw CException("The SignalDispatcher " + GetListenerName() + " cannot have more than one child for slot " +
                             mSlotTransfered,
                         kUnit, __LINE__);
}

void SignalDispatcher::CheckExactlyOneChild(const char* inSpelling) const
{
    if (mChildSlots.size() != 1)
        throw CException("The SignalDispatcher " + GetListenerName() + " must have " + inSpelling +
                             " one child for slot " + mSlotTransfered,
                         kUnit, __LINE__);
}

// Also catches text that ReadCount turned into the largest count.
void SignalDispatcher::CheckGeneratedSlotCount() const
{
    if (mNbGeneratedSlots > kMaxGeneratedSlots)
        throw CException("SignalDispatcher " + GetListenerName() + ": 'nb-generated-slots' " +
                             std::to_string(mNbGeneratedSlots) + " above the limit of " +
                             std::to_string(kMaxGeneratedSlots) + " for slot " + mSlotTransfered,
                         kUnit, __LINE__);
}

// Resolves each child's slot and requires the signature the mode calls with. A placeholder gets a
// function that does nothing, so later calls need no special case for it.
void SignalDispatcher::CheckChildren(DeclarativeUI::FunctionType inType, const std::string& inTypeText)
{
    for (SChildSlot& child : mChildSlots)
    {
        if (!child.mTargetSlots)
        {
            child.mSlot.mType = inType;
            DUI::VisitFunctionType(inType, SDoNothing{child.mSlot.mFunction});
            continue;
        }
        // Copied because GetSlot receives mSlot to fill in, and the error message still needs the
        // requested name.
        const std::string slotName = child.mSlot.mName;
        if (!child.mTargetSlots->GetSlot(slotName, child.mSlot))
            throw CException("The SignalDispatcher " + GetListenerName() + " cannot connect to unknown slot " + slotName +
                                 " for component " + child.mComponentName,
                             kUnit, __LINE__);
        // Without this test a mismatch would go unnoticed: CallChild finds no function of its type
        // and simply makes no call.
        if (child.mSlot.mType != inType)
            throw CException("The SignalDispatcher " + GetListenerName() + " should connect to a slot " + inTypeText +
                                 " for component " + child.mComponentName,
                             kUnit, __LINE__);
    }
}

// Signature must be spelled as the slot stores it, and inIndex must be below the number of
// children, as nothing here checks it.
template <typename Signature, typename... Args>
void SignalDispatcher::CallChild(std::size_t inIndex, const Args&... inArgs)
{
    SChildSlot& child = mChildSlots[inIndex];
    // A component that once existed and now reads as null has been destroyed, so its slot function
    // must not run.
    if (child.mIsComponent && child.mComponent == nullptr)
    {
        // Logged once per child, since a busy signal would otherwise repeat the warning with each
        // call.
        if (!child.mLoggedGone)
            CLog::getInstance()->buildLog("gui", kLogWarning, "SignalDispatcher ", GetListenerName(), " : the target ",
                                          child.mComponentName, " was destroyed, its calls are dropped");
        child.mLoggedGone = true;
        return;
    }
    // The pointer form of any_cast gives null for another type instead of throwing.
    if (const auto* function = boost::any_cast<std::function<Signature>>(&child.mSlot.mFunction))
        (*function)(inArgs...);
}

template <typename Signature, typename... Args>
void SignalDispatcher::CallChildAt(int inIndex, const Args&... inArgs)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // 3 children, indexes 0 to 2 pass; -1 and 3 are logged and dropped.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mChildSlots.size())
    {
        LogHandler::LogError("gui", "The SignalDispatcher " + GetListenerName() + " doesnt have children index " +
                                        std::to_string(inIndex));
        return;
    }
    CallChild<Signature>(static_cast<std::size_t>(inIndex), inArgs...);
}

template <typename Signature, typename... Args>
void SignalDispatcher::CallEveryChild(const Args&... inArgs)
{
    // Children are called in the order they were added, all with the same arguments.
    for (std::size_t index = 0; index < mChildSlots.size(); ++index)
        CallChild<Signature>(index, inArgs...);
}

// Replaces an index by the argument at that position and hands the result to inCall. With
// arguments "3,_,0", index 0 becomes 3, index 1 is dropped without a message, index 2 becomes 0
// and index 3 is logged as out of range.
template <typename Call>
void SignalDispatcher::CallReindexed(int inIndex, Call&& inCall)
{
    // A negative index reads as a huge position, out of range like any other.
    const auto position = static_cast<std::uint64_t>(static_cast<std::int64_t>(inIndex));
    const auto outOfRange = [&] {
        // The converted position is what gets printed, so index -1 appears as
        // 18446744073709551615.
        LogHandler::LogError("gui", "Index " + std::to_string(position) + " out of range for SignalDispatcher " +
                                        GetListenerName() +
                                        (mSlotTransfered == "ReindexInt1" ? " in Reindex_IdxFirst mode." : " in Reindex mode."));
    };
    if (position >= mArguments.size())
        return outOfRange();
    const std::string& argument = mArguments[static_cast<std::size_t>(position)];
    // Tested before the check for a child, so an ignored index stays silent even when there is no
    // target.
    if (argument == "_")
        return;
    // From here on child 0 exists, which the lambdas passed as inCall rely on.
    if (mChildSlots.empty())
        return outOfRange();
    try
    {
        // The arguments were checked to be digits, so stoi can fail only on size: "3000000000"
        // does not fit an int and is reported like a bad index.
        inCall(std::stoi(argument));
    }
    catch (const std::out_of_range&)
    {
        outOfRange();
    }
}

// Stores one input, recomputes the result and calls the target only when it changes. For "And"
// with two inputs, setting input 0 to 1 sends nothing, setting input 1 to 5 sends 1, and setting
// input 0 back to 0 sends 0.
void SignalDispatcher::CombineLogic(std::size_t inInput, int inValue, bool inAnd)
{
    mLogicStates[inInput] = inValue;
    // The last cell holds the result and must stay out of the test. Counted as an input, it would
    // keep "Or" at 1 for good and never let "And" leave 0.
    const auto inputsEnd = std::prev(mLogicStates.end());
    // Any positive value counts as true; zero and negative values count as false.
    const auto isTrue = [](std::int32_t inCell) { return inCell > 0; };
    const std::int32_t result = inAnd ? std::all_of(mLogicStates.begin(), inputsEnd, isTrue)
                                      : std::any_of(mLogicStates.begin(), inputsEnd, isTrue);
    std::int32_t& output = mLogicStates.back();
    if (result == output)
        return;
    // Stored before the call, so that a target which sets an input in turn is compared with the
    // new result.
    output = result;
    CallChild<void(int)>(0, static_cast<int>(result));
}

// Registers the dispatcher's own slots. The lambdas hold this, so they are usable only while the
// dispatcher lives, and they count on the checks made by CheckAndRecordSlots.
void SignalDispatcher::RecordSlots(const SModeRule& inRule)
{
    using Text = const std::string&;
    const std::string& mode = mSlotTransfered;
    // Numbers start at 0, so "And" with two generated slots offers "And_0" and "And_1".
    const auto generatedName = [&mode](std::uint32_t inNumber) { return mode + "_" + std::to_string(inNumber); };
    switch (inRule.mMode)
    {
        case EMode::kTransfertVoid:
            RegisterSlot<void(int)>(mode, [this](int inIndex) { CallChildAt<void()>(inIndex); });
            break;
        case EMode::kTransfertInt:
            // The index comes last and is used up here: a call with 7 and 2 passes 7 to child 2.
            RegisterSlot<void(int, int)>(mode, [this](int inValue, int inIndex) { CallChildAt<void(int)>(inIndex, inValue); });
            break;
        case EMode::kTransfertString:
            RegisterSlot<void(Text, int)>(
                mode, [this](Text inText, int inIndex) { CallChildAt<void(Text)>(inIndex, inText); });
            break;
        case EMode::kVoidAddIdx:
            // Each lambda keeps its own copy of number, which tells the target which slot was
            // called: "Void_AddIdx_2" calls it with 2.
            for (std::uint32_t number = 0; number < mNbGeneratedSlots; ++number)
                RegisterSlot<void()>(generatedName(number), [this, number] {
                    if (!mChildSlots.empty())
                        CallChild<void(int)>(0, static_cast<int>(number));
                });
            break;
        case EMode::kStringAddIdx:
            for (std::uint32_t number = 0; number < mNbGeneratedSlots; ++number)
                RegisterSlot<void(Text)>(generatedName(number), [this, number](Text inText) {
                    // The text comes first and the slot's number is added after it, matching
                    // void(string,int).
                    if (!mChildSlots.empty())
                        CallChild<void(Text, int)>(0, inText, static_cast<int>(number));
                });
            break;
        case EMode::kDoubleAddIdx:
            for (std::uint32_t number = 0; number < mNbGeneratedSlots; ++number)
                RegisterSlot<void(double)>(generatedName(number), [this, number](double inValue) {
                    // No child is allowed in this mode, and CallChild must not be given index 0 on
                    // an empty list.
                    if (!mChildSlots.empty())
                        CallChild<void(double, int)>(0, inValue, static_cast<int>(number));
                });
            break;
        case EMode::kSignalAllVoid:
            RegisterSlot<void()>(mode, [this] { CallEveryChild<void()>(); });
            break;
        case EMode::kSignalAllInt:
            RegisterSlot<void(int)>(mode, [this](int inValue) { CallEveryChild<void(int)>(inValue); });
            break;
        case EMode::kSignalAllString:
            RegisterSlot<void(Text)>(mode, [this](Text inText) { CallEveryChild<void(Text)>(inText); });
            break;
        case EMode::kAnd:
        case EMode::kOr:
        {
            const bool isAnd = inRule.mMode == EMode::kAnd;
            // One slot per input; number is the input's cell in mLogicStates, so the last cell is
            // never written as an input.
            for (std::uint32_t number = 0; number < mNbGeneratedSlots; ++number)
                RegisterSlot<void(int)>(generatedName(number),
                                        [this, number, isAnd](int inValue) { CombineLogic(number, inValue, isAnd); });
            break;
        }
        case EMode::kReindexVoid:
            // The incoming index is the only argument, and the target receives the mapped one in
            // its place.
            RegisterSlot<void(int)>(mode, [this](int inIndex) {
                CallReindexed(inIndex, [this](int inMapped) { CallChild<void(int)>(0, inMapped); });
            });
            break;
        case EMode::kReindexInt1:
            // The first argument is remapped and the second passes unchanged: with arguments
            // "3,_,0", a call with 2 and 7 reaches the target as 0 and 7.
            RegisterSlot<void(int, int)>(mode, [this](int inIndex, int inValue) {
                CallReindexed(inIndex, [this, inValue](int inMapped) { CallChild<void(int, int)>(0, inMapped, inValue); });
            });
            break;
        case EMode::kReindexInt2:
            // Here the second argument is remapped: with the same arguments, a call with 7 and 2
            // reaches the target as 7 and 0.
            RegisterSlot<void(int, int)>(mode, [this](int inValue, int inIndex) {
                CallReindexed(inIndex, [this, inValue](int inMapped) { CallChild<void(int, int)>(0, inValue, inMapped); });
            });
            break;
        case EMode::kReindexString:
            RegisterSlot<void(Text, int)>(mode, [this](Text inText, int inIndex) {
                // The text may be captured by reference because CallReindexed runs the lambda
                // before it returns.
                CallReindexed(inIndex,
                              [this, &inText](int inMapped) { CallChild<void(Text, int)>(0, inText, inMapped); });
            });
            break;
        case EMode::kDropInt:
            // The value is discarded, which lets a signal carrying an int drive a slot that takes
            // nothing.
            RegisterSlot<void(int)>(mode, [this](int) { CallChild<void()>(0); });
            break;
        case EMode::kDropString:
            // The same for a signal that carries text.
            RegisterSlot<void(Text)>(mode, [this](Text) { CallChild<void()>(0); });
            break;
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
