// The binary contract between the plug-in and a processor library: the exported factory entry,
// the factory, processor and handler interfaces, and the plain records that cross the boundary.
// Both sides compile this header; slot order, record layout and the two data members of the
// processor base are frozen. Only standard headers may be included here.
#pragma once

#include <cstddef>
#include <cstdint>

#define CORVANE_PROCESSOR_API __attribute__((visibility("default")))

namespace Corvane {
namespace Processor {

// Time information of one processing call.
struct TimeInfo {
  uint32_t mOffline;     // 1 when the host renders offline
  float mSampleRate;     // 44100 when the host gives none
  float mTempo;          // beats per minute, 120 unless the host's tempo is valid
  uint8_t mPlaying;      // 1 while the host transport plays
  uint8_t mPadding[3];
};

struct ParamChange {
  uint32_t mId;
  uint32_t mSampleOffset;
  float mValue;
};

struct ParamDataChange {
  uint32_t mId;
  uint32_t mUnused;
  uint64_t mSize;
  const void* mData;
};

struct MidiPacket {
  uint8_t mStatus;
  uint8_t mData1;
  uint8_t mData2;
  uint8_t mPadding;
  uint32_t mSampleOffset;
  uint32_t mLength;
  uint32_t mReserved;
};

struct ProcessorInfo {
  uint32_t mParameterNumber;
  uint32_t mNumOutputs;
  uint32_t mNumInputs;
  uint32_t mNumFeedbacks;
  uint32_t mBlockSize;
  uint32_t mVersion;
};

struct ParamInfo {
  enum : uint32_t { kType_Data = 0, kType_Float = 1 };

  char mName[256];
  float mMin;
  float mMax;
  uint32_t mValuesNb;   // 0 for a continuous parameter
  uint32_t mReserved;   // written 0 by the caller
  uint32_t mType;
  uint32_t mPadding;
  uint64_t mDataSize;   // bytes of a data parameter's value
};

struct ProcessData_V3 {
  TimeInfo mTimeInfo;
  float** mOutputs;
  const float** mInputs;
  uint32_t mNumInputs;
  uint32_t mNumOutputs;
  uint32_t mNumSamples;
  uint32_t mPadding;
  uint32_t mNumMidiEvents;
  MidiPacket* mMidiEvents;
  uint32_t mNumParamChanges;
  ParamChange* mParamChanges;
  uint32_t mNumParamDataChanges;
  ParamDataChange* mParamDataChanges;
  uint32_t mNumOutParamChanges;
  ParamChange* mOutParamChanges;
  uint32_t mNumOutParamDataChanges;
  ParamDataChange* mOutParamDataChanges;
  uint32_t mNumOutMidiEvents;
  MidiPacket* mOutMidiEvents;
  float** mFeedbacks;
  uint32_t mNumFeedbacks;
  // Fields below were added for version-3 processors.
  TimeInfo mTimeInfoV3;
  float mMusicalPosition;
};

// Services the caller offers a processor; handed to Init.
class CORVANE_PROCESSOR_API IProcessorHandler {
public:
  // Level 2 is an error, 1 a warning, anything else a notice.
  virtual void Log(const char* inText, int inLevel) = 0;
  virtual void DumpData(const void* inData, uint32_t inSize) = 0;
  virtual ~IProcessorHandler() = default;
};

class CORVANE_PROCESSOR_API IProcessor {
public:
  virtual const ProcessorInfo* GetInfo() = 0;
  // The version-1 processing call.
  virtual bool Process(ProcessData_V3* ioData) = 0;
  virtual bool SetUpProcessing(const float* inSampleRate) = 0;
  virtual bool Init(IProcessorHandler* inHandler) = 0;
  virtual bool Terminate() = 0;
  virtual bool SetState(const void* inState) = 0;
  virtual bool GetState(void* outState) = 0;
  virtual bool GetParameter(uint32_t inId, float* outValue) = 0;
  virtual bool SetParameter(uint32_t inId, float inValue) = 0;
  virtual bool GetParameterData(uint32_t inId, void* outData, uint32_t& ioSize) = 0;
  virtual bool SetParameterData(uint32_t inId, const void* inData, const uint32_t& inSize) = 0;
  virtual bool GetParameterInfo(uint32_t inId, ParamInfo* outInfo) = 0;
  virtual bool GetParameterInfoByIndex(uint32_t inIndex, uint32_t* outId, ParamInfo* outInfo) = 0;
  virtual ~IProcessor() = default;

  // Read directly by the caller: the info record at offset 8, the handler at offset 32.
  ProcessorInfo mInfo{};
  IProcessorHandler* mHandler = nullptr;
};

class CORVANE_PROCESSOR_API IProcessor_V2 : public IProcessor {
public:
  virtual uint32_t GetInterfaceVersion() = 0;
  virtual uint32_t GetParameterCount() = 0;
  virtual uint32_t ReservedQuery1() = 0;
  virtual bool ProcessMidiEvent(const MidiPacket* inEvent) = 0;
  virtual bool Reset() = 0;
  virtual bool OnTerminate() = 0;
  virtual uint32_t ReservedQuery2() = 0;
  virtual bool BeginParameterChanges() = 0;
  virtual bool EndParameterChanges() = 0;
  virtual bool GetOutputParameterChanges(ParamChange** outList, uint32_t* outCount) = 0;
  virtual bool GetOutputParameterData(ParamDataChange** outList, uint32_t* outCount) = 0;
  virtual bool GetOutputMidiEvents(MidiPacket** outList, uint32_t* outCount) = 0;
};

class CORVANE_PROCESSOR_API IProcessor_V3 : public IProcessor_V2 {
public:
  using IProcessor::Process;

