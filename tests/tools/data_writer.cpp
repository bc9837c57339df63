// Test helper: replaces one data file round after round until killed,
// telling stdout after each completed write. The whole-file test kills it
// at random and checks that the file holds one whole round.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/storage/DataFiles.h"
#include "tests/tools/DataWriterContent.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: data_writer FILE\n");
    return 2;
  }
  const std::string path = argv[1];
  int32_t round = 1;
  if (auto old = hl::DataFiles::Read(path))
    if (auto r = hl::test::DataWriterRound(*old)) round = *r + 1;
  for (;; ++round) {
    if (!hl::DataFiles::Write(path, hl::test::DataWriterContent(round))) return 1;
    const std::string line = "wrote " + std::to_string(round) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
