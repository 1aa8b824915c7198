#pragma once
// Switches the process to a locale with a decimal comma (as a Russian desktop does) for the
// life of the object, for the tests of what is written in the C locale whatever the locale.
#include <clocale>
#include <cstdio>
#include <string>

namespace velt_test {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name)) return;
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  // Whether printf now writes a decimal comma.
  bool Active() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", 0.5);
    return std::string(buf) == "0,5";
  }

 private:
  std::string saved_;
};

}  // namespace velt_test
