// sysutils.cpp - AnsiString, Windows-1251 letters, numbers, file names,
// string lists.
#include "vcl/sysutils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "nativefile.h"
#include "wholefile.h"

namespace vcl {

// Handles text as Windows-1251 bytes: letter case and comparison, conversion to and from UTF-8,
// numbers, file names and string lists. Comparisons fold letters through Up, and ordering also
// goes through Weight, so list sorting and searching without regard to case follow the same rules.
// Numbers are written with a decimal comma but read with a comma or a point. File names stay in
// Windows-1251 until NativeFileName converts them just before a system call. Changes to the
// strings of a list end in Notify, which stays silent until the outermost EndUpdate.
const char DecimalSeparator = ',';
// 0xA0 is the no-break space of Windows-1251, so a grouped number is not split at a line end.
const char ThousandSeparator = '\xA0';

// ---------------------------------------------------------------------------
// Windows-1251 letters
// ---------------------------------------------------------------------------
namespace {

// Pairs (upper, lower) of Windows-1251 letters outside A-Z and А-я.
const unsigned char kCasePairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};

// Latin letters and the Cyrillic bytes from 0xE0 up lie 32 above their capitals; the rest go
// through the pair table, such as 0xB8 to 0xA8. Bytes without a capital come back unchanged.
unsigned char Up(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0) return c - 32;
  for (auto& p : kCasePairs)
    if (p[1] == c) return p[0];
  return c;
}
// The reverse of Up. The Cyrillic range stops at 0xDF because the bytes above it are already lower
// case.
unsigned char Lo(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDF) return c + 32;
  for (auto& p : kCasePairs)
    if (p[0] == c) return p[1];
  return c;
}

// Alphabet weight of an upper-case byte: ASCII as is, Cyrillic after Latin
// in alphabet order with Ё right after Е, other bytes after everything.
int Weight(unsigned char u) {
  // Expects a byte already passed through Up, as CompareFolded does.
  if (u < 0x80) return u;
  if (u >= 0xC0 && u <= 0xDF) {
    int k = u - 0xC0;  // А=0 .. Я=31, Е=5
    // Doubling leaves gaps between the letters: Е (5) gets 10 and Ж (6) gets 14, so Ё fits between
    // them with 11. The largest value, for Я, is 0x240, still below the 0x300 where the other
    // bytes start.
    return 0x200 + (k <= 5 ? k * 2 : k * 2 + 2);
  }
  if (u == 0xA8) return 0x200 + 11;  // Ё between Е and Ж
  return 0x300 + u;
}

// The first differing weight decides; if one string is the start of the other, the shorter comes
// first. Different folded bytes have different weights, so 0 is returned exactly when EqualFolded
// is true.
int CompareFolded(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int wa = Weight(Up((unsigned char)a[i])),
        wb = Weight(Up((unsigned char)b[i]));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualFolded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Up((unsigned char)a[i]) != Up((unsigned char)b[i])) return false;
  return true;
}

// Unicode code points of Windows-1251 bytes 0x80..0xBF (0 = unused).
const uint16_t k1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

// The cast to unsigned char matters: where char is signed, Cyrillic bytes are negative and would
// miss the ranges tested in Up.
char UpCase1251(char c) { return (char)Up((unsigned char)c); }
char LoCase1251(char c) { return (char)Lo((unsigned char)c); }

