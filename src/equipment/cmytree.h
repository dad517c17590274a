// CGrid: drives a dialog's string grid as a two-row result table (row 0
// the column captions, row 1 the values of the chosen equipment) with the
// program's number conventions, its own cell drawing, column fitting on a
// double click or the space key, and a caption hint for narrow columns.
#pragma once

#include <cstdint>

#include "vcl/controls.h"

// A catalogue text cut two characters after its first comma (no rounding:
// "12,345" gives "12,34"); a text without a comma is left as it is.
vcl::AnsiString CutToTwoDecimals(const vcl::AnsiString& text);
// The value cell of a number text: "-" for "0" (after the cut), else the
// cut text.
vcl::AnsiString GridValueText(const vcl::AnsiString& text);
// The value cell of a range: " - " when both ends read "0" after the cut,
// else low, separator and high joined.
vcl::AnsiString GridRangeText(const vcl::AnsiString& low, const char* separator,
                              const vcl::AnsiString& high);
// A number for the value row: "-" unless its leading number is above
// 0.0001.
vcl::AnsiString GridNumberText(const vcl::AnsiString& text);

// The shared cell painting of the result grids (row 0 captions).
void DrawResultCell(vcl::TStringGrid* grid, int col, int row, vcl::TRect rect,
                    vcl::TGridDrawState state);
// The caption hint of a result grid at (x, y): on, with the caption, when
// the cell is in row 0, its column narrower than the caption plus 10 pixels
// and the point moved since (lastX, lastY); else off.
void ShowResultHint(vcl::TStringGrid* grid, int x, int y, int lastX, int lastY);
// Columns spread over the width while some are hidden, else each as wide
// as its caption.
void ToggleResultFit(vcl::TStringGrid* grid);

class CGrid {
 public:
  CGrid() = default;
  virtual ~CGrid() = default;

  // Virtual operations, in slot order.
  virtual void PaintRowMark(vcl::TStringGrid* grid, int row,
                            vcl::TColor colour);
  virtual void ShowCellHint(int x, int y);
  virtual void SetMousePos(int x, int y);
  virtual void OnKeyPress(char key);
  virtual void DrawCell(int col, int row, vcl::TRect rect,
                        vcl::TGridDrawState state);
  virtual void OnDblClick();
  virtual void SetValue(int col, const vcl::AnsiString& text);
  virtual void SetText(int col, const vcl::AnsiString& text);
  virtual void SetCellText(int col, int row, const vcl::AnsiString& text);
  virtual void SetRange(int col, const vcl::AnsiString& low,
                        const vcl::AnsiString& high);
  virtual void SetRangeText(int col, const vcl::AnsiString& low,
                            const char* separator, const vcl::AnsiString& high);
  virtual void SetNumber(int col, const vcl::AnsiString& text);
  virtual void SetCellNumber(int col, int row, const vcl::AnsiString& text);
  virtual void SetCaption(int col, const vcl::AnsiString& text, bool fit);
  virtual void SetCaptionFit(int col, const vcl::AnsiString& text);
  virtual void AttachSized(vcl::TStringGrid* grid, int cols, int rows);
  virtual void AttachCols(vcl::TStringGrid* grid, int cols);
  virtual void Attach(vcl::TStringGrid* grid);

  void ToggleFit();
  void FitColumns();
  void FitToHeaders();
  vcl::TStringGrid* Grid() const { return grid_; }

 private:
  // Grows the grid to hold the cell.
  void EnsureCell(int col, int row);

  vcl::TStringGrid* grid_ = nullptr;
  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
};
