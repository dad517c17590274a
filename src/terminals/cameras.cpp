#include "cameras.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "textbuf.h"

namespace {

constexpr double kFit = 0.1;  // a size fits when at most the other + 0.1

bool Fits(double size, double room) { return size <= room + kFit; }

// Whether execution k of the row fits the body: the inlet always sits on
// the front face C x H; the outlet on the side (L x H), the top or bottom
// (C x L) or the rear face (C x H).
bool ExecutionFits(const CSHCamRow& r, int k) {
  double s1 = r.s1, h1 = r.h1, s2 = r.s2, h2 = r.h2;
  double dL = r.dL, s3 = r.s3, h3 = r.h3;
  if (!Fits(s1, s3) || !Fits(h1, h3)) return false;
  switch (k) {
    case 1:
      return Fits(s2, dL) && Fits(h2, h3);
    case 2:
      return Fits(s2, s3) && Fits(h2, dL);
    default:
      return Fits(s2, s3) && Fits(h2, h3);
  }
}

char* FlagOf(CSHCamRow* r, int k) {
  return k == 1 ? r->Isp1 : k == 2 ? r->Isp2 : r->Isp3;
}

const char* PictureOf(const CSHCamRow& r, int k, bool supply) {
  if (k == 1) return supply ? r.JPG_P1 : r.JPG_V1;
  if (k == 2) return supply ? r.JPG_P2 : r.JPG_V2;
  return supply ? r.JPG_P3 : r.JPG_V3;
}

// Text of a fixed-width row field, NUL-terminated whatever the row holds.
template <size_t N>
void CopyField(char* dst, size_t size, const char (&src)[N]) {
  size_t n = strnlen(src, N);
  if (n >= size) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

bool Swapped(int16_t rotation) { return rotation != 0 && rotation != 2; }

double PlanDistance(const EndParams& a, const EndParams& b) {
  double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return std::hypot(ax - bx, ay - by);
}

}  // namespace

void MakeChamberExecution(CSHCamRow* row, CSHCam* out, int systemKind, int k) {
  const CSHCamRow& r = *row;
  CopyField(out->Marka, sizeof out->Marka, r.Marka);
  out->s1 = r.s1;
  out->h1 = r.h1;
  out->dR = r.dR;
  out->s2 = r.s2;
  out->h2 = r.h2;
  out->dR2 = r.dR2max;
  out->s3 = r.s3;
  out->h3 = r.h3;
  out->dL = r.dL;
  char* flag = FlagOf(row, k);
  if (!ExecutionFits(r, k)) {
    std::memset(flag, 0, 5);
    flag[0] = '0';
    out->code = kChamberNone;
  } else {
    const int16_t code = k == 1   ? int16_t{kChamberSide}
                         : k == 2 ? int16_t{kChamberTopBottom}
                                  : int16_t{kChamberRear};
    out->code =
        CatalogueMarkNumber(flag, 5) == 1 ? code : int16_t{kChamberNone};
  }
  out->Qmin = r.Qmin;
  out->Qmax = r.Qmax;
  const char* picture = PictureOf(r, k, systemKind == 1);
  size_t n = strnlen(picture, 50);
  std::memcpy(out->characteristic, picture, n);
  out->characteristic[n] = 0;
  out->material = CatalogueMarkNumber(r.idMarka, sizeof r.idMarka);
  out->m = r.m;
  out->p = r.p;
  if (out->code == kChamberNone) CopyText(out->Marka, "-");
}

bool SplitChamberRow(CSHCamRow* row, CSHCam* out1, CSHCam* out2, CSHCam* out3,
                     int systemKind) {
  MakeChamberExecution(row, out1, systemKind, 1);
  MakeChamberExecution(row, out2, systemKind, 2);
  MakeChamberExecution(row, out3, systemKind, 3);
  return out1->code != kChamberNone || out2->code != kChamberNone ||
         out3->code != kChamberNone;
}

ChamberSections GetChamberSections(const ElementParams& record) {
  ChamberSections s;
  s.A1 = record.end[0].A;
  s.B1 = record.end[0].B;
  s.A2 = record.end[1].A;
  s.B2 = record.end[1].B;
  s.A3 = record.end[2].A;
  s.B3 = record.end[2].B;
  if (Swapped(record.rotation)) {
    if (s.B1 >= kFit) std::swap(s.A1, s.B1);
    if (s.B2 >= kFit) std::swap(s.A2, s.B2);
    std::swap(s.A3, s.B3);
  }
  return s;
}

void SetChamberSections(ElementParams* record, const ChamberSections& s) {
  ChamberSections t = s;
  if (Swapped(record->rotation)) {
    if (t.B1 >= kFit) std::swap(t.A1, t.B1);
    if (t.B2 >= kFit) std::swap(t.A2, t.B2);
    std::swap(t.A3, t.B3);
  }
  record->end[0].A = t.A1;
  record->end[0].B = t.B1;
  record->end[1].A = t.A2;
  record->end[1].B = t.B2;
  record->end[2].A = t.A3;
  record->end[2].B = t.B3;
}

void ApplyChamberExecution(ElementParams* record, const CSHCam& e) {
  CopyText(record->mat.name, e.Marka);
  ChamberSections s;
  s.A1 = e.s1;
  s.B1 = e.h1;
  s.A2 = e.s2;
  s.B2 = e.h2;
  s.A3 = e.s3;
  s.B3 = e.h3;
  SetChamberSections(record, s);
  record->L = e.dL;
  record->R = e.dR;
  record->L3 = e.dR2;
  record->mass = static_cast<float>(e.m);
  record->p = static_cast<float>(e.p);
  record->mat.code = e.material;
}

bool SelectChamberExecution(ElementParams* record, const char* model,
                            std::vector<CSHCamRow> rows, int systemKind) {
  for (CSHCamRow& row : rows) {
    CSHCam e[3];
    if (!SplitChamberRow(&row, &e[0], &e[1], &e[2], systemKind)) continue;
    for (const CSHCam& x : e)
      if (x.code != kChamberNone && std::strcmp(x.Marka, model) == 0) {
        record->variant = x.code;
        ApplyChamberExecution(record, x);
        return true;
      }
  }
  return false;
}

bool SelectChamberByName(ElementParams* record, const char* model,
                         int systemKind) {
  if (std::strcmp(record->mat.name, model) == 0) return true;
  std::vector<CSHCamRow> rows;
  if (!ReadCatalogue(kChamberType, &rows)) return false;
  return SelectChamberExecution(record, model, std::move(rows), systemKind);
}

void FitChamberToGrille(ElementParams* chamber, ElementParams* grille) {
  ChamberSections s = GetChamberSections(*chamber);
  int16_t code = chamber->variant;
  if (code == kChamberRear) {
    chamber->binding = grille->binding;
    chamber->rotation = grille->rotation;
    chamber->side = grille->side;
  } else if (code == kChamberSide || code == kChamberTopBottom) {
    if (grille->binding == 1) {
      chamber->binding = 0;
      chamber->rotation = code == kChamberSide ? 1 : 0;
      chamber->side = grille->side;
      grille->rotation = chamber->rotation;
    } else {
      chamber->binding =
          (grille->rotation != 0) == (code == kChamberSide) ? 1 : 0;
      chamber->rotation = grille->rotation;
    }
  }
  SetChamberSections(chamber, s);
}

void FitGrilleToChamber(ElementParams* grille, const ElementParams& chamber) {
  grille->rotation = chamber.rotation;
  grille->binding =
      PlanDistance(chamber.end[1], chamber.end[2]) >= kFit ? 0 : 1;
  double z2 = chamber.end[1].z, z3 = chamber.end[2].z;
  grille->side = z2 > z3 ? 0 : 1;
}

void ChamberParamsForModel(const char* model, ElementParams* chamber,
                           const char* designation, const ElementParams& grille,
                           int systemKind) {
  if (chamber->mat.name[0] == 0) {
    ElementParams found;
    found.variant = kChamberNone;
    if (SelectChamberByName(&found, model, systemKind)) {
      CopyText(chamber->mat.name, model);
      chamber->variant = found.variant;
      for (int i = 0; i < 3; ++i) {
        chamber->end[i].A = found.end[i].A;
        chamber->end[i].B = found.end[i].B;
      }
      chamber->R = found.R;
      chamber->L3 = found.L3;
      chamber->L = found.L;
    }
  }
  CopyText(chamber->mat.text2, designation);
  ElementParams g = grille;  // the grille's own record stays as it is
  FitChamberToGrille(chamber, &g);
  chamber->mat.thickness = static_cast<float>(grille.end[2].A);
}