// Case changes byte for byte, so the length stays the same.
AnsiString UpperCase(const AnsiString& s) {
  std::string r = s.str();
  for (char& c : r) c = UpCase1251(c);
  return r;
}
AnsiString LowerCase(const AnsiString& s) {
  std::string r = s.str();
  for (char& c : r) c = LoCase1251(c);
  return r;
}
AnsiString AnsiUpperCase(const AnsiString& s) { return UpperCase(s); }
AnsiString AnsiLowerCase(const AnsiString& s) { return LowerCase(s); }
int AnsiCompareText(const AnsiString& a, const AnsiString& b) {
  return CompareFolded(a.str(), b.str());
}
int CompareText(const AnsiString& a, const AnsiString& b) {
  return CompareFolded(a.str(), b.str());
}
// Letters decide first and case only breaks a tie, so "b" and "B" stay next to each other instead
// of all capitals sorting apart. A result of 0 means the strings are identical.
int AnsiCompareStr(const AnsiString& a, const AnsiString& b) {
  int c = CompareFolded(a.str(), b.str());
  if (c) return c;
  // Same letters: lower case first, as the system collation does.
  for (int i = 0; i < a.Length(); ++i) {
    // Equal folded strings have equal length, so the index is valid in b as well.
    unsigned char x = a.str()[i], y = b.str()[i];
    // Two different bytes that fold alike are the two cases of one letter. For "ab" and "aB" the
    // second byte of the first is lower case, which gives -1.
    if (x != y) return Lo(x) == x ? -1 : 1;
  }
  return 0;
}
bool SameText(const AnsiString& a, const AnsiString& b) {
  return EqualFolded(a.str(), b.str());
}

// Latin letters drawn like Cyrillic ones, and the Cyrillic letters
// (Windows-1251) they look like: А В Е К М Н О Р С Т Х а е о р с у х.
AnsiString LookAlikeToCyrillic(const AnsiString& s) {
  // The two tables are parallel: a letter's place in kLatin is the place of its replacement in
  // kCyrillic. Add or remove entries in both together.
  static const char kLatin[] = "ABEKMHOPCTXaeopcyx";
  static const unsigned char kCyrillic[] = {0xC0, 0xC2, 0xC5, 0xCA, 0xCC, 0xCD,
                                            0xCE, 0xD0, 0xD1, 0xD2, 0xD5, 0xE0,
                                            0xE5, 0xEE, 0xF0, 0xF1, 0xF3, 0xF5};
  std::string r = s.str();
  // strchr also finds the closing zero of kLatin, so a zero byte in the text has to be excluded,
  // or it would index past the end of kCyrillic.
  for (char& c : r)
    if (const char* at = std::strchr(kLatin, c); at && c)
      c = static_cast<char>(kCyrillic[at - kLatin]);
  return r;
}
// Both sides are converted, so it does not matter which of them has the Latin letters: a Latin
// "CM" equals a Cyrillic one.
bool SameTextLookAlike(const AnsiString& a, const AnsiString& b) {
  return EqualFolded(LookAlikeToCyrillic(a).str(),
                     LookAlikeToCyrillic(b).str());
}
AnsiString Trim(const AnsiString& s) { return s.Trim(); }

// Turns each byte into its code point and writes that as one to three bytes. From 0xC0 up the
// letters are consecutive from U+0410; 0x80 to 0xBF go through the table, and the unused 0x98
// becomes '?'. The byte 0xC0 becomes U+0410, written as D0 90.
std::string Cp1251ToUtf8(const std::string& s) {
  std::string r;
  r.reserve(s.size() * 2);
  for (unsigned char c : s) {
    unsigned cp = c;
    if (c >= 0xC0)
      cp = 0x410 + (c - 0xC0);
    else if (c >= 0x80)
      cp = k1251High[c - 0x80] ? k1251High[c - 0x80] : '?';
    if (cp < 0x80) {
      r += (char)cp;
    } else if (cp < 0x800) {
      r += (char)(0xC0 | (cp >> 6));
      r += (char)(0x80 | (cp & 0x3F));
    } else {
      r += (char)(0xE0 | (cp >> 12));
      r += (char)(0x80 | ((cp >> 6) & 0x3F));
      r += (char)(0x80 | (cp & 0x3F));
    }
  }
  return r;
}

