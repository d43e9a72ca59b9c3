/*
 * Keeps a parameter's identity and its listener list, and sends each notification through
 * CallListeners. SetValue stores the value, hands it to the derived class and only then notifies,
 * so a listener sees the state the derived class settled on. The list holds bare pointers that it
 * does not own, so a listener has to be removed before it is destroyed.
 */
#include "wrapperlib/src/Params/BaseParameter.h"

#include "wrapperlib/src/Params/IParamListener.h"

#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>

namespace Corvane::WrapperLib {

BaseParameter::BaseParameter(uint32_t inId, const std::string& inName, bool inDiscrete,
                             const std::vector<std::string>& inItems, const std::string& inUnits, float inDefault)
    : mId(inId), mName(inName), mDiscrete(inDiscrete), mItems(inItems), mUnits(inUnits), mValue(0.0f),
      mDefault(inDefault)
{
}

BaseParameter::~BaseParameter() = default;

void BaseParameter::AddListener(IParamListener* inListener)
{
    // Duplicates are not filtered: a listener added twice is called twice per change and needs two
    // removals, because RemoveListener erases just the first match.
    mListeners.push_back(inListener);
}

bool BaseParameter::RemoveListener(IParamListener* inListener)
{
    const auto found = std::find(mListeners.begin(), mListeners.end(), inListener);
    if (found == mListeners.end())
    {
        wlog::LogAt("internal", kLogWarning, __FILE__, __LINE__, "RemoveListener",
                    "could not find listener to remove ");
        return false;
    }
    mListeners.erase(found);
    return true;
}

const std::string& BaseParameter::GetName() const
{
    return mName;
}

uint32_t BaseParameter::GetId() const
{
    return mId;
}

float BaseParameter::GetDefaultValue() const
{
    return mDefault;
}

bool BaseParameter::IsDiscrete() const
{
    return mDiscrete;
}

std::size_t BaseParameter::GetItemCount() const
{
    return mItems.size();
}

void BaseParameter::NotifyListeners(uint32_t inReason)
{
    // The value comes from the derived class's GetValue, not from mValue, so a kind that adjusts
    // what it is given reports the adjusted value.
    CallListeners(GetValue(), inReason);
}

void BaseParameter::AddListener(IParamListener& inListener)
{
    AddListener(&inListener);
}

bool BaseParameter::RemoveListener(IParamListener& inListener)
{
    return RemoveListener(&inListener);
}

void BaseParameter::SetName(const std::string& inName)
{
    mName = inName;
}

void BaseParameter::SetDefaultValue(float inDefault)
{
    mDefault = inDefault;
}

void BaseParameter::NotifyListenersWithValue(const ParamValue& inValue, uint32_t inReason)
{
    // Nothing is stored here: listeners are shown inValue while mValue stays as it was.
    CallListeners(inValue, inReason);
}

void BaseParameter::SetValue(const ParamValue& inValue, uint32_t inReason)
{
    mValue = inValue;
    // Must run before the notification, which reads the value back through GetValue.
    SetValueVirtual(inValue, inReason);
    NotifyListeners(inReason);
}

void BaseParameter::CallListeners(const ParamValue& inValue, uint32_t inReason)
{
    // The flag must fall back even when a listener throws.
    struct NotifyingScope
    {
        bool& mFlag;
        explicit NotifyingScope(bool& inFlag) : mFlag(inFlag) { mFlag = true; }
        ~NotifyingScope() { mFlag = false; }
    } scope(mNotifying);

    // Walked by index: the list is not supposed to change during a notification, but an index
    // stays valid where an iterator would not.
    for (std::size_t i = 0; i < mListeners.size(); ++i)
        mListeners[i]->OnParamChanged(mId, inValue, inReason);
}

} // namespace Corvane::WrapperLib
