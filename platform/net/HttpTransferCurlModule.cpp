// The desktop's transfer facade: loads the libcurl module at the first
// transfer (on the download's worker), so a run that downloads nothing
// never maps libcurl and the TLS libraries behind it.
#include "platform/core/BackendModule.h"
#include "platform/net/HttpTransfer.h"

namespace hl {

void RunHttpTransfer(HttpTransferJob& job) {
  std::string error;
  using EntryFn = RunHttpTransferFn (*)();
  auto entry = reinterpret_cast<EntryFn>(BackendModule::Entry(kHttpBackendModule, kHttpBackendEntry, &error));
  RunHttpTransferFn run = entry ? entry() : nullptr;
  if (run) {
    run(job);
    return;
  }
  job.ok = false;
  job.error = error;
}

}  // namespace hl
