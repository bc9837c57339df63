// What the browser build's standard library (emscripten's libc++) lacks of
// C++20 and the game uses: coroutines under their final names, bit_cast,
// and floating-point to_chars. Force-included into every web translation
// unit and into no desktop one, so game code stays plain C++20. to_chars
// prints what the desktop library prints (shortest digits that read back
// as the same value; plain or exponent form, whichever is shorter, plain on
// a tie), since formatted numbers are part of the game's checked output.
#pragma once

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)

#include <charconv>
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

}  // namespace hl::webcompat

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return hl::webcompat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return hl::webcompat::ShortestToChars(first, last, value);
}

}  // namespace std

#endif
