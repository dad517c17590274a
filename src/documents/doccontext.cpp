#include "doccontext.h"

#include "cdic.h"
#include "elemname.h"
#include "lifetime.h"
#include "strids.h"

void UnreadableNotes::Note(int type, HostRef object) {
  ++count;
  // A drawing may hold many: the first ones are named, the count says all.
  constexpr size_t kNamed = 20;
  if (names.size() < kNamed) names.push_back(ElementMessageName(type, object));
}

void UnreadableNotes::Report() {
  if (count <= 0) return;
  std::string text = Dic->GetText(ids::kUnreadableElementsText).c_str();
  text += " " + std::to_string(count);
  for (const std::string& name : names) text += "\n" + name;
  if (names.size() < static_cast<size_t>(count)) text += "\n...";
  HostErrorMessage(text.c_str());
  count = 0;
  names.clear();
}
