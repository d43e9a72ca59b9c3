#pragma once

#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

class IParamListener;

// A parameter object of the edit controller: current value, default, item names and the
// listeners told about every change together with its reason.
class BaseParameter : public ParamInterface
{
public:
    BaseParameter(uint32_t inId, const std::string& inName, bool inDiscrete, const std::vector<std::string>& inItems,
                  const std::string& inUnits, float inDefault);
    ~BaseParameter() override;

    BaseParameter(const BaseParameter&) = delete;
    BaseParameter& operator=(const BaseParameter&) = delete;

    void AddListener(IParamListener* inListener) override;
    bool RemoveListener(IParamListener* inListener) override;
    ParamValue& GetValue() override = 0;
    const std::string& GetName() const override;
    uint32_t GetId() const override;
    float GetDefaultValue() const override;
    bool IsDiscrete() const override;
    std::size_t GetItemCount() const override;
    void NotifyListeners(uint32_t inReason) override;
    void AddListener(IParamListener& inListener) override;
    bool RemoveListener(IParamListener& inListener) override;
    void SetValueVirtual(const ParamValue& inValue, uint32_t inReason) override = 0;
    void SetName(const std::string& inName) override;
    void SetDefaultValue(float inDefault) override;
    void NotifyListenersWithValue(const ParamValue& inValue, uint32_t inReason) override;

    // Stores the value, lets the parameter kind apply it, then tells the listeners.
    void SetValue(const ParamValue& inValue, uint32_t inReason);
    // The value this parameter keeps when it is given inValue (a stepped one keeps a step).
    virtual ParamValue Admitted(const ParamValue& inValue) const { return inValue; }

    const std::vector<std::string>& GetItems() const { return mItems; }
    const std::string& GetUnits() const { return mUnits; }
    bool IsNotifying() const { return mNotifying; }
    std::size_t GetListenerCount() const { return mListeners.size(); }

protected:
    uint32_t mId;
    std::string mName;
    bool mDiscrete;
    std::vector<IParamListener*> mListeners;
    int32_t mSpareIndex = -1;
    std::vector<std::string> mItems;
    std::string mUnits;
    bool mNotifying = false;
    ParamValue mValue;
    float mDefault;

private:
    void CallListeners(const ParamValue& inValue, uint32_t inReason);
};

} // namespace Corvane::WrapperLib
