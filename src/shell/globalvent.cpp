#include "globalvent.h"

#include "lifetime.h"

CGlobalVent::CGlobalVent() { LifetimeLog().push_back("+CGlobalVent"); }
CGlobalVent::~CGlobalVent() { LifetimeLog().push_back("-CGlobalVent"); }
