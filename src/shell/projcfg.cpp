#include "projcfg.h"

bool RunProjectConfigDialog(ProjectConfig* config) {
  (void)config;
  return false;
}
