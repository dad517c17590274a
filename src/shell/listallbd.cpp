#include "listallbd.h"

#include "lifetime.h"

CListAllBD::CListAllBD() { LifetimeLog().push_back("+CListAllBD"); }
CListAllBD::~CListAllBD() { LifetimeLog().push_back("-CListAllBD"); }
