// sysutils.h - strings, string lists, number and file-name helpers of the
// class-library stand-in.
//
// Every text here is Windows-1251 bytes.  Case-insensitive comparisons fold
// the Cyrillic letters of Windows-1251 as well as Latin ones.  Numbers are
// formatted with fixed Russian conventions: decimal comma, thousands
// separator the no-break space (0xA0), the same on every machine.
//
// Properties of the classes are plain methods: X() reads, SetX(v) writes,
// and a write has the side effects a write has in the class library (a text
// change fires the change event, and so on).  Events are public
// std::function members named as in the class library (OnChange, OnClick...).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// ---------------------------------------------------------------------------
// AnsiString: a byte string of Windows-1251 text.  Indexes are 1-based as in
// the class library (operator[] 1..Length(), SubString, Pos, Delete, Insert).
// ---------------------------------------------------------------------------
class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* s) : s_(s ? s : "") {}
  AnsiString(const char* s, int len) : s_(s ? std::string(s, len) : "") {}
  AnsiString(const std::string& s) : s_(s) {}
  AnsiString(std::string&& s) : s_(std::move(s)) {}
  AnsiString(char c) : s_(1, c) {}
  explicit AnsiString(int v);
  explicit AnsiString(long v);
  explicit AnsiString(unsigned v);
  // "%g"-like shortest form with a decimal comma, as FloatToStr.
  explicit AnsiString(double v);

  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }
  int Length() const { return (int)s_.size(); }
  bool IsEmpty() const { return s_.empty(); }
  char& operator[](int i) { return s_.at(i - 1); }
  char operator[](int i) const { return s_.at(i - 1); }

  // Part from 1-based `index`, at most `count` bytes; out of range -> "".
  AnsiString SubString(int index, int count) const;
  // 1-based position of `sub`, 0 when absent.
  int Pos(const AnsiString& sub) const;
  AnsiString& Delete(int index, int count);
  AnsiString& Insert(const AnsiString& s, int index);
  AnsiString& SetLength(int n);
  AnsiString Trim() const;
  AnsiString TrimLeft() const;
  AnsiString TrimRight() const;
  AnsiString UpperCase() const;  // Windows-1251 aware
  AnsiString LowerCase() const;
  // Case-insensitive comparison (<0, 0, >0), Cyrillic folded.
  int AnsiCompareIC(const AnsiString& o) const;
  int AnsiCompare(const AnsiString& o) const;
  // Throws EConvertError when the text is not an integer.
  int ToInt() const;
  int ToIntDef(int def) const;
  // Accepts '.' or ',' as the decimal separator; throws EConvertError.
  double ToDouble() const;
  // printf-style formatting into this string; returns *this.
  AnsiString& sprintf(const char* fmt, ...)
      __attribute__((format(printf, 2, 3)));
  AnsiString& cat_sprintf(const char* fmt, ...)
      __attribute__((format(printf, 2, 3)));
  static AnsiString Format(const char* fmt, ...)
      __attribute__((format(printf, 1, 2)));

  AnsiString& operator+=(const AnsiString& o) {
    s_ += o.s_;
    return *this;
  }
  AnsiString& operator+=(char c) {
    s_ += c;
    return *this;
  }
  friend AnsiString operator+(const AnsiString& a, const AnsiString& b) {
    return AnsiString(a.s_ + b.s_);
  }
  friend AnsiString operator+(const AnsiString& a, const char* b) {
    return AnsiString(a.s_ + (b ? b : ""));
  }
  friend AnsiString operator+(const char* a, const AnsiString& b) {
    return AnsiString((a ? a : "") + b.s_);
  }
  friend bool operator==(const AnsiString& a, const AnsiString& b) {
    return a.s_ == b.s_;
  }
  friend bool operator==(const AnsiString& a, const char* b) {
    return a.s_ == (b ? b : "");
  }
  friend bool operator!=(const AnsiString& a, const AnsiString& b) {
    return a.s_ != b.s_;
  }
  friend bool operator!=(const AnsiString& a, const char* b) {
    return !(a == b);
  }
  friend bool operator<(const AnsiString& a, const AnsiString& b) {
    return a.s_ < b.s_;
  }

 private:
  std::string s_;
};
typedef AnsiString String;

