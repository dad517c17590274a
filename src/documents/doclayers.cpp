#include "doclayers.h"

std::vector<HostRef> DocumentLayers() { return ObjectsOf(HIK_LAYERS, 0); }

std::vector<HostRef> ObjectsOf(int kind, HostRef owner) {
  std::vector<HostRef> out;
  HostRef it = HostCreateIterator(kind, owner);
  if (!it) return out;
  for (HostRef o = HostIteratorNext(it, 'F'); o; o = HostIteratorNext(it, 'N'))
    if (HostObjectExists(o)) out.push_back(o);
  HostDeleteIterator(it);
  return out;
}
