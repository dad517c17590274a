// Catalogue rows of any content: a straight-duct table written from the
// input and read back through the library's readers, with guard bytes
// after each row record.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cameras.h"
#include "catalogue.h"
#include "constduct.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "harness.h"
#include "mainvent.h"
#include "plaphcir.h"
#include "reshetkas.h"
#include "soundstop.h"
#include "stopfire.h"
#include "textbuf.h"
#include "ventcnl.h"
#include "ventos.h"
#include "ventrad.h"
#include "ventroof.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

namespace {
template <class Row>
void ReadAll(int type) {
  struct Guarded {
    Row row;
    uint8_t guard[64];
  } g;
  std::memset(g.guard, 0xA5, sizeof g.guard);
  int source = 0, relation = 0;
  if (!OpenCatalogue<Row>(type, &source, &relation)) return;
  for (int i = 0; i < 10000 && ReadCatalogueRow(source, relation, &g.row); ++i)
    for (uint8_t b : g.guard) FUZZ_CHECK(b == 0xA5);
  CloseCatalogue(source, relation);
}

// The same through a fan table's own opener, each row passed on as the
// dialogs take it.
template <class Row, class Each>
void ReadFanRows(bool (*open)(int, int*, int*), int type, Each each) {
  struct Guarded {
    Row row;
    uint8_t guard[64];
  } g;
  std::memset(g.guard, 0xA5, sizeof g.guard);
  int source = 0, relation = 0;
  if (!open(type, &source, &relation)) return;
  for (int i = 0; i < 10000 && ReadCatalogueRow(source, relation, &g.row);
       ++i) {
    for (uint8_t b : g.guard) FUZZ_CHECK(b == 0xA5);
    each(g.row);
  }
  CloseCatalogue(source, relation);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  hostdrv::NewDocument(HOST_DOC_MODEL);
  const std::string base = (fuzz::Root() / "Fuzz").string();
  std::ofstream(base + ".pbd") << "fuzz\n";
  // The same rows stand as every element type's table.
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    if (!IsElementType(t)) continue;
    char ext[8];
    std::snprintf(ext, sizeof ext, t < 10 ? ".l0%i" : ".l%i", t);
    std::ofstream out(base + ext, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data),
              static_cast<std::streamsize>(size));
  }
  CopyText(GlobalVent->ProjConfig().database, base.c_str());
  CMainVent cmd;
  CurrentCommand = &cmd;
  ReadAll<CSHconR>(1);
  ReadAll<CSHconC>(6);
  // The roof and duct fan tables as their dialogs read them.
  ReadFanRows<CDtaRoofVent>(OpenRoofFanCatalogue, 24, [](CDtaRoofVent r) {
    ExchangeRoofFanCodes(&r);
    const CDtaComVent common = CommonRowOf(r);
    FUZZ_CHECK(memchr(common.JPG, 0, sizeof common.JPG) ||
               !memchr(r.JPG, 0, sizeof r.JPG));
  });
  ReadFanRows<CDtaComVent>(OpenRectDuctFanCatalogue, 25,
                           [](const CDtaComVent&) {});
  ReadFanRows<CDtaCnlVent>(OpenRoundDuctFanCatalogue, 26,
                           [](const CDtaCnlVent& r) {
                             CDtaComVent common;
                             ConvertRoundDuctFanRow(&common, r);
                           });
  // The radial and axial fan tables through their own openers.
  ReadFanRows<CRecordVentRad>(OpenFanCatalogue, kRadialFan,
                              [](const CRecordVentRad&) {});
  ReadFanRows<CDtaOsVent>(OpenAxialFanCatalogue, kAxialFan,
                          [](const CDtaOsVent& r) { CommonRowOf(r); });
  // The fire damper and silencer tables as their dialogs read them: each
  // row converted to the record the dialog keeps, its texts bounded.
  auto bounded = [](const char* text, size_t size) {
    FUZZ_CHECK(memchr(text, 0, size) != nullptr);
  };
  auto damper = [&](const CRecordSFX& r) {
    bounded(r.MK_STOP, sizeof r.MK_STOP);
    bounded(r.To, sizeof r.To);
    bounded(r.MK_Motor, sizeof r.MK_Motor);
    bounded(r.JPG, sizeof r.JPG);
  };
  ReadFanRows<CStopFireRectRow>(
      OpenCatalogue<CStopFireRectRow>, kRectFireDamper,
      [&](const CStopFireRectRow& r) { damper(FireDamperRecordOf(r)); });
  ReadFanRows<CStopFireCirRow>(
      OpenCatalogue<CStopFireCirRow>, kRoundFireDamper,
      [&](const CStopFireCirRow& r) { damper(FireDamperRecordOf(r)); });
  auto silencer = [&](const CSHSoundStopCom& r) {
    bounded(r.MK, sizeof r.MK);
    bounded(r.JPG, sizeof r.JPG);
  };
  ReadFanRows<CSHSoundStopRect>(
      OpenCatalogue<CSHSoundStopRect>, kRectSilencer,
      [&](const CSHSoundStopRect& r) { silencer(SilencerRecordOf(r)); });
  ReadFanRows<CSHSoundStopCir>(
      OpenCatalogue<CSHSoundStopCir>, kRoundSilencer,
      [&](const CSHSoundStopCir& r) { silencer(SilencerRecordOf(r)); });
  for (int t : {kRectFireDamper, kRoundFireDamper}) {
    std::vector<CRecordSFX> rows;
    if (ReadFireDamperCatalogue(t, &rows))
      for (const CRecordSFX& r : rows) {
        damper(r);
        ElementParams p;
        SetFireDamperParams(&p, &r);
        if (HostRef g = CStopFireX::BuildPreviewGroup(p, t))
          HostReleaseGroup(g);
      }
  }
  for (int t : {kRectSilencer, kRoundSilencer}) {
    std::vector<CSHSoundStopCom> rows;
    if (ReadSilencerCatalogue(t, &rows))
      for (const CSHSoundStopCom& r : rows) silencer(r);
  }
  ReadAll<CSHCamRow>(kChamberType);
  // Chamber rows split into their executions and chosen by name.
  for (CSHCamRow row : ReadCatalogue<CSHCamRow>(kChamberType)) {
    CSHCam e[3];
    if (SplitChamberRow(&row, &e[0], &e[1], &e[2], 1)) {
      ElementParams chamber;
      SelectChamberByName(&chamber, e[0].Marka, 0);
    }
  }
  // Grille rows loaded by flow kind and chosen by the flow of one grille.
  ReadAll<CSHResh>(kGrille);
  std::vector<CSHResh> grilles;
  if (LoadGrilleRows(1, &grilles))
    for (double q : {0.0, 250.0, 1e12}) {
      std::string designation;
      GrilleSelection s = SelectGrilleRows(grilles, 0, q, &designation);
      if (s.fitting.empty()) GrilleNotFoundText(s);
    }
  // Diffuser rows mapped to grille rows and chosen the same way.
  ReadAll<CSHPlaph>(kCeilingDiffuser);
  std::vector<CSHResh> diffusers;
  if (LoadDiffuserRows(1, &diffusers))
    for (const CSHResh& row : diffusers) {
      DiffuserShapeOf(row);
      std::string designation;
      SelectGrilleRows(diffusers, 0, row.Qmin, &designation);
    }
  CConstRect rect;
  rect.Params().end[0].A = 500;
  rect.Params().end[0].B = 300;
  rect.FindCatalogueRecord(1);
  CConstCir round;
  round.Params().end[0].A = 200;
  round.FindCatalogueRecord(1);
  // Every element class looks its row up in the same rows.
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(t));
    if (!e) continue;
    for (int16_t rotation : {0, 1}) {
      ElementParams& p = e->Params();
      p.end[0].A = p.end[1].A = p.end[2].A = 400;
      p.end[0].B = p.end[1].B = p.end[2].B = t == 6 ? 0 : 200;
      p.L = 500;
      p.rotation = rotation;
      p.variant = 90;
      e->FindCatalogueRecord(1);
    }
    delete e;
  }
  CurrentCommand = nullptr;
  return 0;
}
