#pragma once
// Text from outside (a command-line value, a line of a script) made safe to echo in a one-line
// message: control characters and bytes that are not UTF-8 become \xNN, and a long text is cut.
#include <cstdio>
#include <string>
#include <string_view>

namespace app {

inline std::string printable(std::string_view in, size_t most = 80) {
  std::string out;
  size_t i = 0;
  while (i < in.size() && out.size() < most) {
    const auto c = static_cast<unsigned char>(in[i]);
    // The length of a well-formed UTF-8 sequence starting here, or 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n > 1 && (c == 0xC0 || c == 0xC1 || c > 0xF4)) n = 0;
    for (size_t k = 1; n && k < n; ++k)
      if (i + k >= in.size() || (static_cast<unsigned char>(in[i + k]) >> 6) != 0x2) n = 0;
    if (n == 1 && (c < 0x20 || c == 0x7f)) n = 0;
    if (n == 0) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      ++i;
    } else {
      out.append(in.substr(i, n));
      i += n;
    }
  }
  if (i < in.size()) out += "...";
  return out;
}

}  // namespace app
