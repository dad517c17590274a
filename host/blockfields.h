// Named fields of the library's element data blocks, so that a scenario
// can check what was built (`expect block X Y FIELD VALUE`).
//
// A block is the common 84-byte head followed by the fields of its element
// family.  Fields carry the names the library gives them in its block
// records; a family's own field hides a head field of the same name, which
// stays reachable as "head.NAME".  A new element family adds one row to the
// family table in blockfields.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sketra {

// The value of one field of a stored block.
struct BlockValue {
  bool isText = false;
  double number = 0;
  std::string text;  // UTF-8, for text fields
};

// Reads field `name` of the data block of an element of type `type`.  False
// with the reason in `error` (which lists the known names when the name is
// unknown) when the type has no table, the block's size differs from the
// table's or the name is not in it.  "type" is the type code itself.
bool ReadBlockField(int type, const std::vector<uint8_t>& block,
                    const std::string& name, BlockValue* value,
                    std::string* error);

// Whether `got` is what a script wrote as `want`: numbers within 0.01 (mm,
// degrees), texts exactly.
bool BlockValueIs(const BlockValue& got, const std::string& want);

// The value as a script would write it.
std::string BlockValueText(const BlockValue& v);

// Where a named field lies in a block.
struct BlockFieldPlace {
  std::string name;
  int offset = 0;
  int size = 0;
};

// The fields of the block of an element of type `type` in block order, the
// head's named "head.NAME"; empty when the type has no table.
std::vector<BlockFieldPlace> BlockFieldPlaces(int type);

// The fields of the whole element record a diagram's object keeps.
std::vector<BlockFieldPlace> DiagramRecordPlaces();

}  // namespace sketra
