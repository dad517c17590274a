// CCursor: an object placed through a host cursor process.  It owns the
// phantom that follows the cursor (a temporary host group holding one macro
// object) and turns it into a stored macro object on the last point.
#pragma once

#include <cstdint>

#include "gdraft5.h"

class CCursor {
 public:
  CCursor();
  virtual ~CCursor() = default;

  // Virtual operations, in slot order.
  virtual void AdjustPoint(double* x, double* y, bool final);
  virtual void SaveToObject(HostRef object);
  virtual void PlaceObject(HostRef object, double x, double y, double angle);
  virtual void UpdateObject(double x, double y, double angle, bool place,
                            bool save);
  virtual void Reset();
  virtual int OnCursorCallback(int command, double x, double y,
                               RequestInfo* info, CursorPreview* preview,
                               int dynamic);
  virtual int OnPlacementCallback(int command, double x, double y,
                                  RequestInfo* info, CursorPreview* preview,
                                  int dynamic);
  virtual int OnMenuCommand(int command);
  virtual int OnCursorMove(double x, double y, double angle, RequestInfo* info,
                           CursorPreview* preview);
  virtual void RebuildPhantom(double x, double y, double angle,
                              CursorPreview* preview);
  virtual void ClearPhantom(CursorPreview* preview);
  virtual int OnPointPicked(double x, double y, double angle, RequestInfo* info,
                            CursorPreview* preview);
  virtual int NextPoint();
  virtual double CalcAngle(double x1, double y1, double x2, double y2);
  virtual HostRef GetPhantom(int view, double x, double y, double angle,
                             bool place, bool save);
  virtual HostRef BuildPhantom(int view, double x, double y, double angle,
                               bool place, bool save);
  virtual HostRef CompleteAt(double x, double y, double angle,
                             CursorPreview* preview);
  virtual HostRef Commit(double x, double y, double angle);
  virtual HostRef CommitPhantom(double x, double y, double angle);
  virtual HostRef CreateObject(int view, double x, double y, double angle);
  virtual HostRef RecreateObject(int view, double x, double y, double angle,
                                 CursorPreview* preview);
  virtual int Draw(int view);
  virtual int StartPlacement(const char* title, int menu, const char* prompt);

  // The exported host callbacks forward here through the request's user.
  static int CallBackCur(int command, double* x, double* y, RequestInfo* info,
                         void* preview, int dynamic);
  static int CallBackPlac(int command, double* x, double* y, RequestInfo* info,
                          void* preview, int dynamic);

  HostRef PhantomGroup() const { return phantomGroup_; }
  HostRef PhantomObject() const { return phantomObject_; }
  double X() const { return x_; }
  double Y() const { return y_; }

 protected:
  // Forgets the phantom; deletes or releases what still exists.
  void DropPhantom();

  uint8_t forwarding_ = 1;
  int16_t pointsGiven_ = 0;
  uint8_t rebuild_ = 0;
  double x_ = 0, y_ = 0;
  double angle_ = 0;
  int32_t done_ = 0;
  HostRef phantomGroup_ = 0;
  HostRef phantomObject_ = 0;
};

// The host callbacks as the host calls them.
extern "C" RequestCallback CursorCallback();
extern "C" RequestCallback PlacementCallback();
