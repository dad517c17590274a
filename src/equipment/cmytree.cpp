/*
 * Fills and paints a result grid whose row 0 holds captions and row 1 the values. Text setters
 * pass through the Grid...Text helpers, which decide when a value becomes a dash, and then through
 * SetCellText or straight to the grid. CGrid does not own the grid; most methods do nothing until
 * one is attached. The last mouse point is kept between events because the hint and the double
 * click both depend on it.
 */
#include "cmytree.h"

#include <cstdlib>
#include <cstring>

#include "convert.h"
#include "rtwwin.h"

using vcl::AnsiString;

namespace {
// A value row number shows only above this.
constexpr double kShownMinimum = 0.0001;

// strtod stops at the first character that is not part of a number and gives 0 when there is none,
// so an empty or wordy text later shows as a dash.
double LeadingNumber(const AnsiString& text) {
  return std::strtod(text.c_str(), nullptr);
}
}  // namespace

AnsiString CutToTwoDecimals(const AnsiString& text) {
  const char* s = text.c_str();
  const char* comma = std::strchr(s, ',');
  if (!comma) return text;
  // Keeps the comma and two characters: in "12,345" the comma is at 2, so 5 characters stay.
  // "12,3" has only 4, and the test below returns it whole instead of reading past its end.
  size_t keep = static_cast<size_t>(comma - s) + 3;
  if (keep >= std::strlen(s)) return text;
  return AnsiString(s, static_cast<int>(keep));
}

AnsiString GridValueText(const AnsiString& text) {
  AnsiString cut = CutToTwoDecimals(text);
  // The comparison is with the exact text, so "0,00" is not turned into a dash.
  return cut == "0" ? AnsiString("-") : cut;
}

AnsiString GridRangeText(const AnsiString& low, const char* separator,
                         const AnsiString& high) {
  AnsiString a = CutToTwoDecimals(low), b = CutToTwoDecimals(high);
  // One zero end is still shown: "0" and "5" with " - " give "0 - 5".
  if (a == "0" && b == "0") return " - ";
  return a + separator + b;
}

AnsiString GridNumberText(const AnsiString& text) {
  return LeadingNumber(text) > kShownMinimum ? text : AnsiString("-");
}

void DrawResultCell(vcl::TStringGrid* grid, int col, int row, vcl::TRect rect,
                    vcl::TGridDrawState state) {
  vcl::TCanvas* canvas = grid->Canvas;
  canvas->Brush->Color = row == 0 ? vcl::clBtnFace : vcl::clWindow;
  canvas->FillRect(rect);
  RECT inner{rect.Left + 4, rect.Top + 1, rect.Right - 4, rect.Bottom - 1};
  DrawTextA(canvas->Handle(), grid->Cells(col, row).c_str(), -1, &inner,
            DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS);
  if (row == 0) {
    // The edge rectangle reaches one pixel past the cell on the right and bottom, so the etched
    // line falls on the grid line.
    RECT edge{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1};
    DrawEdge(canvas->Handle(), &edge, EDGE_ETCHED, BF_BOTTOM | BF_RIGHT);
  }
  // Drawn last, as the background fill would wipe it out.
  if (state.Contains(vcl::gdFocused)) canvas->DrawFocusRect(rect);
}

void ShowResultHint(vcl::TStringGrid* grid, int x, int y, int lastX,
                    int lastY) {
  // Starting at -1 lets the test below reject a point that lies on no cell.
  int col = -1, row = -1;
  grid->MouseToCell(x, y, col, row);
  if (row == 0 && col >= 0) {
    AnsiString caption = grid->Cells(col, 0);
    if (grid->ColWidths(col) < grid->Canvas->TextWidth(caption) + 10 &&
        x + y != lastX + lastY) {
      grid->SetShowHint(true);
      grid->SetHint(caption);
      return;
    }
  }
  grid->SetShowHint(false);
}

void ToggleResultFit(vcl::TStringGrid* grid) {
  if (!grid) return;
  if (grid->VisibleColCount() < grid->ColCount())
    FitGridColumns(grid);
  else
    FitGridToHeaders(grid);
}

