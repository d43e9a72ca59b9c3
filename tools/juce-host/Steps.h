#pragma once

// The steps of juce-host, each a row of the table in JuceHostMain.cpp.

#include "tools/juce-host/HostSession.h"

namespace JuceHost
{

void OpenReleaseCold(const StepContext& inContext, Report& ioReport);
void OpenReleaseWarm(const StepContext& inContext, Report& ioReport);
void StateRestoration(const StepContext& inContext, Report& ioReport);
void Programs(const StepContext& inContext, Report& ioReport);
void ParameterReadBack(const StepContext& inContext, Report& ioReport);
void Automation(const StepContext& inContext, Report& ioReport);
void EditorCycle(const StepContext& inContext, Report& ioReport);

} // namespace JuceHost
