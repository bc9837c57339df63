// The page has no shared modules to load: the backends that the desktop
// opens as modules are linked into the page's program, and their entry
// points are found here by name. One that the page does not carry (video,
// HTTP and notifications have browser backends of their own) is reported
// as missing, as a module file that is not there would be. It sits with the
// audio backend, the one module the page links in.
#include "platform/core/BackendModule.h"

#include <cstring>
#include <string>

#include "platform/audio/AudioBackendModule.h"

extern "C" const hl::AudioMixerFunctions* houndline_audio_backend();

namespace hl {

void* BackendModule::Entry(const std::string& name, const char* symbol, std::string* error) {
  if (name == kAudioBackendModule && std::strcmp(symbol, kAudioBackendEntry) == 0)
    return reinterpret_cast<void*>(&houndline_audio_backend);
  if (error) *error = "no backend \"" + name + "\" (" + symbol + ") in the page's program";
  return nullptr;
}

std::string BackendModule::FileName(const std::string& name) { return "linked:" + name; }

}  // namespace hl
