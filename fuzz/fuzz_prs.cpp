// What comes back from outside around the aerodynamic network: the node
// array's items after the module's call (any 140 bytes each), formatted
// for the message and the node file, and the rows of an element's node
// attribute (any 12 bytes each) that a new node row joins.
#include "doccontext.h"
#include "harness.h"
#include "ventprs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);

  // The first byte splits the input: node items, then attribute rows.
  const size_t split = size ? std::min<size_t>(data[0] * 8u, size - 1) : 0;
  const uint8_t* items = size ? data + 1 : data;
  const uint8_t* rows = items + split;
  const size_t rowBytes = size ? size - 1 - split : 0;

  {
    CallPRS call;
    call.rec.nodes = HostArrayCreate(6, DelUserFunc2);
    const auto nodes = fuzz::Rows(items, split, sizeof(CVentPRS), 64);
    for (const auto& n : nodes) {
      void* copy = std::malloc(n.size());
      FUZZ_CHECK(copy);
      std::memcpy(copy, n.data(), n.size());
      HostArrayAdd(call.rec.nodes, -1, copy, static_cast<int>(n.size()));
    }
    const std::string message = PrsItemsMessage(call.rec.nodes);
    FUZZ_CHECK(message.size() < 64 * 1024 + 100);
    for (const auto& n : nodes) {
      CVentPRS node;
      std::memcpy(&node, n.data(), sizeof node);
      const std::string line = PrsNodeLine(node);
      FUZZ_CHECK(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n");
      IsPrsNodeComplete(node);
    }
  }

  // An element's object with a node attribute of the given rows.
  HostBeginMacro(0);
  HostDrawLine(0, 0, 10, 10, 1);
  const HostRef object = HostEndCompound();
  FUZZ_CHECK(object);
  DocContext* context = nullptr;
  const HostRef attr = CreatePrsNodeAttr(context, object);
  FUZZ_CHECK(attr > 0);
  fuzz::FillAttr(attr, fuzz::Rows(rows, rowBytes, sizeof(PrsNodeRow), 32));
  int before = 0, columns = 0;
  HostAttrRowCount(attr, &before, &columns);
  PrsNodeRow first{};
  HostAttrReadRow(attr, 0, nullptr, &first, sizeof first);
  const int32_t firstElement = first.element;
  const PrsNodeRow row{7, 2, 15};
  WritePrsNodeAttr(context, object, &row, -1);
  int after = 0;
  HostAttrRowCount(attr, &after, &columns);
  // The new row replaces a zero first row, else comes at the end.
  FUZZ_CHECK(after == before + (firstElement == 0 ? 0 : 1));
  FUZZ_CHECK(FindPrsNodeAttr(context, object, true) == 0);
  FUZZ_CHECK(FindPrsNodeAttr(context, object, false) == -1);
  hostdrv::CloseDocument(doc);
  return 0;
}