// Characters that Windows-1251 lacks and bytes that are not valid UTF-8 become '?', so the
// conversion does not fail but can lose text.
std::string Utf8ToCp1251(const std::string& s) {
  std::string r;
  size_t i = 0;
  while (i < s.size()) {
    // The leading bits of the first byte tell how many continuation bytes follow and which of its
    // own bits belong to the code point. A byte that cannot start a character gives one '?' and is
    // skipped.
    unsigned char c = s[i];
    unsigned cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      r += '?';
      ++i;
      continue;
    }
    // A character whose continuation bytes would run past the end gives one '?' and ends the
    // conversion.
    if (i + extra >= s.size() + (extra ? 0 : 1) && extra) {
      r += '?';
      break;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || ((unsigned char)s[i + k] & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
    }
    // Only the first byte is skipped, so reading resumes right after it: D0 followed by "AB" gives
    // "?AB".
    if (bad) {
      r += '?';
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp < 0x80) {
      r += (char)cp;
    } else if (cp >= 0x410 && cp <= 0x44F) {
      r += (char)(0xC0 + (cp - 0x410));
    } else {
      // Searches the table backwards from code point to byte. Its unused slot holds 0, which
      // cannot match because code points below 0x80 were handled above.
      char out = '?';
      for (int k = 0; k < 64; ++k)
        if (k1251High[k] == cp) out = (char)(0x80 + k);
      r += out;
    }
  }
  return r;
}

// ---------------------------------------------------------------------------
// AnsiString
// ---------------------------------------------------------------------------
AnsiString::AnsiString(int v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned v) : s_(std::to_string(v)) {}
// Goes through FloatToStr, so 1.5 becomes "1,5".
AnsiString::AnsiString(double v) : s_(FloatToStr(v).str()) {}

// Positions count from 1. A start before the string uses up part of count: index -1 with count 5
// covers positions -1 to 3, which leaves count 3 from position 1. A count past the end is cut by
// substr.
AnsiString AnsiString::SubString(int index, int count) const {
  if (index < 1) {
    count += index - 1;
    index = 1;
  }
  if (count <= 0 || index > Length()) return AnsiString();
  return AnsiString(s_.substr(index - 1, count));
}
// Returns a position counted from 1, so 0 is free to mean not found. An empty sub also gives 0.
int AnsiString::Pos(const AnsiString& sub) const {
  if (sub.IsEmpty()) return 0;
  size_t p = s_.find(sub.s_);
  return p == std::string::npos ? 0 : (int)p + 1;
}
// An index outside the string changes nothing, and a count past the end removes up to the end.
AnsiString& AnsiString::Delete(int index, int count) {
  if (index >= 1 && index <= Length() && count > 0) s_.erase(index - 1, count);
  return *this;
}
// An index out of range is moved to the nearest end instead of failing: below 1 inserts at the
// front, beyond Length() + 1 appends.
AnsiString& AnsiString::Insert(const AnsiString& s, int index) {
  if (index < 1) index = 1;
  if (index > Length() + 1) index = Length() + 1;
  s_.insert(index - 1, s.s_);
  return *this;
}
// Cuts the string or extends it with zero bytes; a negative length empties it.
AnsiString& AnsiString::SetLength(int n) {
  s_.resize(n < 0 ? 0 : n, '\0');
  return *this;
}
// Removes control characters as well as spaces. Without the unsigned cast, Cyrillic bytes could
// count as negative and be trimmed too. The no-break space 0xA0 stays.
AnsiString AnsiString::TrimLeft() const {
  size_t i = 0;
  while (i < s_.size() && (unsigned char)s_[i] <= ' ') ++i;
  return s_.substr(i);
}
AnsiString AnsiString::TrimRight() const {
  size_t n = s_.size();
  while (n > 0 && (unsigned char)s_[n - 1] <= ' ') --n;
  return s_.substr(0, n);
}
AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }
AnsiString AnsiString::UpperCase() const { return vcl::UpperCase(*this); }
AnsiString AnsiString::LowerCase() const { return vcl::LowerCase(*this); }
int AnsiString::AnsiCompareIC(const AnsiString& o) const {
  return AnsiCompareText(*this, o);
}
int AnsiString::AnsiCompare(const AnsiString& o) const {
  return AnsiCompareStr(*this, o);
}
int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return StrToIntDef(*this, def); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

