// The continue dialog of command 104: the user picks a system of the
// drawing and one of its floors (or adds a floor), and the dialog makes
// that floor's system layer the working layer.
#pragma once

#include "contdlg.h"

class TSReVDlg : public TContDlg {
 public:
  TSReVDlg(vcl::TComponent* owner, const char* path);
  vcl::AnsiString ClassName() const override { return "TSReVDlg"; }

  vcl::TButton* pButtonNewLayer = nullptr;

 private:
  void BuildForm();
  void OkClick();
};

// -111 without showing anything when the drawing holds no system; else the
// modal result.  On OK: state := the dialog's state word, path := the
// chosen database, elevation := the duct-run elevation (mm) of the floor.
int RunContinueBuildDialog(char* path, double* elevation, int* state);
