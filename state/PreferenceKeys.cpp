// The stored keys' accessors and their table.
#include "state/PreferenceKeys.h"

#include <vector>

#include "platform/core/PreferenceStore.h"
#include "platform/core/Value.h"

namespace hl {

// Turns a key's compile-time type into the matching int, float or string call on the preference
// store, so a caller cannot pick the wrong getter for a key. Record keys hold a suffix instead of
// a full name, so they build the name at every access and store an int. Table() takes the same key
// constants and flattens both kinds into printable rows through the two RowOf overloads.
template <class T>
typename PrefKey<T>::Value PrefKey<T>::ReadOr(const PreferenceStore& prefs, T whenAbsent) const {
  if constexpr (std::is_same_v<T, int32_t>) return prefs.GetInt(name, whenAbsent);
  else if constexpr (std::is_same_v<T, float>) return prefs.GetFloat(name, whenAbsent);
  else return prefs.GetString(name, whenAbsent);
}

template <class T>
void PrefKey<T>::Write(PreferenceStore& prefs, T value) const {
  if constexpr (std::is_same_v<T, int32_t>) prefs.SetInt(name, value);
  else if constexpr (std::is_same_v<T, float>) prefs.SetFloat(name, value);
  else prefs.SetString(name, value);
}

template <class T>
bool PrefKey<T>::Stored(const PreferenceStore& prefs) const {
  return prefs.HasKey(name);
}

// The template bodies live here and the header declares these three instantiations extern, so a
// key of a fourth type would not link until it is added in both places.
template struct PrefKey<int32_t>;
template struct PrefKey<float>;
template struct PrefKey<std::string_view>;

std::string RecordKey::For(std::string_view record) const {
  std::string key(record);
  key += suffix;
  return key;
}

int32_t RecordKey::Read(const PreferenceStore& prefs, std::string_view record) const {
  return prefs.GetInt(For(record), absent);
}

void RecordKey::Write(PreferenceStore& prefs, std::string_view record, int32_t value) const {
  prefs.SetInt(For(record), value);
}

namespace {

template <class T>
PreferenceKeys::Row RowOf(const PrefKey<T>& k) {
  if constexpr (std::is_same_v<T, int32_t>) {
    // INT32_MIN marks a default that is no real value: DailyLastDay prints "none", while Lock's 1
    // prints "1".
    return {k.name, PrefType::Int, k.absent == INT32_MIN ? "none" : std::to_string(k.absent), k.owner, k.meaning, false};
  } else if constexpr (std::is_same_v<T, float>) {
    return {k.name, PrefType::Float, FormatFloat(k.absent), k.owner, k.meaning, false};
  } else {
    // Quotes keep an empty default visible in a listing.
    return {k.name, PrefType::String, "\"" + std::string(k.absent) + "\"", k.owner, k.meaning, false};
  }
}

PreferenceKeys::Row RowOf(const RecordKey& k) {
  return {k.suffix, PrefType::Int, std::to_string(k.absent), k.owner, k.meaning, true};
}

}  // namespace

std::span<const PreferenceKeys::Row> PreferenceKeys::Table() {
  using K = PreferenceKeys;
  // Built on the first call and kept until the program ends, so the returned span stays valid. The
  // list is written by hand: a new key needs its row here.
  static const std::vector<Row> rows = {
      RowOf(K::Currency),        RowOf(K::Lock),          RowOf(K::Stars),          RowOf(K::UpdatedDog),
      RowOf(K::GridCurrency),    RowOf(K::LastUpdatedColor), RowOf(K::LastUpdatedRim), RowOf(K::MusicVolume),
      RowOf(K::SoundVolume),     RowOf(K::Quality),       RowOf(K::SteeringControl), RowOf(K::ArrowsControl),
      RowOf(K::TiltControl),     RowOf(K::Language),      RowOf(K::MenuPrivacy),    RowOf(K::StartUpConsent),
      RowOf(K::RateUs),          RowOf(K::FreeCashAsked), RowOf(K::DoubleDailyReward), RowOf(K::IsFreeCash),
      RowOf(K::GotDaily),        RowOf(K::DailyLastDay),  RowOf(K::DailyStreak),    RowOf(K::NotificationsSent),
  };
  return rows;
}

}  // namespace hl