namespace {
// Formats twice: the first pass only measures, the second writes into a string of that size, so
// there is no length limit.
std::string VFormat(const char* fmt, va_list ap) {
  va_list ap2;
  // The measuring pass uses up its argument list, so it gets a copy and ap remains fresh for the
  // second pass.
  va_copy(ap2, ap);
  int n = vsnprintf(nullptr, 0, fmt, ap2);
  va_end(ap2);
  if (n <= 0) return std::string();
  // One extra byte takes the terminating zero that vsnprintf writes; the resize below removes it
  // again.
  std::string r(n + 1, '\0');
  vsnprintf(&r[0], n + 1, fmt, ap);
  r.resize(n);
  return r;
}
}  // namespace

// The text is built completely before s_ is replaced, so an argument may point into this same
// string.
AnsiString& AnsiString::sprintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  s_ = VFormat(fmt, ap);
  va_end(ap);
  return *this;
}
AnsiString& AnsiString::cat_sprintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  s_ += VFormat(fmt, ap);
  va_end(ap);
  return *this;
}
AnsiString AnsiString::Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  AnsiString r(VFormat(fmt, ap));
  va_end(ap);
  return r;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------
AnsiString IntToStr(int v) { return AnsiString(std::to_string(v)); }
AnsiString IntToStr(long long v) { return AnsiString(std::to_string(v)); }

// Accepts surrounding blanks and a '$' prefix for hexadecimal, so "$1F" is 31. On failure v is
// left untouched, so callers must look at the result before using it.
bool TryStrToInt(const AnsiString& s, int& v) {
  std::string t = s.Trim().str();
  if (t.empty()) return false;
  const char* p = t.c_str();
  char* end = nullptr;
  // strtoll does not reset errno on success, so an old value would be taken for an overflow.
  errno = 0;
  long long r = strtoll(p, &end, 10);
  if (t.size() > 1 && t[0] == '$') r = strtoll(p + 1, &end, 16);
  // The whole text has to be consumed and the value has to fit 32 bits; "12a" stops at the 'a' and
  // is refused.
  if (*end != '\0' || errno || r < INT32_MIN || r > INT32_MAX) return false;
  v = (int)r;
  return true;
}
int StrToInt(const AnsiString& s) {
  int v;
  if (!TryStrToInt(s, v))
    throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}
int StrToIntDef(const AnsiString& s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

// Takes a comma or a point as the decimal mark. As in TryStrToInt, v is written only on success.
bool TryStrToFloat(const AnsiString& s, double& v) {
  std::string t = s.Trim().str();
  if (t.empty()) return false;
  for (char& c : t)
    if (c == ',') c = '.';
  // No hexadecimal, infinity or nan forms: digits, sign, point, exponent.
  for (char c : t)
    if (!(isdigit((unsigned char)c) || c == '.' || c == '-' || c == '+' ||
          c == 'e' || c == 'E'))
      return false;
  // strtod accepts '.' under the usual C numeric locale, which the replacement above relies on. It
  // stops at the first character that does not fit, so "1.2.3" is refused at the second point.
  char* end = nullptr;
  double r = strtod(t.c_str(), &end);
  if (*end != '\0') return false;
  v = r;
  return true;
}
double StrToFloat(const AnsiString& s) {
  double v;
  if (!TryStrToFloat(s, v))
    throw EConvertError("'" + s + "' is not a valid floating point value");
  return v;
}
double StrToFloatDef(const AnsiString& s, double def) {
  double v;
  return TryStrToFloat(s, v) ? v : def;
}

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 gives "0,3". Very large and
// very small values come out with an exponent.
AnsiString FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  snprintf(buf, sizeof buf, "%.15g", v);
  std::string r = buf;
  for (char& c : r)
    if (c == '.') c = DecimalSeparator;
  return r;
}