// ---------------------------------------------------------------------------
// CGrid
// ---------------------------------------------------------------------------
void CGrid::Attach(vcl::TStringGrid* grid) { grid_ = grid; }

void CGrid::AttachCols(vcl::TStringGrid* grid, int cols) {
  grid_ = grid;
  if (grid_) grid_->SetColCount(cols);
}

void CGrid::AttachSized(vcl::TStringGrid* grid, int cols, int rows) {
  AttachCols(grid, cols);
  if (grid_) grid_->SetRowCount(rows);
}

// Only ever grows the grid: column 4 in a grid of three columns makes five. Callers check grid_
// and the signs first.
void CGrid::EnsureCell(int col, int row) {
  if (grid_->ColCount() < col + 1) grid_->SetColCount(col + 1);
  if (grid_->RowCount() < row + 1) grid_->SetRowCount(row + 1);
}

void CGrid::SetCaption(int col, const AnsiString& text, bool fit) {
  if (!grid_ || col < 0) return;
  EnsureCell(col, 0);
  grid_->SetCells(col, 0, text);
  // Fitting comes after the text is stored, so that the new caption is in the grid when widths are
  // worked out.
  if (fit) FitColumns();
}

void CGrid::SetCaptionFit(int col, const AnsiString& text) {
  SetCaption(col, text, true);
}

void CGrid::SetText(int col, const AnsiString& text) {
  SetCellText(col, 1, text);
}

void CGrid::SetCellText(int col, int row, const AnsiString& text) {
  if (!grid_ || col < 0 || row < 0) return;
  EnsureCell(col, row);
  grid_->SetCells(col, row, text);
}

void CGrid::SetValue(int col, const AnsiString& text) {
  SetCellNumber(col, 1, text);
}

void CGrid::SetNumber(int col, const AnsiString& text) {
  SetCellNumber(col, 1, text);
}

void CGrid::SetCellNumber(int col, int row, const AnsiString& text) {
  SetCellText(col, row, GridNumberText(text));
}

void CGrid::SetRange(int col, const AnsiString& low, const AnsiString& high) {
  SetRangeText(col, low, " - ", high);
}

// Writes straight into row 1 without EnsureCell, so unlike SetCellText it leaves the grid's size
// as it is.
void CGrid::SetRangeText(int col, const AnsiString& low, const char* separator,
                         const AnsiString& high) {
  if (!grid_) return;
  grid_->SetCells(col, 1, GridRangeText(low, separator, high));
}

void CGrid::SetMousePos(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void CGrid::OnDblClick() {
  if (!grid_) return;
  int col = -1, row = -1;
  // A double click brings no coordinates here, so the point last stored by SetMousePos or
  // ShowCellHint decides the cell.
  grid_->MouseToCell(mouseX_, mouseY_, col, row);
  if (row == 0) ToggleFit();
}

void CGrid::OnKeyPress(char key) {
  if (key == ' ') ToggleFit();
}

void CGrid::ShowCellHint(int x, int y) {
  // The hint test needs the previous point, so the new one is stored only afterwards.
  if (grid_) ShowResultHint(grid_, x, y, mouseX_, mouseY_);
  mouseX_ = x;
  mouseY_ = y;
}

void CGrid::DrawCell(int col, int row, vcl::TRect rect,
                     vcl::TGridDrawState state) {
  if (grid_) DrawResultCell(grid_, col, row, rect, state);
}

void CGrid::PaintRowMark(vcl::TStringGrid* grid, int row, vcl::TColor colour) {
  if (!grid || row == 0) return;
  const int h = grid->DefaultRowHeight(), w = grid->GridLineWidth();
  // Assumes that all rows above have the default height. With height 20, line width 1 and row 2,
  // top is 43 and the mark is an 18 by 18 square at the left edge.
  const int top = row * (h + w) + 1;
  grid->Canvas->Brush->Color = colour;
  grid->Canvas->FillRect(vcl::Rect(1, top, h - 1, top + h - 2));
}

void CGrid::ToggleFit() { ToggleResultFit(grid_); }
void CGrid::FitColumns() { FitGridColumns(grid_); }
void CGrid::FitToHeaders() { FitGridToHeaders(grid_); }
