// The aerodynamic network of one system (command 115): every element of
// the system becomes one to three calculation nodes (straight segments
// between two 3-D points), the nodes whose points meet are linked, written
// to the node file and handed to the calculation module Vent_PRS.dll in a
// host dynamic array.  Each element's macro object keeps an attribute that
// lists the nodes made of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elemparams.h"
#include "gdraft5.h"
#include "libexport.h"
#include "siblings.h"

class DocContext;

// The network as the module receives it (283 bytes).  The record owns its
// host array of nodes: the array goes with the record, once, however the
// record is left; a record moves but is never copied.
class CallPRS {
 public:
  CallPRS();
  ~CallPRS();
  CallPRS(CallPRS&& other) noexcept;
  CallPRS& operator=(CallPRS&& other) noexcept;
  CallPRS(const CallPRS&) = delete;
  CallPRS& operator=(const CallPRS&) = delete;

  CallPRSRecord rec;
};
static_assert(sizeof(CallPRS) == sizeof(CallPRSRecord));

// One row of the node attribute, 12 bytes: a node made of the element.
struct __attribute__((packed)) PrsNodeRow {
  int32_t element;
  int32_t part;
  int32_t type;
};
static_assert(sizeof(PrsNodeRow) == 12);

// The nodes of the elements and those of the taps (types 18, 19), in the
// order they were made.
using PrsNodeList = std::vector<CVentPRS>;

// Points closer than this (mm) in each coordinate meet.
constexpr double kPrsTolerance = 5.0;
constexpr const char* kPrsModule = "Vent_PRS.dll";
// Host attribute type of the node attribute (keys 103, 104, 105).
constexpr double kAttrPrsNodes = 156881913793.0;

// The node of one part of an element (record in model coordinates), added
// to the tap list or the element list and to the element's attribute;
// false, and nothing done, when the type has no such part.
bool ElementToPrsNode(DocContext* context, int type, short part, int element,
                      HostRef object, ElementParams record, int layer,
                      PrsNodeList* elements, PrsNodeList* taps, bool draw);
// Links the nodes, writes the node file named in `call` and hands the
// network to the module; false when the network holds no radial fan
// (message 1843, nothing handed over) or when the node file could not be
// written (the path named, nothing handed over, `*fileWritten` cleared
// when given).  The array goes with `call`.
bool BuildPrsNetwork(DocContext* context, CallPRS call, PrsNodeList elements,
                     PrsNodeList taps, bool draw, bool* fileWritten = nullptr);
// The node's line of the node file into `line`; a copy of the node
// appended to the host array, which owns it.
void AppendPrsNode(DocContext* context, CVentPRS node, std::string* line,
                   HostRef array, bool draw);
// Loads Vent_PRS.dll for one call of its export "PRS" and shows what the
// array holds afterwards.
void CallPrsModule(DocContext* context, CallPRS* call);
// The same with the module named.
void CallPrsModuleFile(DocContext* context, CallPRS* call, const char* module);
// A link (element, part, end of the linked node) at a node's first (end 0)
// or second (end 1) point.
void AddPrsLink(DocContext* context, int end, int element, int part,
                int linkEnd, CVentPRS* node);
// 2 for 1, 1 for any other value.
int OtherPrsEnd(DocContext* context, int end);
// Every link the two expected counts ask for is there.
bool IsPrsNodeComplete(CVentPRS node);

// The node attribute of an object: -2 when the search fails, -1 when the
// object has none, 0 when it was deleted (`remove`), else the attribute.
int FindPrsNodeAttr(DocContext* context, HostRef object, bool remove);
// A new node attribute on the object (its zero row first); 0 when the
// attribute library is not found ("Библиотека атрибутов не определена !").
int CreatePrsNodeAttr(DocContext* context, HostRef object);
// With count -1 the row joins the object's node attribute (made when
// missing): in place of its zero row, else at the end.  With a row index
// it replaces that row.
void WritePrsNodeAttr(DocContext* context, HostRef object,
                      const PrsNodeRow* row, int count);

// The node file's line of a node (CR LF at its end).
std::string PrsNodeLine(const CVentPRS& node);
// What the host array holds, as the message after the module's call.
std::string PrsItemsMessage(HostRef array);
// "<project folder>Test_PRS_<designation>.txt".
std::string PrsNodeFilePath(int kind, int number);
// The document of the network, "Cхема_системы_для_PRS_<designation>" with
// a Latin C, ".frw" for a fragment model, else ".cdw".
std::string PrsSchemePath(int kind, int number, bool fragment);

// Free callback of the node arrays: releases one node.
LIBEXPORT void HOSTCALLBACK DelUserFunc2(void* item);
