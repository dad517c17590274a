// List of the catalogue databases known to the library and the drawing.
#pragma once

class CListAllBD {
 public:
  CListAllBD();
  ~CListAllBD();
};