AnsiString FloatToStrFixed(double v, int digits) {
  char buf[512];
  // Limiting the digits to 18 also keeps the text inside the buffer: the largest double has 309
  // digits before the point.
  snprintf(buf, sizeof buf, "%.*f", std::clamp(digits, 0, 18), v);
  std::string r = buf;
  for (char& c : r)
    if (c == '.') c = DecimalSeparator;
  return r;
}

namespace {

// One section of a FormatFloat picture.
AnsiString FormatSection(const std::string& f, double v, bool withSign) {
  // Scan the picture.
  int intZeros = 0, intDigits = 0, fracZeros = 0, fracHashes = 0;
  bool point = false, thousands = false, expo = false, expoPlus = false;
  int expoDigits = 0;
  size_t firstPh = std::string::npos, lastPh = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    // Quoted text is literal and does not count as placeholders. Without a closing quote it runs
    // to the end of the picture.
    if (c == '"' || c == '\'') {
      size_t j = f.find(c, i + 1);
      i = j == std::string::npos ? f.size() : j;
      continue;
    }
    if (expo) {
      if (c == '0') ++expoDigits, lastPh = i;
      continue;
    }
    if (c == '0' || c == '#') {
      if (firstPh == std::string::npos) firstPh = i;
      lastPh = i;
      if (!point) {
        ++intDigits;
        if (c == '0') ++intZeros;
      } else if (c == '0') {
        // A '0' makes the '#' places before it required too: in "0.#0" both decimals are always
        // printed.
        fracZeros += fracHashes + 1;
        fracHashes = 0;
      } else {
        ++fracHashes;
      }
    } else if (c == '.' && !point) {
      point = true;
      if (firstPh == std::string::npos) firstPh = i;
      lastPh = i;
    } else if (c == ',') {
      // A comma anywhere outside quotes switches grouping on; where it stands makes no difference.
      thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < f.size() &&
               (f[i + 1] == '+' || f[i + 1] == '-')) {
      expo = true;
      // "E+" prints a plus for positive exponents, while "E-" prints only a minus.
      expoPlus = f[i + 1] == '+';
      ++i;
    }
  }
  (void)intDigits;
  int decimals = fracZeros + fracHashes;
  double a = std::fabs(v);
  int exponent = 0;
  // Scales the value so that the integer part has as many digits as the picture has zeros there.
  // For 1234 with "0.00E+00" the exponent is 3 and 1.234 is left, giving "1,23E+03". Zero is left
  // out because it has no logarithm.
  if (expo && a != 0) {
    int lead = std::max(1, intZeros);
    exponent = (int)std::floor(std::log10(a)) - (lead - 1);
    a /= std::pow(10.0, exponent);
  }
  // Halves round away from zero: an exact tie is nudged up by one unit in
  // the last place, which changes nothing else.
  char buf[512];
  // Without the nudge printf rounds an exact tie to the even digit, so 2.5 without decimals would
  // give 2 instead of 3.
  snprintf(buf, sizeof buf, "%.*f", decimals, std::nextafter(a, INFINITY));
  std::string num = buf;
  std::string ip = num, fp;
  size_t dot = num.find('.');
  if (dot != std::string::npos) {
    ip = num.substr(0, dot);
    fp = num.substr(dot + 1);
  }
  // Optional fraction digits: drop trailing zeros beyond the required ones.
  while ((int)fp.size() > fracZeros && !fp.empty() && fp.back() == '0')
    fp.pop_back();
  // A picture without a '0' before the point drops a lone zero: 0.5 with "#.##" gives ",5".
  if (ip == "0" && intZeros == 0) ip.clear();
  while ((int)ip.size() < intZeros) ip = "0" + ip;
  // A separator goes in wherever a multiple of three digits remains to the right, so 1234567 is
  // split after the 1 and after the 4.
  if (thousands && ip.size() > 3) {
    std::string g;
    int n = (int)ip.size();
    for (int i = 0; i < n; ++i) {
      g += ip[i];
      int rest = n - 1 - i;
      if (rest > 0 && rest % 3 == 0) g += ThousandSeparator;
    }
    ip = g;
  }
  std::string body = ip;
  if (!fp.empty()) body += DecimalSeparator + fp;
  if (expo) {
    std::string e = std::to_string(std::abs(exponent));
    while ((int)e.size() < expoDigits) e = "0" + e;
    body += 'E';
    if (exponent < 0)
      body += '-';
    else if (expoPlus)
      body += '+';
    body += e;
  }
  // A picture of only '#' leaves nothing for zero, so a single 0 is printed.
  if (body.empty()) body = "0";
  // A value that rounds to zero gets no minus: -0.001 with "0.00" gives "0,00".
  if (withSign && v < 0 &&
      (body.find_first_not_of(std::string("0,") + ThousandSeparator + "E+-") !=
       std::string::npos))
    body = "-" + body;
  // Assemble: literals before the first placeholder, the number, the rest.
  std::string out;
  bool placed = false;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '"' || c == '\'') {
      size_t j = f.find(c, i + 1);
      if (j == std::string::npos) j = f.size();
      out += f.substr(i + 1, j - i - 1);
      i = j;
      continue;
    }
    // The finished number replaces the whole span from the first to the last placeholder at once.
    // With "0.00 m" and 2.5 the span is the first four characters, and " m" follows as a literal.
    if (firstPh != std::string::npos && i >= firstPh && i <= lastPh) {
      if (!placed) out += body, placed = true;
      continue;
    }
    if (c == ',' || c == '#' || c == '0' || c == '.') continue;
    if ((c == 'E' || c == 'e') && expo) {
      ++i;
      continue;
    }
    out += c;
  }
  if (!placed && firstPh != std::string::npos) out += body;
  return out;
}

}  // namespace