  virtual uint32_t GetBlockSize() = 0;
  virtual bool Process(const ProcessData_V3& inData) = 0;
  virtual bool GetParameterDisplay(uint32_t inId, uint32_t inSize, char* outText) = 0;
};

class CORVANE_PROCESSOR_API IProcessorFactory {
public:
  virtual uint32_t GetInterfaceVersion() { return 3; }
  // Failures propagate as exceptions.
  virtual IProcessor_V3* CreateProcessor() = 0;
  virtual ~IProcessorFactory() = default;

  char mVersion[256] = {};
  char mVendor[256] = {};
  char mName[256] = {};
};

// The only export of a processor library; the caller owns the returned factory.
using GetProcessorFactoryFunction = IProcessorFactory*();
inline constexpr const char* kGetProcessorFactorySymbol = "GetProcessorFactory";

// Layout pins: any change here breaks every plug-in built against an earlier header.
static_assert(sizeof(TimeInfo) == 16 && offsetof(TimeInfo, mSampleRate) == 4 &&
                  offsetof(TimeInfo, mTempo) == 8 && offsetof(TimeInfo, mPlaying) == 12,
              "TimeInfo layout");
static_assert(sizeof(ParamChange) == 12 && offsetof(ParamChange, mSampleOffset) == 4 &&
                  offsetof(ParamChange, mValue) == 8,
              "ParamChange layout");
static_assert(sizeof(ParamDataChange) == 24 && offsetof(ParamDataChange, mSize) == 8 &&
                  offsetof(ParamDataChange, mData) == 16,
              "ParamDataChange layout");
static_assert(sizeof(MidiPacket) == 16 && offsetof(MidiPacket, mData1) == 1 &&
                  offsetof(MidiPacket, mData2) == 2 && offsetof(MidiPacket, mSampleOffset) == 4 &&
                  offsetof(MidiPacket, mLength) == 8,
              "MidiPacket layout");
static_assert(sizeof(ProcessorInfo) == 24 && offsetof(ProcessorInfo, mNumOutputs) == 4 &&
                  offsetof(ProcessorInfo, mNumInputs) == 8 &&
                  offsetof(ProcessorInfo, mNumFeedbacks) == 12 &&
                  offsetof(ProcessorInfo, mBlockSize) == 16 && offsetof(ProcessorInfo, mVersion) == 20,
              "ProcessorInfo layout");
static_assert(sizeof(ParamInfo) == 288 && offsetof(ParamInfo, mMin) == 256 &&
                  offsetof(ParamInfo, mMax) == 260 && offsetof(ParamInfo, mValuesNb) == 264 &&
                  offsetof(ParamInfo, mReserved) == 268 && offsetof(ParamInfo, mType) == 272 &&
                  offsetof(ParamInfo, mDataSize) == 280,
              "ParamInfo layout");
static_assert(sizeof(ProcessData_V3) == 176, "ProcessData_V3 size");
static_assert(offsetof(ProcessData_V3, mOutputs) == 16 && offsetof(ProcessData_V3, mInputs) == 24 &&
                  offsetof(ProcessData_V3, mNumInputs) == 32 &&
                  offsetof(ProcessData_V3, mNumOutputs) == 36 &&
                  offsetof(ProcessData_V3, mNumSamples) == 40 &&
                  offsetof(ProcessData_V3, mNumMidiEvents) == 48 &&
                  offsetof(ProcessData_V3, mMidiEvents) == 56 &&
                  offsetof(ProcessData_V3, mNumParamChanges) == 64 &&
                  offsetof(ProcessData_V3, mParamChanges) == 72 &&
                  offsetof(ProcessData_V3, mNumParamDataChanges) == 80 &&
                  offsetof(ProcessData_V3, mParamDataChanges) == 88,
              "ProcessData_V3 input fields");
static_assert(offsetof(ProcessData_V3, mNumOutParamChanges) == 96 &&
                  offsetof(ProcessData_V3, mOutParamChanges) == 104 &&
                  offsetof(ProcessData_V3, mNumOutParamDataChanges) == 112 &&
                  offsetof(ProcessData_V3, mOutParamDataChanges) == 120 &&
                  offsetof(ProcessData_V3, mNumOutMidiEvents) == 128 &&
                  offsetof(ProcessData_V3, mOutMidiEvents) == 136 &&
                  offsetof(ProcessData_V3, mFeedbacks) == 144 &&
                  offsetof(ProcessData_V3, mNumFeedbacks) == 152 &&
                  offsetof(ProcessData_V3, mTimeInfoV3) == 156 &&
                  offsetof(ProcessData_V3, mMusicalPosition) == 172,
              "ProcessData_V3 output and version-3 fields");

// The interface classes are polymorphic, so offsetof is only conditionally supported for them;
// g++ gives the Itanium layout it documents, and these pins hold it there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(IProcessor, mInfo) == 8 && offsetof(IProcessor, mHandler) == 32 &&
                  sizeof(IProcessor) == 40,
              "IProcessor data members");
static_assert(sizeof(IProcessor_V3) == sizeof(IProcessor), "IProcessor_V3 adds no data");
static_assert(offsetof(IProcessorFactory, mVersion) == 8 &&
                  offsetof(IProcessorFactory, mVendor) == 264 &&
                  offsetof(IProcessorFactory, mName) == 520 && sizeof(IProcessorFactory) == 776,
              "IProcessorFactory text fields");
#pragma GCC diagnostic pop

}  // namespace Processor
}  // namespace Corvane

extern "C" CORVANE_PROCESSOR_API Corvane::Processor::IProcessorFactory* GetProcessorFactory();
