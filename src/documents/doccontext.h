// What the document builders share for one document command: the model
// document and its view scale, the materials, the floor-plan choices, the
// caches and notes of the command, and the few services of the command
// object they call.  The command object (CDocVent) makes one per command
// and hands it to the builders; it keeps only the dispatch of the
// commands.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "doclayers.h"
#include "elemparams.h"
#include "gdraft5.h"
#include "vcl/sysutils.h"

// The services of the command object that a builder calls.
class DocCommand {
 public:
  // The active document is of `kind` (0 model, 2 axonometric scheme); the
  // warning (675, 689) is told once per command.
  virtual bool DocumentKindIs(short kind, bool warn) = 0;
  // The active document keeps the project's configuration (its attribute
  // type made first when the document has none).
  virtual void KeepProjectConfig() = 0;
  // The free-end marks of the current layer, with the connection registry
  // active for that step.
  virtual void MarkFreeEndsNow() = 0;

 protected:
  ~DocCommand() = default;
};

// Elements left out because their data block does not read: noted while
// a command runs and told once (one error message), each named by type and
// place.
class UnreadableNotes {
 public:
  void Note(int type, HostRef object);
  void Report();
  int count = 0;
  std::vector<std::string> names;
};

class DocContext {
 public:
  explicit DocContext(DocCommand& command) : command(command) {}
  DocContext(const DocContext&) = delete;
  DocContext& operator=(const DocContext&) = delete;

  DocCommand& command;
  // The model document: the active one when the command began (the floor
  // plans take it again before they start); 0 when none.
  HostRef document = 0;
  // The scale of the model's current view; 1.0 when it does not read.
  double viewScale = 1.0;
  // Brisora.mtr, read by the commands that print materials; empty until
  // one does.
  std::vector<CParamMat> materials;
  // The levels and system layers chosen in the floor-plan dialog.
  std::vector<CListLayerLev> levels;
  std::vector<CListLayerVent> systemLayers;
  // Catalogue-database names whose title was read, and the titles at the
  // same index: each ".pbd" is read once per command.
  vcl::TStringList databaseNames;
  vcl::TStringList databaseTitles;
  // The leaders this command drew (designations): only these are deleted
  // again.
  std::unordered_set<HostRef> drawnLeaders;
  // What the menu of the air-flow request asked (frame, build, stop).
  int16_t markMode = 0;
  // Text 612 (no style library) is told once per command.
  bool styleLibraryReported = false;

  // Elements left out because their data block does not read.
  UnreadableNotes unreadable;
  void NoteUnreadable(int type, HostRef object) {
    unreadable.Note(type, object);
  }
  void ReportUnreadable() { unreadable.Report(); }
};