// The picture holds up to three sections split by ';': for positive, negative and zero values. A
// missing or empty section falls back to the first.
AnsiString FormatFloat(const AnsiString& format, double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  std::vector<std::string> sec;
  std::string cur;
  const std::string& f = format.str();
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '"' || c == '\'') {
      size_t j = f.find(c, i + 1);
      if (j == std::string::npos) j = f.size() - 1;
      // The quotes are kept, so a ';' inside them does not split and FormatSection can still
      // recognise the literal.
      cur += f.substr(i, j - i + 1);
      i = j;
    } else if (c == ';') {
      sec.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  sec.push_back(cur);
  if (f.empty()) return FloatToStr(v);
  if (v == 0 && sec.size() >= 3 && !sec[2].empty())
    return FormatSection(sec[2], v, false);
  // The negative section shows its own sign, so none is added: -2.5 with "0.0;(0.0)" gives
  // "(2,5)".
  if (v < 0 && sec.size() >= 2 && !sec[1].empty())
    return FormatSection(sec[1], v, false);
  return FormatSection(sec[0], v, true);
}

// ---------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------
namespace {
// Returns -1 when there is no separator, so adding 1 gives the start of the file name in either
// case.
int LastSep(const std::string& p) {
  for (int i = (int)p.size() - 1; i >= 0; --i)
    if (p[i] == '\\' || p[i] == '/' || p[i] == ':') return i;
  return -1;
}
}  // namespace

