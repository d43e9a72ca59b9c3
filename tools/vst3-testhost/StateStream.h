#pragma once

// The stream a host hands to setState and setComponentState, holding the bytes of a saved state.
#include "public.sdk/source/common/memorystream.h"

#include <string>

namespace Vst3TestHost {

inline Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const std::string& inBytes)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(new Steinberg::MemoryStream);
    Steinberg::int32 written = 0;
    stream->write(const_cast<char*>(inBytes.data()), static_cast<Steinberg::int32>(inBytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

} // namespace Vst3TestHost
