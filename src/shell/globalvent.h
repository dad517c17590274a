// Global state of the library: its settings, the remembered parameters of
// each element type, the element-menu window placement, the path of the
// catalogue-database editor, and flags the element code shares during a
// command.  Loaded from Brisora\Brisora.cfg at load and written back at
// unload.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "configrec.h"
#include "gdraft5.h"

struct ElementParams;
class CElement;

class CGlobalVent {
 public:
  CGlobalVent();
  ~CGlobalVent();

  void LoadConfig();
  void SaveConfig();
  void SetDefaults();
  // The file form; the reader stops at the end or at damage (false) and
  // keeps what it has not read.
  void WriteConfig(std::ostream& out);
  bool ReadConfig(std::istream& in);
  // Path of the configuration file ("" when the host gives none).
  std::string ConfigPath() const;

  void GetTypeDefaults(int index, ParamMac* out);
  void PutTypeDefaults(int index, const ParamMac& in);
  void StoreTypeDefaults(int type, ElementParams params);
  void LoadTypeDefaults(int type, ElementParams* record);
  void GetMenuWindow(int32_t* out) const;
  void SetMenuWindow(int32_t spare, int32_t left, int32_t top, int32_t height,
                     int32_t width);

  // File search, databases and document kind.
  bool LocateFile(char* path) const;
  // A program or module to be started or loaded (path in/out, 255
  // characters): never from the current folder, only from the library's own
  // folder, the host's library folder and its Brisora folder, and the
  // host's program folder; an absolute path is taken when it exists.
  bool LocateModule(char* path) const;
  bool CheckStyleLibrary();
  bool GetDatabaseName(char* out) const;
  bool FindDatabase(const char* name, char* path) const;
  bool ChooseDatabase();
  int16_t AccessDocKind(DocKindAttr* row, bool read);
  bool CreateDocKindType(HostRef document);
  bool IsModelDocument();

  // The element factory and host-object services.
  CElement* CreateElement(uint32_t type);
  int32_t GetElementType(HostRef object);
  // `read`, when given, tells whether the object's data block was read;
  // an element whose block cannot be read must not be written back.
  bool ReadElementParams(int type, HostRef object, ElementParams* out,
                         bool useObjectPoint, bool keepReadingFlag,
                         bool* read = nullptr);
  void WriteElementParams(int type, HostRef object, ElementParams record,
                          bool commit);

  LibraryConfig& LibConfig() { return libConfig_; }
  ProjectConfig& ProjConfig() { return projConfig_; }
  void SetAttrLibrary(const char* path);

  // Cross-command state.
  uint8_t elevationSettled = 1;
  double referenceElevation = 0.0;
  uint8_t databaseSwitching = 1;
  uint8_t scanGuard = 1;
  int16_t connectionsPresent = 0;
  int16_t lastElementType = -1;
  char editorPath[255] = {};
  char secondText[255] = {};

 private:
  int32_t menuWindow_[5] = {0, 0, 0, -1, 0};
  LibraryConfig libConfig_{};
  ProjectConfig projConfig_{};
  std::vector<ParamMac> params_;
  ParamMac scratch_{};
  ParamMac work_{};
};

// The editor program path kept in the state must name Brisora.exe and hold
// no arguments or quotes.
bool AcceptableEditorPath(const char* path);
