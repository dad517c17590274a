#include "doccontext.h"

#include "cdic.h"
#include "elemname.h"
#include "lifetime.h"
#include "strids.h"

void DocContext::NoteUnreadable(int type, HostRef object) {
  ++unreadableElements;
  // A drawing may hold many: the first ones are named, the count says all.
  constexpr size_t kNamed = 20;
  if (unreadableNames.size() < kNamed)
    unreadableNames.push_back(ElementMessageName(type, object));
}

void DocContext::ReportUnreadable() {
  if (unreadableElements <= 0) return;
  std::string text = Dic->GetText(ids::kUnreadableElementsText).c_str();
  text += " " + std::to_string(unreadableElements);
  for (const std::string& name : unreadableNames) text += "\n" + name;
  if (unreadableNames.size() < static_cast<size_t>(unreadableElements))
    text += "\n...";
  HostErrorMessage(text.c_str());
  unreadableElements = 0;
  unreadableNames.clear();
}
