// The fan characteristic window: the characteristic of the chosen motor
// variant of a fan size, with the working point handed in by the fan
// dialog and the system curve through it; a click picks the working point
// on that curve.  "Сведения" shows the motor's data through the motor
// catalogue library Dvigra.rtw.
#pragma once

#include <string>
#include <vector>

#include "fanrows.h"
#include "formpaintdlg.h"

// One motor variant of the list.
struct CParamAeroX {
  char motor[40] = {};     // motor designation
  float power = 0;         // kW
  char picture[255] = {};  // characteristic picture name
};

class TFormPaint1 : public TFormPaint {
 public:
  explicit TFormPaint1(vcl::TComponent* owner);
  vcl::AnsiString ClassName() const override { return "TFormPaint1"; }

  vcl::TLabel* pLabelMotor = nullptr;  // "Типоразмер двигателя"
  vcl::TComboBox* pComboBoxMotor = nullptr;
  vcl::TEdit* pEditNMotor = nullptr;
  vcl::TButton* pButtonInfoMotor = nullptr;  // "Сведения"

  // Appends a variant when its characteristic is found (and so loaded).
  bool AddVariant(const char* motor, float power, const char* picture);
  void SetupFanWindow(int type, double flow, double pressure,
                      const vcl::AnsiString& context,
                      const vcl::AnsiString& designation,
                      const vcl::AnsiString& motor);
  void SelectMotorVariant(int item);
  void pComboBoxMotorChange();
  void pButtonInfoMotorClick();

  std::vector<CParamAeroX> Variants;
  CParamAeroX Current;
  vcl::AnsiString ContextText, Designation, MotorText;

 private:
  bool helpByKeyDown_ = false;
};

bool RunRadialFanCharacteristic(int type, int reserved, float* flow,
                                float* pressure, const vcl::AnsiString& context,
                                const vcl::AnsiString& designation,
                                vcl::AnsiString* motor,
                                std::vector<CRecordVentRad> rows);
bool RunFanCharacteristic(int type, int helpTopic, int reserved, float* flow,
                          float* pressure, const vcl::AnsiString& context,
                          const vcl::AnsiString& designation,
                          vcl::AnsiString* motor,
                          std::vector<CDtaComVent> rows);
