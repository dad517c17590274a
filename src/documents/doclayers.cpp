/*
 * Gathers host objects into lists and walks the library elements on system layers. ObjectsOf
 * drains an iterator into a vector, while WalkSystemElements calls its visitor with the iterator
 * still open.
 */
#include "doclayers.h"

#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"

std::vector<HostRef> DocumentLayers() { return ObjectsOf(HIK_LAYERS, 0); }

std::vector<HostRef> ObjectsOf(int kind, HostRef owner) {
  std::vector<HostRef> out;
  HostRef it = HostCreateIterator(kind, owner);
  if (!it) return out;
  // 'F' fetches the first object and 'N' each following one; a zero reference ends the loop.
  for (HostRef o = HostIteratorNext(it, 'F'); o; o = HostIteratorNext(it, 'N'))
    if (HostObjectExists(o)) out.push_back(o);
  HostDeleteIterator(it);
  return out;
}

void WalkSystemElements(
    int kind, int number, bool all,
    const std::function<void(HostRef layer, HostRef object, int type)>& visit) {
  const HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  const int currentNumber = current ? HostLayerNumber(current) : 0;
  for (HostRef layer : DocumentLayers()) {
    int k = -1, n = -1;
    short section = 0;
    double value = 0;
    const int layerNumber = HostLayerNumber(layer);
    if (!GetLayerSystem(layerNumber, &k, &n, &section, &value)) continue;
    // With all set, kind and number are ignored, but a layer GetLayerSystem rejects is still
    // passed over.
    if (!all && (k != kind || n != number)) continue;
    HostSetCurrentLayer(layerNumber);
    HostRef it = HostCreateIterator(HIK_MACROS, layer);
    if (!it) continue;
    for (HostRef o = HostIteratorNext(it, 'F'); o;
         o = HostIteratorNext(it, 'N')) {
      HostHighlight(o, 0);
      const int32_t type = GlobalVent->GetElementType(o);
      if (type <= 0) continue;
      visit(layer, o, type);
    }
    HostDeleteIterator(it);
  }
  // Number 0 is set when no layer was current at the start.
  HostSetCurrentLayer(currentNumber);
}
