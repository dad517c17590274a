// The connection-point registry as a command object uses it: the free ends
// of the current layer's elements.  The elements keep the registry itself
// (CArrVent), since reading an element's ends takes its class.
#pragma once

#include <memory>
#include <vector>

#include "elemparams.h"
#include "gdraft5.h"
#include "paramtest.h"

class ConnectionRegistry {
 public:
  virtual ~ConnectionRegistry() = default;

  // Forgets every end and deletes the end marks of the current layer.
  virtual void Clear() = 0;
  virtual int GetCount() const = 0;
  // The free ends in the order they were found.
  virtual const std::vector<ParamTest>& Ends() const = 0;
  // The first free end within `tolerance` of (x, y).
  virtual bool FindConnectionPoint(double x, double y, double tolerance,
                                   ParamTest* out) const = 0;
  // Files the ends of an element just placed: the ends it joins are no
  // longer free, its other ends are.
  virtual void AddElement(int type, HostRef object, ElementParams record) = 0;
  // Reads the ends of the current layer's elements (on a section layer,
  // as Rebuild does).
  virtual void Update() = 0;
  // Brings the ends up to what Clear and Update would give, reading again
  // only the elements the library changed since the last scan (Clear and
  // Update when the ends cannot follow: another layer, a section layer).
  virtual void Refresh() = 0;
  // Reads the ends of the current layer and of the system's other layers
  // that join it; false when the layers cannot be listed.
  virtual bool Rebuild() = 0;
  // Draws a mark at each free end that goes up or down.
  virtual void DrawEndSymbols() = 0;
  // Deletes every point object (the end marks) of the current layer.
  virtual void DeleteEndSymbols() = 0;

  // What the ends read since the last Clear belong to.
  virtual bool RoundDucts() const = 0;
  virtual bool RectDucts() const = 0;
  virtual bool AnyElement() const = 0;
};

// An empty registry for a new command object, of the element framework's
// class (given to the shell with the element families, factory.h).
std::unique_ptr<ConnectionRegistry> NewConnectionRegistry();
