// What the browser build's standard library (emscripten's libc++) lacks of
// C++20 and the game uses: coroutines under their final names, bit_cast,
// floating-point to_chars and from_chars; and of its C library, renameat2. Force-included into every web translation
// unit and into no desktop one, so game code stays plain C++20. to_chars
// prints what the desktop library prints (shortest digits that read back
// as the same value; plain or exponent form, whichever is shorter, plain on
// a tie), since formatted numbers are part of the game's checked output.
#pragma once

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <system_error>
#include <type_traits>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std

// rename without replacing: the browser's file systems have one process
// only, so a look before the rename is as good as the kernel's flag.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
inline int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (fromDir != AT_FDCWD || toDir != AT_FDCWD || (flags & ~unsigned(RENAME_NOREPLACE)) != 0) {
    errno = EINVAL;
    return -1;
  }
  struct stat st;
  if ((flags & RENAME_NOREPLACE) && lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from, to);
}
#endif

namespace hl::webcompat {

template <typename Real>
std::to_chars_result ShortestToChars(char* first, char* last, Real value) {
  char text[64];
  std::size_t n = 0;
  if (std::signbit(value)) {
    text[n++] = '-';
    value = -value;
  }
  if (value == Real(0)) {
    text[n++] = '0';
  } else {
    // The fewest significant digits that read back as the same value; the
    // correctly rounded digits of that length are the nearest ones.
    constexpr int maxDigits = std::is_same_v<Real, float> ? 9 : 17;
    char sci[48];
    for (int digits = 1; digits <= maxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      Real back = std::is_same_v<Real, float> ? Real(std::strtof(sci, nullptr)) : Real(std::strtod(sci, nullptr));
      if (back == value) break;
    }
    // sci is d[.ddd]e[+-]XX: split into the digits and the exponent.
    char mantissa[24];
    std::size_t m = 0;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') mantissa[m++] = *p;
    int exponent = std::atoi(p + 1);
    // The exponent form, as the desktop writes it: at least two digits.
    char expForm[40];
    std::size_t e = 0;
    expForm[e++] = mantissa[0];
    if (m > 1) {
      expForm[e++] = '.';
      for (std::size_t i = 1; i < m; ++i) expForm[e++] = mantissa[i];
    }
    e += std::snprintf(expForm + e, sizeof expForm - e, "e%c%02d", exponent < 0 ? '-' : '+',
                       exponent < 0 ? -exponent : exponent);
    // The plain form.
    char plain[400];
    std::size_t f = 0;
    if (exponent >= 0) {
      for (std::size_t i = 0; i < m || static_cast<int>(i) <= exponent; ++i) {
        if (static_cast<int>(i) == exponent + 1) plain[f++] = '.';
        plain[f++] = i < m ? mantissa[i] : '0';
      }
    } else {
      plain[f++] = '0';
      plain[f++] = '.';
      for (int i = 0; i < -exponent - 1; ++i) plain[f++] = '0';
      for (std::size_t i = 0; i < m; ++i) plain[f++] = mantissa[i];
    }
    const bool usePlain = f <= e;
    std::memcpy(text + n, usePlain ? plain : expForm, usePlain ? f : e);
    n += usePlain ? f : e;
  }
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

// from_chars for reals, the general format: an optional '-', no leading
// space or '+', no hexadecimal; out of range leaves `value` as it was.
template <typename Real>
std::from_chars_result FromChars(const char* first, const char* last, Real& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || std::isspace(static_cast<unsigned char>(*p)) || *p == '+') return {first, std::errc::invalid_argument};
  std::string text(first, last);
  // "0x..." reads as the 0 before the x.
  std::size_t digits = static_cast<std::size_t>(p - first);
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(digits + 1);
  char* end = nullptr;
  errno = 0;
  Real parsed = std::is_same_v<Real, float> ? Real(std::strtof(text.c_str(), &end)) : Real(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(parsed) || parsed == Real(0))) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc()};
}

}  // namespace hl::webcompat

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return hl::webcompat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return hl::webcompat::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return hl::webcompat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return hl::webcompat::ShortestToChars(first, last, value);
}

}  // namespace std

#endif