// ---------------------------------------------------------------------------
// Exceptions (the class library reports failures by throwing these).
// ---------------------------------------------------------------------------
class Exception : public std::runtime_error {
 public:
  explicit Exception(const AnsiString& msg)
      : std::runtime_error(msg.str()), Message(msg) {}
  AnsiString Message;  // Windows-1251
};
class EConvertError : public Exception {
  using Exception::Exception;
};
class EStringListError : public Exception {
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
class EFOpenError : public Exception {
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
  using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Windows-1251 letters and comparisons
// ---------------------------------------------------------------------------
char UpCase1251(char c);
char LoCase1251(char c);
AnsiString UpperCase(const AnsiString& s);  // all letters, Cyrillic too
AnsiString LowerCase(const AnsiString& s);
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
// Case-insensitive, in alphabet order (Latin before Cyrillic, Ё after Е).
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
int CompareText(const AnsiString& a, const AnsiString& b);
// Case-sensitive alphabet order (lower case before upper of the same letter).
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);
AnsiString Trim(const AnsiString& s);

// Text conversions at the edges (tables, no locale involved).
std::string Cp1251ToUtf8(const std::string& s);
// Characters with no Windows-1251 form become '?'.
std::string Utf8ToCp1251(const std::string& s);

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------
extern const char DecimalSeparator;   // ','
extern const char ThousandSeparator;  // '\xA0'
AnsiString IntToStr(int v);
AnsiString IntToStr(long long v);
int StrToInt(const AnsiString& s);  // throws EConvertError
int StrToIntDef(const AnsiString& s, int def);
AnsiString FloatToStr(double v);         // up to 15 significant digits, comma
double StrToFloat(const AnsiString& s);  // '.' or ','; throws EConvertError
double StrToFloatDef(const AnsiString& s, double def);
bool TryStrToFloat(const AnsiString& s, double& v);
bool TryStrToInt(const AnsiString& s, int& v);
// Picture formatting: '0' digit, '#' optional digit, '.' decimal point,
// ',' thousands grouping, "E+"/"E-" exponent, quoted literals, up to three
// sections "positive;negative;zero".
AnsiString FormatFloat(const AnsiString& format, double v);
// ffFixed with `digits` decimals (FloatToStrF subset).
AnsiString FloatToStrFixed(double v, int digits);

// ---------------------------------------------------------------------------
// File names: '\', '/' and ':' all end a folder part (library paths are
// written with '\', this machine's with '/').
// ---------------------------------------------------------------------------
AnsiString ExtractFileName(const AnsiString& path);
AnsiString ExtractFilePath(const AnsiString& path);  // with the separator
AnsiString ExtractFileDir(const AnsiString& path);   // without it
AnsiString ExtractFileExt(const AnsiString& path);   // with the dot
AnsiString ChangeFileExt(const AnsiString& path, const AnsiString& ext);
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);

// ---------------------------------------------------------------------------
// Objects and string lists
// ---------------------------------------------------------------------------
class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as the class library reports it ("TButton").
  virtual AnsiString ClassName() const { return "TObject"; }
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of texts, each with an object pointer.  The base class used by the
// Items of combo and list boxes; `Changed` runs after every change so the
// owning control can follow (item index, sorting).
class TStrings : public TObject {
 public:
  AnsiString ClassName() const override { return "TStrings"; }
  int Count() const { return (int)items_.size(); }
  // Throws EStringListError for an index out of range.
  const AnsiString& Strings(int i) const;
  const AnsiString& operator[](int i) const { return Strings(i); }
  void SetStrings(int i, const AnsiString& s);
  TObject* Objects(int i) const;
  void SetObjects(int i, TObject* o);
  virtual int Add(const AnsiString& s);
  int AddObject(const AnsiString& s, TObject* o);
  virtual void Insert(int i, const AnsiString& s);
  void InsertObject(int i, const AnsiString& s, TObject* o);
  void Delete(int i);
  void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);
  // Index of the first text equal to s ignoring letter case (Cyrillic of
  // Windows-1251 folded too); -1 when none.
  virtual int IndexOf(const AnsiString& s) const;
  int IndexOfObject(const TObject* o) const;
  void Assign(const TStrings& other);
  void AddStrings(const TStrings& other);
  // Lines joined with CR LF (each line ends with CR LF).
  AnsiString Text() const;
  void SetText(const AnsiString& text);  // splits at CR LF, LF or CR
  AnsiString CommaText() const;
  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  // Reads/writes Windows-1251 lines; LoadFromFile throws EFOpenError.
  void LoadFromFile(const AnsiString& path);
  void SaveToFile(const AnsiString& path) const;

  std::function<void()> Changed;  // for owners; not an event of the library
  // A word of state per item kept for the owning control (check marks of a
  // check-list box); it moves with its item.
  uint32_t ItemState(int i) const { return items_.at(i).state; }
  void SetItemState(int i, uint32_t v) { items_.at(i).state = v; }

 protected:
  void Notify();
  struct Item {
    AnsiString s;
    TObject* o = nullptr;
    uint32_t state = 0;
  };
  std::vector<Item> items_;
  int updating_ = 0;
};

// Unsorted unless Sorted is switched on; IndexOf ignores letter case.
class TStringList : public TStrings {
 public:
  AnsiString ClassName() const override { return "TStringList"; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool v) { caseSensitive_ = v; }
  TDuplicates Duplicates() const { return dup_; }
  void SetDuplicates(TDuplicates d) { dup_ = d; }
  void Sort();  // AnsiCompareText order
  int Add(const AnsiString& s) override;
  void Insert(int i, const AnsiString& s) override;
  int IndexOf(const AnsiString& s) const override;

 private:
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates dup_ = dupAccept;
};

// ---------------------------------------------------------------------------
// Small value types
// ---------------------------------------------------------------------------
struct TPoint {
  int x = 0, y = 0;
};
inline TPoint Point(int x, int y) { return TPoint{x, y}; }

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
inline bool operator==(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right &&
         a.Bottom == b.Bottom;
}

// A small set of enum values (the class library's Set<>).
template <class E>
class TSet {
 public:
  TSet() = default;
  TSet(std::initializer_list<E> l) {
    for (E e : l) bits_ |= 1u << (unsigned)e;
  }
  bool Contains(E e) const { return bits_ & (1u << (unsigned)e); }
  TSet& operator<<(E e) {
    bits_ |= 1u << (unsigned)e;
    return *this;
  }
  TSet& operator>>(E e) {
    bits_ &= ~(1u << (unsigned)e);
    return *this;
  }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TSet& o) const { return bits_ == o.bits_; }
  unsigned Bits() const { return bits_; }

 private:
  unsigned bits_ = 0;
};

enum TShiftFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
typedef TSet<TShiftFlag> TShiftState;

}  // namespace vcl
