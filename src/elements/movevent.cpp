#include "movevent.h"

#include "lifetime.h"

CMoveVent::CMoveVent() { LifetimeLog().push_back("+CMoveVent"); }
CMoveVent::~CMoveVent() { LifetimeLog().push_back("-CMoveVent"); }
