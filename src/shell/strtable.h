// The library's own string table (its module resources).
#pragma once

// Text of a string id in Windows-1251; "" when the table has none.
const char* StringTableText(int id);
