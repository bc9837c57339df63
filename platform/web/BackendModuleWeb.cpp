// The web build's modules: a page or a Node program loads no shared
// libraries, so the backends that the desktop keeps as modules are linked
// in, and their entry points are handed out by name.
#include <cstring>

#include "platform/audio/AudioBackendModule.h"
#include "platform/core/BackendModule.h"

extern "C" const hl::AudioMixerFunctions* houndline_audio_backend();

namespace hl {

void* BackendModule::Entry(const std::string& name, const char* symbol, std::string* error) {
  if (name == kAudioBackendModule && std::strcmp(symbol, kAudioBackendEntry) == 0)
    return reinterpret_cast<void*>(&houndline_audio_backend);
  if (error) *error = "the module " + name + " is not part of this build";
  return nullptr;
}

std::string BackendModule::FileName(const std::string& name) { return "(linked in: " + name + ")"; }

}  // namespace hl
