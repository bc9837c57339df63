// Reliability helper: replays an I/O trace (see preload/IoTrace.cpp) up to a
// cut and writes the SQLite files as a power cut at that moment could have
// left them. What a file's last sync covered is kept; what was written after
// it is dropped ("drop"), or partly kept, in any order and with one write cut
// at a 512-byte sector ("torn"). Renames and unlinks count as done when they
// return (the file system's journal orders them). Shared-memory index files
// ("-shm") are left out: they do not survive a power cut.
//
//   power_cut TRACE count                  the number of cut points
//   power_cut TRACE cut N drop|torn SEED OUT
//       writes the files as cut before record N into folder OUT, and prints
//       "reported K": the last "step K" the writer said was on disk by then.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/tools/preload/IoTraceFormat.h"

namespace {

struct Change {
  bool truncate = false;
  int64_t offset = 0;  // or the new length
  std::string data;
};

struct File {
  std::string durable;
  std::vector<Change> pending;  // since the last sync, in order
};

void Apply(std::string& image, const Change& c, std::size_t keep) {
  if (c.truncate) {
    image.resize(static_cast<std::size_t>(c.offset));
    return;
  }
  const std::size_t end = static_cast<std::size_t>(c.offset) + keep;
  if (image.size() < end) image.resize(end);
  std::memcpy(image.data() + c.offset, c.data.data(), keep);
}

struct Record {
  IoRecord head;
  std::string data;
};

std::vector<Record> ReadTrace(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Record> out;
  Record r;
  while (in.read(reinterpret_cast<char*>(&r.head), sizeof r.head)) {
    r.data.resize(r.head.size);
    if (!in.read(r.data.data(), r.head.size)) break;
    out.push_back(r);
  }
  return out;
}

int Cut(const std::vector<Record>& trace, std::size_t cut, bool torn, unsigned seed, const std::string& out) {
  std::map<std::string, std::shared_ptr<File>> names;
  std::map<int, std::shared_ptr<File>> fds;
  long reported = 0;
  for (std::size_t i = 0; i < cut && i < trace.size(); ++i) {
    const Record& r = trace[i];
    switch (static_cast<IoOp>(r.head.op)) {
      case IoOp::Start: fds.clear(); break;
      case IoOp::Open: {
        auto& file = names[r.data];
        if (!file) file = std::make_shared<File>();
        if (r.head.a & 01000 /* O_TRUNC */) file->pending.push_back({true, 0, {}});
        fds[r.head.fd] = file;
        break;
      }
      case IoOp::Close: fds.erase(r.head.fd); break;
      case IoOp::Write:
        if (auto it = fds.find(r.head.fd); it != fds.end()) it->second->pending.push_back({false, r.head.a, r.data});
        break;
      case IoOp::Truncate:
        if (auto it = fds.find(r.head.fd); it != fds.end()) it->second->pending.push_back({true, r.head.a, {}});
        break;
      case IoOp::Sync:
        if (auto it = fds.find(r.head.fd); it != fds.end()) {
          File& f = *it->second;
          for (const Change& c : f.pending) Apply(f.durable, c, c.data.size());
          f.pending.clear();
        }
        break;
      case IoOp::Rename: {
        const std::string from = r.data.substr(0, static_cast<std::size_t>(r.head.a));
        const std::string to = r.data.substr(static_cast<std::size_t>(r.head.a) + 1);
        auto it = names.find(from);
        if (it == names.end()) break;
        names[to] = it->second;
        names.erase(from);
        break;
      }
      case IoOp::Unlink: names.erase(r.data); break;
      case IoOp::Mark: {
        // "step K\n" lines; the last one before the cut was on disk.
        std::size_t at = 0;
        while ((at = r.data.find("step ", at)) != std::string::npos) {
          reported = std::strtol(r.data.c_str() + at + 5, nullptr, 10);
          at += 5;
        }
        break;
      }
    }
  }
  std::mt19937 rng(seed);
  for (const auto& [path, file] : names) {
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, "-shm") == 0) continue;
    std::string image = file->durable;
    if (torn) {
      // Any subset of the unsynced changes may have reached the disk, in
      // any order; one of them only in part.
      std::vector<std::size_t> order(file->pending.size());
      for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
      std::shuffle(order.begin(), order.end(), rng);
      const std::size_t tornOne = order.empty() ? 0 : rng() % order.size();
      for (std::size_t k = 0; k < order.size(); ++k) {
        const Change& c = file->pending[order[k]];
        if (rng() % 2) continue;
        std::size_t keep = c.data.size();
        if (k == tornOne && keep > 512) keep = (rng() % (keep / 512)) * 512;
        Apply(image, c, keep);
      }
    }
    const std::string name = out + "/" + path.substr(path.find_last_of('/') + 1);
    std::ofstream(name, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  std::printf("reported %ld\n", reported);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[2]) == "count") {
    std::printf("%zu\n", ReadTrace(argv[1]).size());
    return 0;
  }
  if (argc == 7 && std::string(argv[2]) == "cut") {
    const std::string mode = argv[4];
    if (mode != "drop" && mode != "torn") return 2;
    return Cut(ReadTrace(argv[1]), std::stoul(argv[3]), mode == "torn", static_cast<unsigned>(std::stoul(argv[5])),
               argv[6]);
  }
  std::fprintf(stderr, "usage: power_cut TRACE count | power_cut TRACE cut N drop|torn SEED OUT\n");
  return 2;
}