AnsiString ExtractFileName(const AnsiString& path) {
  return path.str().substr(LastSep(path.str()) + 1);
}
// Keeps the final separator, so path and file name joined give the original again.
AnsiString ExtractFilePath(const AnsiString& path) {
  return path.str().substr(0, LastSep(path.str()) + 1);
}
AnsiString ExtractFileDir(const AnsiString& path) {
  int i = LastSep(path.str());
  if (i < 0) return AnsiString();
  // A leading separator or a drive colon is part of the directory and is kept: "/a.txt" gives "/"
  // and "C:a.txt" gives "C:".
  if (i == 0 || path.str()[i] == ':') return path.str().substr(0, i + 1);
  return path.str().substr(0, i);
}
AnsiString ExtractFileExt(const AnsiString& path) {
  const std::string& p = path.str();
  int sep = LastSep(p);
  size_t dot = p.rfind('.');
  // A dot before the last separator belongs to a directory name, so "a.b/c" has no extension. A
  // found extension includes its dot.
  if (dot == std::string::npos || (int)dot < sep) return AnsiString();
  return p.substr(dot);
}
// ext has to bring its own dot, because the old one is cut off with the old extension: "a.txt" and
// ".bak" give "a.bak".
AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& ext) {
  const std::string& p = path.str();
  int sep = LastSep(p);
  size_t dot = p.rfind('.');
  if (dot == std::string::npos || (int)dot < sep) return path + ext;
  return p.substr(0, dot) + ext.str();
}
// Bytes from 0x80 up are taken as Windows-1251, so a name that is already UTF-8 must not be passed
// in; it would be converted a second time. Plain ASCII names only have their backslashes turned.
std::string NativeFileName(const AnsiString& path) {
  std::string p = path.str();
  bool plain = true;
  for (char& c : p) {
    if (c == '\\') c = '/';
    if (static_cast<unsigned char>(c) >= 0x80) plain = false;
  }
  return plain ? p : Cp1251ToUtf8(p);
}
// True only for a regular file; a directory, or a path that stat cannot reach, gives false.
bool FileExists(const AnsiString& path) {
  struct stat st;
  return stat(NativeFileName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool DirectoryExists(const AnsiString& path) {
  struct stat st;
  return stat(NativeFileName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------------------
// TStrings
// ---------------------------------------------------------------------------
const AnsiString& TStrings::Strings(int i) const {
  if (i < 0 || i >= Count())
    throw EStringListError("List index out of bounds (" + IntToStr(i) + ")");
  return items_[i].s;
}
void TStrings::SetStrings(int i, const AnsiString& s) {
  // Called only for its range check, which throws before anything is changed. The other methods
  // taking an index use it the same way.
  Strings(i);
  items_[i].s = s;
  Notify();
}
TObject* TStrings::Objects(int i) const {
  Strings(i);
  return items_[i].o;
}
void TStrings::SetObjects(int i, TObject* o) {
  Strings(i);
  items_[i].o = o;
}
int TStrings::Add(const AnsiString& s) {
  items_.push_back({s, nullptr, 0});
  Notify();
  return Count() - 1;
}
int TStrings::AddObject(const AnsiString& s, TObject* o) {
  int i = Add(s);
  items_[i].o = o;
  return i;
}
void TStrings::Insert(int i, const AnsiString& s) {
  // i may equal Count(), which appends.
  if (i < 0 || i > Count())
    throw EStringListError("List index out of bounds (" + IntToStr(i) + ")");
  items_.insert(items_.begin() + i, Item{s, nullptr, 0});
  Notify();
}
void TStrings::InsertObject(int i, const AnsiString& s, TObject* o) {
  Insert(i, s);
  items_[i].o = o;
}
void TStrings::Delete(int i) {
  Strings(i);
  items_.erase(items_.begin() + i);
  Notify();
}
void TStrings::Clear() {
  items_.clear();
  Notify();
}
void TStrings::Exchange(int a, int b) {
  Strings(a);
  Strings(b);
  std::swap(items_[a], items_[b]);
  Notify();
}
// to is the position in the finished list, after the item has been taken out: moving 0 to 2 in A,
// B, C, D gives B, C, A, D.
void TStrings::Move(int from, int to) {
  Strings(from);
  Strings(to);
  Item it = items_[from];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, it);
  Notify();
}
// Compares without regard to case and returns the first match, or -1.
int TStrings::IndexOf(const AnsiString& s) const {
  for (int i = 0; i < Count(); ++i)
    if (EqualFolded(items_[i].s.str(), s.str())) return i;
  return -1;
}
int TStrings::IndexOfObject(const TObject* o) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].o == o) return i;
  return -1;
}
void TStrings::Assign(const TStrings& other) {
  // Assigning a list to itself would otherwise clear the items before copying them.
  if (&other == this) return;
  BeginUpdate();
  items_.clear();
  for (auto& it : other.items_) AddObject(it.s, it.o);
  EndUpdate();
}
void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  // other may be this same list, and adding to items_ while walking it would invalidate the loop,
  // so a copy is walked.
  auto copy = other.items_;
  for (auto& it : copy) AddObject(it.s, it.o);
  EndUpdate();
}
// Ends each line with CR LF, the last one included, and SetText reads this back without an extra
// empty line.
AnsiString TStrings::Text() const {
  std::string r;
  for (auto& it : items_) r += it.s.str() + "\r\n";
  return r;
}
void TStrings::SetText(const AnsiString& text) {
  BeginUpdate();
  items_.clear();
  const std::string& t = text.str();
  std::string line;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      Add(line);
      line.clear();
      // CR LF counts as one line break, while a lone CR or LF is a break of its own.
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      line += t[i];
    }
  }
  // Only a last line without a line break is still pending here. Text that ends in a break adds
  // nothing more.
  if (!line.empty()) Add(line);
  EndUpdate();
}
AnsiString TStrings::CommaText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    if (i) r += ',';
    const std::string& s = items_[i].s.str();
    // Empty items are quoted so that they remain visible between the commas. The items "a b", "c"
    // and an empty one give "a b",c,"" with quotes inside an item doubled.
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return r;
}
// Calls can be nested; only the one that brings the counter to 0 notifies. A surplus call does
// nothing.
void TStrings::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0) Notify();
}
void TStrings::Notify() {
  if (updating_ == 0 && Changed) Changed();
}
// Opened in binary so that the line breaks reach SetText unchanged. The bytes are taken as they
// are, without conversion to Windows-1251.
void TStrings::LoadFromFile(const AnsiString& path) {
  std::ifstream in(NativeFileName(path), std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
  std::stringstream ss;
  ss << in.rdbuf();
  SetText(ss.str());
}
void TStrings::SaveToFile(const AnsiString& path) const {
  if (WriteWholeFile(NativeFileName(path), Text().str()) != 0)
    throw EFOpenError("Cannot create file \"" + path + "\"");
}

// ---------------------------------------------------------------------------
// TStringList
// ---------------------------------------------------------------------------
void TStringList::SetSorted(bool v) {
  // Sorts only when switched on; switching it off leaves the items in their present order.
  if (v && !sorted_) Sort();
  sorted_ = v;
}
void TStringList::Sort() {
  // Strings that differ only in case count as equal here, and the stable sort keeps them in their
  // earlier order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) {
                     return AnsiCompareText(a.s, b.s) < 0;
                   });
  Notify();
}
// In a sorted list the item goes where the order puts it and the result is that position, so it
// need not be the last index. This depends on the items already being in AnsiCompareText order.
int TStringList::Add(const AnsiString& s) {
  if (!sorted_) return TStrings::Add(s);
  int pos = 0;
  while (pos < Count() && AnsiCompareText(items_[pos].s, s) < 0) ++pos;
  // pos is the first item not smaller than s, so duplicates are judged without regard to case.
  // When they are allowed, the new one goes after its equals: "b" added to A, b, B, c lands at
  // index 3.
  if (pos < Count() && AnsiCompareText(items_[pos].s, s) == 0) {
    if (dup_ == dupIgnore) return pos;
    if (dup_ == dupError)
      throw EStringListError("String list does not allow duplicates");
    while (pos < Count() && AnsiCompareText(items_[pos].s, s) == 0) ++pos;
  }
  items_.insert(items_.begin() + pos, Item{s, nullptr, 0});
  Notify();
  return pos;
}
void TStringList::Insert(int i, const AnsiString& s) {
  // A position chosen by the caller could break the order that Add relies on.
  if (sorted_)
    throw EStringListError("Operation not allowed on sorted string list");
  TStrings::Insert(i, s);
}
int TStringList::IndexOf(const AnsiString& s) const {
  if (!caseSensitive_) return TStrings::IndexOf(s);
  for (int i = 0; i < Count(); ++i)
    if (items_[i].s == s) return i;
  return -1;
}

}  // namespace vcl
