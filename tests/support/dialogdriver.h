// Drives the library's modal forms from a test as a person would: each form
// shown gets the next list of actions ("verb control arg", UTF-8), acted on
// its named controls.  Failures of an action fail the test with the line.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "vcl/controls.h"

// One action line: "set pEdit 12", "click pButtonOk", "expect pEdit text 1".
inline std::string Act(hostdrv::FormAccess& form, const std::string& line) {
  std::istringstream in(line);
  std::string verb, control, arg;
  in >> verb >> control;
  std::getline(in, arg);
  if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
  return form.Act(verb, control, arg);
}

class FormScript {
 public:
  using Step = std::function<void(hostdrv::FormAccess&)>;
  // Each shown form runs the next step; a form beyond them is cancelled.
  explicit FormScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    hostdrv::SetDialogDriver([this](hostdrv::FormAccess& f) {
      shown.push_back(f.FormName());
      if (next_ < steps_.size()) steps_[next_++](f);
    });
  }
  ~FormScript() { hostdrv::SetDialogDriver(nullptr); }
  std::vector<std::string> shown;

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
};

// A step made of action lines, each expected to succeed.
inline FormScript::Step Lines(std::vector<std::string> lines) {
  return [lines](hostdrv::FormAccess& f) {
    for (const auto& l : lines) EXPECT_EQ(Act(f, l), "") << l;
  };
}

// A step that clicks a control the form keeps hidden until its caller shows
// it (the round tee's branch-run button): shown and enabled first.
inline FormScript::Step ClickHidden(const std::string& name) {
  return [name](hostdrv::FormAccess& f) {
    vcl::TForm* form = vcl::Screen->ActiveForm();
    ASSERT_NE(form, nullptr);
    vcl::TControl* control = form->FindControl(name);
    ASSERT_NE(control, nullptr) << name;
    control->SetEnabled(true);
    control->SetVisible(true);
    EXPECT_EQ(Act(f, "click " + name), "");
  };
}
