// Storing an element in its macro object and reading it back: the data
// block head, the library's own objects, rebuilding from a record.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cattr.h"
#include "cdic.h"
#include "drawjournal.h"
#include "element.h"
#include "elemname.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

bool AtLevel(double e) {
  return std::fabs(e - GlobalVent->referenceElevation) < 0.1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Data block
// ---------------------------------------------------------------------------
namespace {
// Sizes and coordinates a stored head can hold; anything else is damage.
bool Sound(double v, double limit) {
  return std::isfinite(v) && std::fabs(v) < limit;
}
bool HeadIsSound(const ElementDataHeader& h) {
  return Sound(h.x, 1e9) && Sound(h.y, 1e9) && Sound(h.z, 1e9) &&
         Sound(h.angle, 1e6) && Sound(h.A, 1e6) && Sound(h.B, 1e6) &&
         Sound(h.thickness, 1e6) && Sound(h.mass, 1e9) && Sound(h.p, 1e12);
}
}  // namespace

// The size has to match exactly. On false head_ keeps its former value, though the caller's block
// may already be overwritten.
bool CElement::ReadBlock(HostRef object, void* block, int size) {
  int stored = HostMacroDataSize(object);
  if (stored != size) return false;  // a short or foreign block
  if (HostReadMacroData(object, block, size) != size) return false;
  ElementDataHeader head;
  std::memcpy(&head, block, sizeof head);
  if (!HeadIsSound(head)) return false;
  head_ = head;
  return true;
}

// Overwrites the front of the block with head_, so PackHeader must run first and the class's own
// data has to lie behind the head.
void CElement::WriteBlock(HostRef object, void* block, int size, uint8_t flag) {
  std::memcpy(block, &head_, sizeof head_);
  std::string title = Dic ? Dic->GetText(3038).c_str() : "";
  HostWriteMacroDataEx(object, block, size, kLibraryPath, title.c_str(),
                       static_cast<int>(type_), flag);
  NoteDrawingChange(object);
}

// Raises z from the reference level by half a section height in the cases listed. With the level
// at 3000, a rectangular duct of B 300 and binding 0 goes from 3000 to 3150; a second call finds
// 3150 off the level and changes nothing.
void CElement::AdjustStoredElevation() {
  ElementParams& p = params_;
  double E = p.z;
  double B1 = p.end[0].B, B2 = p.end[1].B;
  switch (type_) {
    case kRectDuct:
    case kRectDamper:
    case kRectSOffset:
      if (p.binding == 0 && AtLevel(E)) E += B1 / 2;
      break;
    case kRectRoundTransition:
      if (p.binding == 0 && AtLevel(E) && p.bindPoint != 2) E += B1 / 2;
      break;
    case kRectElbow90:
    case kRectElbow45:
      if (p.rotation == 0 && AtLevel(E)) E += B1 / 2;
      if (p.rotation == 1 && AtLevel(E) && p.bindPoint == 1) E += B1 / 2;
      break;
    case kRectTee: {
      bool rotated = p.rotation != 0;  // the variant rotation of the record
      if (p.binding == 0 && AtLevel(E) && !(rotated && p.bindPoint == 2))
        E += B1 / 2;
      else if (p.binding == 1 && AtLevel(E) && p.bindPoint == 2)
        E += B2 / 2;
      break;
    }
    case kRectTransition:
      if (p.binding == 0 && AtLevel(E)) E += p.bindPoint == 1 ? B1 / 2 : B2 / 2;
      break;
    case kPlenumChamber:
    case kRectSilencer:
    case kRoundSilencer:
      // These take z from the view and let AdjustAxisElevation work on it. The return is needed:
      // falling through to p.z = E would put the old elevation back.
      p.z = GetViewElevation();
      AdjustAxisElevation();
      return;
    case kRoundDuct:
    case kRoundElbow90:
    case kRoundTee:
    case kRoundTransition:
    case kCeilingDiffuser:
    case kRoundDamper:
    case kRoundElbow45:
    case kRadialFan:
    case kRectInsert:
    case kRoundInsert:
    case kRectTap:
    case kRoundTap:
    case kGrille:
    case kAxialFan:
    case kRoofFan:
    case kRectDuctFan:
    case kRoundDuctFan:
    case kRectFireDamper:
    case kRoundFireDamper:
    case kDuctRun:
      break;
  }
  p.z = E;
}

void CElement::PackHeader() {
  ElementParams& p = params_;
  if (std::fabs(x_) < 0.01 && std::fabs(p.x) > 0.01) x_ = p.x;
  if (std::fabs(y_) < 0.01 && std::fabs(p.y) > 0.01) y_ = p.y;
  head_.x = x_;
  head_.y = y_;
  head_.angle = static_cast<float>(p.angle);
  head_.A = static_cast<float>(p.end[0].A);
  head_.B = static_cast<float>(p.end[0].B);
  // Insulation travels inside the sizes: a minus sign on A marks it, A's fraction holds the
  // thickness in thousandths and B's the code in hundredths. Sizes 500 and 300 with thickness 50
  // and code 7 are stored as -500.05 and 300.07.
  if (IsInsulated()) {
    head_.A =
        -static_cast<float>(std::trunc(p.end[0].A) + insulThickness_ * 0.001);
    head_.B = static_cast<float>(std::trunc(p.end[0].B) + insulCode_ * 0.01);
  }
  head_.zero = 0;
  head_.placeMode = p.placeMode;
  head_.rotation = p.rotation;
  head_.side = p.side;
  head_.binding = p.binding;
  head_.bindPoint = p.bindPoint;
  head_.mounting = p.mounting;
  head_.matCode = static_cast<int16_t>(p.mat.code);
  head_.thickness = p.mat.thickness;
  // A duct or fitting stores the mass of what it is now: sizes taken over
  // from a neighbour after its dialog count again.
  if (ElemTypeHas(static_cast<int>(type_), kDuctworkType)) CalcAreaMass(&p);
  head_.mass = p.mass;
  head_.p = p.p;
  if (GlobalVent && GlobalVent->ProjConfig().database[0]) {
    char name[20];
    if (GlobalVent->GetDatabaseName(name)) CopyText(head_.database, name);
  }
  bool plan = layer_.section == 0;
  bool settled = GlobalVent && GlobalVent->elevationSettled;
  bool handled22 = false;
  // An element cut into a duct took the duct's axis elevation: it stays
  // on the axis whatever the last search for an end found.
  bool onDuctAxis = committing_ && p.inDuct;
  if (plan && !settled && !onDuctAxis) {
    AdjustStoredElevation();
    // AdjustStoredElevation has already taken the plenum's elevation from the view; the flag keeps
    // the commit branch below from applying AdjustAxisElevation again.
    handled22 = type_ == kPlenumChamber;
  }
  double E = p.z;
  head_.z = E;
  if (committing_) {
    // The record's z stays as it is; only the head gets the view's elevation, plus half of B in
    // plan with binding 0. E is left without that half, so for B 200 elevationOffset_ comes out as
    // 100.
    if ((type_ == kCeilingDiffuser || type_ == kGrille) && !p.inDuct) {
      E = GetViewElevation();
      head_.z = E + ((plan && p.binding == 0) ? p.end[0].B / 2 : 0);
    } else if (type_ == kPlenumChamber && !handled22) {
      p.z = GetViewElevation();
      AdjustAxisElevation();
      E = p.z;
      head_.z = E;
    } else if ((type_ >= kAxialFan && type_ <= kRoundDuctFan) ||
               type_ == kRectSilencer || type_ == kRoundSilencer) {
      E = GetViewElevation();
      head_.z = E;
    }
  }
  elevationOffset_ = static_cast<float>(head_.z - E);
}

void CElement::SaveToObject(HostRef object) {
  PackHeader();
  WriteUserData(object, 4);
}

// Turns a head_ freshly read by ReadUserData into the record. The class data is unpacked before
// the mass is counted, because the count works on the record.
void CElement::UnpackHeader() {
  ElementParams& p = params_;
  p.x = x_ = head_.x;
  p.y = y_ = head_.y;
  p.z = head_.z;
  p.angle = head_.angle;
  p.end[0].A = std::trunc(std::fabs(head_.A) + 0.5);
  p.end[0].B = std::fabs(std::trunc(head_.B + 0.5));
  // Reverses the coding of PackHeader: the fraction of 500.05 times 1000 is thickness 50, that of
  // 300.07 times 100 is code 7. Adding 0.5 before truncation keeps a float fraction just under
  // 0.07 from becoming code 6. head_.A loses its sign here, so a second run on the same head would
  // find no insulation.
  if (head_.A >= -1) {
    insulThickness_ = 0;
    insulCode_ = 0;
  } else {
    float a = std::fabs(head_.A);
    head_.A = a;
    insulThickness_ = (a - std::trunc(a)) * 1000.0f;
    insulCode_ = static_cast<int32_t>(
        std::trunc((head_.B - std::trunc(head_.B)) * 100 + 0.5));
  }
  p.placeMode = head_.placeMode;
  p.rotation = head_.rotation;
  p.side = head_.side;
  p.binding = head_.binding;
  p.bindPoint = head_.bindPoint;
  p.mounting = head_.mounting;
  p.mass = head_.mass;
  p.p = head_.p;
  std::memset(p.database, 0, sizeof p.database);
  std::memcpy(p.database, head_.database, sizeof head_.database);
  p.database[sizeof head_.database - 1] = 0;
  p.mat.code = head_.matCode;
  p.mat.thickness = head_.thickness;
  p.massFromCat = 0;  // the block has no room for it
  UnpackClassData();
  CalcAreaMass(&p);
  // CalcAreaMass has just replaced p.mass by the counted one, so the stored mass is passed from
  // head_.
  if (ElemTypeHas(static_cast<int>(type_), kDuctworkType))
    KeepCatalogueMass(head_.mass);
  // Reading an element also points the project at the database its head names, if that can be
  // found; callers who must not change it clear databaseSwitching first.
  if (GlobalVent && GlobalVent->databaseSwitching && p.database[0]) {
    char path[255];
    if (GlobalVent->FindDatabase(p.database, path))
      CopyText(GlobalVent->ProjConfig().database, path);
  }
  SetEndDirections();
}

// ---------------------------------------------------------------------------
// Reading back
// ---------------------------------------------------------------------------
void CElement::KeepCatalogueMass(float stored) {
  ElementParams& p = params_;
  if (!std::isfinite(stored) || stored <= 0 || stored >= 1e7f) return;
  // For a counted mass of 10 the tolerance is 0.006: a stored 10.004 passes as rounding, 10.1 as a
  // catalogue row's mass.
  if (std::fabs(stored - p.mass) <= 0.005f + 1e-4f * std::fabs(p.mass)) return;
  p.mass = stored;
  // Without a thickness and a density there is no sheet to relate a row's mass to, so the stored
  // mass is kept but not marked as a row's.
  if (p.mat.thickness <= 0.001f || p.mat.density <= 0.001f) return;
  p.massFromCat = 1;
  p.catMass = stored;
  p.catThickness = p.mat.thickness;
  p.catDensity = p.mat.density;
}

bool CElement::LoadFromCurrentObject() { return LoadFromObject(0); }

bool CElement::LoadFromObject(HostRef object) {
  head_ = ElementDataHeader();
  if (object == 0) object = HostEditedMacro();
  if (!IsOwnMacroObject(object, static_cast<int>(type_))) return false;
  if (!ReadUserData(object)) return false;
  UnpackHeader();
  return true;
}

// Works in the element's own record, which is overwritten, and copies it out at the end;
// RebuildObject uses that to refresh params_. The angle is the host's whenever the host knows the
// placement; takePoint only chooses between the host's point and the one in the block.
ElementParams* ReadElementFromObject(ElementParams* out, CElement* element,
                                     HostRef object, bool takePoint,
                                     bool keepFlag) {
  // Unless keepFlag is set, the load runs with database switching off, and the flag is 1
  // afterwards whatever it was before.
  if (!keepFlag && GlobalVent) GlobalVent->databaseSwitching = 0;
  ElementParams& p = element->Params();
  p.Clear();
  const bool read = element->LoadFromObject(object);
  double bx = p.x, by = p.y;
  double x = 0, y = 0, a = 0;
  if (HostGetMacroPlacement(object, &x, &y, &a)) {
    p.x = x;
    p.y = y;
    p.angle = a;
  }
  if (!takePoint) {
    p.x = bx;
    p.y = by;
  }
  element->ComputeEnds(-1);
  const ParamView& layer = element->Layer();
  if (layer.section) {
    for (auto& e : p.end)
      if (std::fabs(std::fabs(e.z) - std::fabs(layer.coefficient)) > 2 &&
          std::abs(e.dirCode) > 0)
        e.dirCode = -2;
  }
  if (!keepFlag && GlobalVent) GlobalVent->databaseSwitching = 1;
  *out = p;
  return read ? out : nullptr;
}

// The result tells whether the element is insulated, not whether it was read; that goes to read,
// which may be null. When no element of the type can be made, *out stays cleared.
bool ReadElementRecord(int type, HostRef object, ElementParams* out,
                       bool useObjectPoint, bool keepReadingFlag, bool* read) {
  out->Clear();
  if (read) *read = false;
  std::unique_ptr<CElement> e(
      GlobalVent->CreateElement(static_cast<uint32_t>(type)));
  if (!e) return false;
  ElementParams temp;
  bool ok = ReadElementFromObject(&temp, e.get(), object, useObjectPoint,
                                  keepReadingFlag) != nullptr;
  if (read) *read = ok;
  *out = temp;
  return e->IsInsulated();
}

void WriteElementRecord(int type, HostRef object, ElementParams record,
                        bool commit) {
  std::unique_ptr<CElement> e(
      GlobalVent->CreateElement(static_cast<uint32_t>(type)));
  if (!e) return;
  e->StoreParamsInObject(record, object);
  if (commit) e->CommitAtRecordPoint();
}

std::string ElementMessageName(int type, HostRef object) {
  char name[255] = {};
  if (Dic) CMainVent::GetTypeName(type, name);
  std::string text = name[0] ? name : std::to_string(type);
  double x = 0, y = 0, a = 0;
  if (HostGetMacroPlacement(object, &x, &y, &a)) {
    char at[64];
    std::snprintf(at, sizeof at, " (%.0f; %.0f)", x, y);
    text += at;
  }
  return text;
}

void ReportUnreadableElement(int type, HostRef object) {
  std::string text = Dic ? Dic->GetStr(ids::kUnreadableElementText) : "";
  text += " " + ElementMessageName(type, object);
  HostErrorMessage(text.c_str());
}

// ---------------------------------------------------------------------------
// Rebuilding from a record
// ---------------------------------------------------------------------------
bool CElement::PlacementMatches(ElementParams* t) {
  int16_t bind = params_.bindPoint;
  ElementParams keep = params_;
  ComputeEnds(-1);
  params_.bindPoint = bind;
  bool ok = true;
  for (int i = 0; i < 2 && ok; ++i)
    ok = std::fabs(params_.end[i].x - t->end[i].x) < 10 &&
         std::fabs(params_.end[i].y - t->end[i].y) < 10 &&
         std::fabs(params_.end[i].z - t->end[i].z) < 10;
  ok = ok && End3Matches(t);
  if (!ok) {
    // The ends of a failed try are not kept.
    ElementParams tried = params_;
    params_ = keep;
    params_.binding = tried.binding;
  }
  return ok;
}

// Searches angle, binding, rotation and side until PlacementMatches succeeds, with params_ left at
// the matching pose. With lastBinding_ and lastRotation_ both 1, each angle takes up to 2 x (1 + 2
// x 2) = 10 tries. On failure params_ stays turned and altered, so the caller must restore it.
bool CElement::FindOrientation(ElementParams target) {
  double step = lastBinding_ > 1 ? 45.0 : 90.0;
  int steps = lastBinding_ > 1 ? 8 : 4;
  ElementParams base = params_;
  // The round at s == steps closes the circle: from 30 degrees the angles are 30, -60, -150, -240
  // and -330, the last equal to the first.
  for (int s = 0; s <= steps; ++s) {
    for (int j = 0; j <= lastBinding_; ++j) {
      double a1, b1, a2, b2;
      GetSectionSizes(&a1, &b1, &a2, &b2);
      params_.binding = static_cast<int16_t>(j);
      SetSectionSizes(a1, b1, a2, b2);
      ElementParams before = params_;
      if (PlacementMatches(&target)) return true;
      params_ = before;
      for (int k = 0; k <= lastRotation_; ++k) {
        GetSectionSizes(&a1, &b1, &a2, &b2);
        params_.rotation = static_cast<int16_t>(k);
        SetSectionSizes(a1, b1, a2, b2);
        for (int side = 0; side <= 1; ++side) {
          params_.side = static_cast<int16_t>(side);
          ElementParams tryRecord = params_;
          if (PlacementMatches(&target)) return true;
          params_ = tryRecord;
        }
      }
    }
    params_.angle -= step;
  }
  (void)base;
  return false;
}

// Moves the insertion point to the other end and swaps the points of ends 1 and 2, so the bound
// end lies at the insertion again. Bound by end 1, from (0, 0) to (1000, 0), the element is then
// inserted at (1000, 0) with end 2 at (0, 0). Sizes stay with their end numbers, and other bind
// points change nothing.
void SwapEndsByBindingPoint(ElementParams* r) {
  auto swapPoints = [&]() {
    PACKED_SWAP(r->end[0].x, r->end[1].x);
    PACKED_SWAP(r->end[0].y, r->end[1].y);
    PACKED_SWAP(r->end[0].z, r->end[1].z);
  };
  if (r->bindPoint == 1) {
    r->x = r->end[1].x;
    r->y = r->end[1].y;
    swapPoints();
  } else if (r->bindPoint == 2) {
    r->x = r->end[0].x;
    r->y = r->end[0].y;
    swapPoints();
  }
}

// Looks for a pose whose ends match the record in up to three searches: as given, with the ends
// turned, and bound by another end. On success a new object is drawn and read back into the
// record; with keep false it is deleted again, so only the record is gained. On failure nothing is
// drawn and the record stays as passed. The old object is not removed here, only its id is read.
bool CElement::RebuildObject(HostRef old, ElementParams* record, bool keep,
                             int number) {
  params_ = *record;
  const ElementParams copy = *record;
  bool found = FindOrientation(*record);
  auto moveInsertion = [&](int end) {
    params_.x = params_.end[end].x;
    params_.y = params_.end[end].y;
  };
  if (!found) {
    params_ = copy;
    ElementParams turned = copy;
    switch (type_) {
      case kRectTee:
      case kRoundTee:
        turned.bindPoint = 2;
        turned.x = turned.end[1].x;
        turned.y = turned.end[1].y;
        PACKED_SWAP(turned.end[0].x, turned.end[2].x);
        PACKED_SWAP(turned.end[0].y, turned.end[2].y);
        PACKED_SWAP(turned.end[0].z, turned.end[2].z);
        break;
      case kRectSOffset:
        turned.end[2].x = turned.x4;
        turned.end[2].y = turned.y4;
        turned.end[2].z = turned.z4;
        SwapEndsByBindingPoint(&turned);
        break;
      case kRectDuct:
      case kRectElbow90:
      case kRoundDuct:
      case kRoundElbow90:
      case kRectDamper:
      case kRoundDamper:
      case kRectElbow45:
      case kRoundElbow45:
      case kAxialFan:
      case kRoofFan:
      case kRectSilencer:
      case kRoundSilencer:
        SwapEndsByBindingPoint(&turned);
        break;
      case kRectTransition:
      case kRectRoundTransition:
      case kRoundTransition:
      case kCeilingDiffuser:
      case kRadialFan:
      case kRectInsert:
      case kRoundInsert:
      case kRectTap:
      case kRoundTap:
      case kGrille:
      case kPlenumChamber:
      case kRectDuctFan:
      case kRoundDuctFan:
      case kRectFireDamper:
      case kRoundFireDamper:
      case kDuctRun:
        break;
    }
    params_ = turned;
    found = FindOrientation(turned);
  }
  if (!found) {
    params_ = copy;
    bool retry = true;
    switch (type_) {
      case kRectElbow90:
      case kRoundElbow90:
      case kRectElbow45:
      case kRoundElbow45:
      case kAxialFan:
      case kRoofFan:
        params_.bindPoint = params_.bindPoint == 1 ? 2 : 1;
        moveInsertion(params_.bindPoint - 1);
        break;
      case kRectTee:
      case kRoundTee:
        // Bound by end 2, a tee has no opposite end to change to, so the third search is skipped
        // and found stays false.
        if (params_.bindPoint == 2) {
          retry = false;
        } else {
          params_.bindPoint = params_.bindPoint == 1 ? 3 : 1;
          moveInsertion(params_.bindPoint - 1);
          PACKED_SWAP(params_.end[0].x, params_.end[2].x);
          PACKED_SWAP(params_.end[0].y, params_.end[2].y);
          PACKED_SWAP(params_.end[0].z, params_.end[2].z);
        }
        break;
      case kRectDuct:
      case kRectTransition:
      case kRectRoundTransition:
      case kRoundDuct:
      case kRoundTransition:
      case kCeilingDiffuser:
      case kRectDamper:
      case kRoundDamper:
      case kRadialFan:
      case kRectInsert:
      case kRoundInsert:
      case kRectTap:
      case kRoundTap:
      case kRectSOffset:
      case kGrille:
      case kPlenumChamber:
      case kRectDuctFan:
      case kRoundDuctFan:
      case kRectFireDamper:
      case kRoundFireDamper:
      case kRectSilencer:
      case kRoundSilencer:
      case kDuctRun:
        break;
    }
    if (retry) {
      ElementParams target = params_;
      found = FindOrientation(target);
    }
  }
  if (!found) {
    params_ = copy;
    return false;
  }
  HostBeginMacro(0);
  Draw(0);
  HostRef object = HostEndCompound();
  PlaceDrawingMacro(object, params_.x, params_.y, params_.angle, 0);
  // PackHeader stores x_ and y_ rather than the record's point, so both must be set before
  // SaveToObject.
  x_ = params_.x;
  y_ = params_.y;
  SaveToObject(object);
  // Reading into this element refreshes params_ from what was stored; scratch only satisfies the
  // call.
  ElementParams scratch;
  ReadElementFromObject(&scratch, this, object, true, false);
  *record = params_;
  if (keep) {
    if (number >= 0) HostSetObjectNumber(object, number);
    // Only ducts and taps pass on the id of the old object, and a value of 1 or less counts as
    // none.
    if (type_ == kRectDuct || type_ == kRoundDuct || type_ == kRectTap ||
        type_ == kRoundTap) {
      CAttr attr;
      double id = attr.ReadId(old);
      if (id > 1) attr.WriteId(object, id);
    }
  } else {
    DeleteDrawingObject(object);
  }
  return true;
}

// Commits the element at the record's point and reads it back into *out. With keep false the
// object and the phantom group are removed again and both handles zeroed, so nothing later uses
// them.
void CElement::CreateAndReadBack(ElementParams* out, bool keep, int number) {
  HostRef o = Commit(params_.x, params_.y, params_.angle);
  phantomObject_ = o;
  ElementParams scratch;
  ReadElementFromObject(&scratch, this, o, true, false);
  *out = params_;
  if (keep) {
    if (number >= 0) HostSetObjectNumber(o, number);
  } else {
    if (o && HostObjectExists(o)) DeleteDrawingObject(o);
    if (phantomGroup_ && HostObjectExists(phantomGroup_))
      HostReleaseGroup(phantomGroup_);
    phantomObject_ = phantomGroup_ = 0;
  }
}

// Draws the element anew into a temporary group t and copies it into the target set on g, the
// group holding the object. The order counts: the target must be set before the copy and restored
// after it, and t is released last.
void CElement::RedrawObject(HostRef object) {
  HostRef g = HostOpenGroup(0);
  HostRef circle = HostDrawCircle(0, 0, 0.1, 1);
  HostCloseGroup();
  HostAddToGroup(g, object);
  HostRemoveFromGroup(g, circle);
  DeleteDrawingObject(circle);
  SetGroupTarget(g, 0);
  HostRef t = HostOpenGroup(1);
  HostBeginLocalFrame(params_.x, params_.y, params_.angle, 1.0);
  Draw(5);
  HostEndLocalFrame();
  HostCloseGroup();
  HostCopyGroupInto(0, t, 1);
  NoteDrawingChange(object);
  CommitDrawingGroup(RestoreGroupTarget());
  HostReleaseGroup(t);
}
