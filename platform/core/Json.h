// The engine's JSON reader and writer. This is the only file that includes
// the JSON library; everything else reads and writes JSON through it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hl {

using Json = nlohmann::json;

// How deep outside JSON may nest. Reading is iterative, but dumping and most
// walks over a value recurse, so a document nested thousands deep would
// overflow the stack long after it was read.
constexpr int kJsonMaxDepth = 64;

// Parses outside text into `out`. False, with `error` naming what went wrong
// and where ("line 3, column 7: ..."), for a syntax error or nesting deeper
// than `maxDepth`; `out` is then null.
bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = kJsonMaxDepth);

namespace json_detail {

// The library's own tree builder, stopped at the first level too deep.
class BoundedSax {
 public:
  BoundedSax(Json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    message_ = e.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t position() const { return position_; }
  const std::string& message() const { return message_; }

 private:
  bool Deeper() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::size_t position_ = 0;
  std::string message_;
};

}  // namespace json_detail

inline bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
  // The library takes a NUL byte for the end of the text and would quietly
  // ignore whatever follows it; JSON has no place for one, so it is an error.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < nul; ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    out = nullptr;
    error = "line " + std::to_string(line) + ", column " + std::to_string(nul - lineStart + 1) +
            ": a NUL byte, which JSON text cannot hold";
    return false;
  }
  Json root;
  json_detail::BoundedSax sax(root, maxDepth);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
  if (ok) {
    out = std::move(root);
    return true;
  }
  out = nullptr;
  if (sax.tooDeep()) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  // The library counts characters read; the fault is at the last of them.
  const std::size_t at = std::min(sax.position() == 0 ? 0 : sax.position() - 1, text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  std::string what = sax.message();
  // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
  if (auto tag = what.find("] "); what.starts_with("[") && tag != std::string::npos) what = what.substr(tag + 2);
  if (auto colon = what.find(": "); what.starts_with("parse error") && colon != std::string::npos) {
    what = what.substr(colon + 2);
  }
  error = "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " + what;
  return false;
}

}  // namespace hl
