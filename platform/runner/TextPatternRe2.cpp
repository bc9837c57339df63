// TextPattern over RE2.
#include <re2/re2.h>

#include "platform/runner/TextPattern.h"

namespace hl {
namespace {
constexpr std::size_t kMaxLength = 4096;
}

struct TextPattern::Impl {
  explicit Impl(std::string_view pattern, const RE2::Options& options)
      : re(re2::StringPiece(pattern.data(), pattern.size()), options) {}
  RE2 re;
};

TextPattern::TextPattern(std::string_view pattern) {
  RE2::Options options;
  options.set_log_errors(false);
  // RE2 keeps time and memory linear, but very deep patterns make it log a
  // line per node to stderr; no tester writes one this long.
  if (pattern.size() > kMaxLength) {
    error_ = "pattern longer than " + std::to_string(kMaxLength) + " characters";
    return;
  }
  impl_ = std::make_unique<Impl>(pattern, options);
  if (!impl_->re.ok()) {
    error_ = impl_->re.error();
    if (error_.empty()) error_ = "cannot compile";
    impl_.reset();
  }
}

TextPattern::~TextPattern() = default;

bool TextPattern::Search(std::string_view text) const {
  if (!impl_) return false;
  return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), impl_->re);
}

}  // namespace hl
