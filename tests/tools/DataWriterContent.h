// The content that data_writer writes in round N, and its check: a header
// naming the round, a body whose length and bytes depend on the round, and a
// trailer. Any cut or mix of two rounds fails the check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hl::test {

inline std::string DataWriterContent(int32_t round) {
  std::string out = "round " + std::to_string(round) + "\n";
  const std::size_t size = 150000 + static_cast<std::size_t>(round % 7) * 40000;
  uint32_t x = static_cast<uint32_t>(round) * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1664525u + 1013904223u;
    out += static_cast<char>('a' + (x >> 24) % 26);
  }
  out += "\nend " + std::to_string(round) + "\n";
  return out;
}

// The round a file holds, when it holds exactly one whole round.
inline std::optional<int32_t> DataWriterRound(const std::string& content) {
  if (content.rfind("round ", 0) != 0) return std::nullopt;
  auto nl = content.find('\n');
  int32_t round = 0;
  try {
    round = std::stoi(content.substr(6, nl - 6));
  } catch (...) {
    return std::nullopt;
  }
  if (content != DataWriterContent(round)) return std::nullopt;
  return round;
}

}  // namespace hl::test
