#include "cdic.h"

#include "lifetime.h"

CDic::CDic() { LifetimeLog().push_back("+CDic"); }
CDic::~CDic() { LifetimeLog().push_back("-CDic"); }
