// Command 108: floor plans per chosen level, per system plan layer (all
// systems) or of the current layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gdraft5.h"

class DocContext;
namespace vcl {
class TStringList;
}

// "План_системы_П1_на_отметке_3.000_(Этаж 1).cdw" in the project folder.
std::string FloorPlanFileName(const std::string& designation, double elevation,
                              const std::string& label);
// "Этаж 1_План_системы_П1_В2.cdw" in the project folder.
std::string LevelPlanFileName(const std::string& level,
                              const std::vector<std::string>& designations);
// "Этаж 1. План системы вентиляции П1." or, for several systems,
// "Этаж 1. План систем вентиляции П1, В2.".
std::string LevelPlanTitle(const std::string& level,
                           const std::vector<std::string>& designations);

// The plans the floor-plan dialog asked for: one per chosen level, one per
// system plan layer (all systems) or the plan of the current layer; the
// first two restore the layer states and the current layer afterwards.
void BuildFloorPlans(DocContext* context);
// The plan of one system plan layer; 1 when it was saved.
int BuildViewFloorPlan(DocContext* context, int layer,
                       HostDocumentRecord record);
// Regenerates the elbows, tees and round ducts of a layer; 1 when the
// layer holds macro objects.
int RegenerateViewDucts(HostRef layer);
// The plan of one chosen level; 0 when nothing was made.
HostRef BuildLevelFloorPlan(DocContext* context, size_t level,
                            HostDocumentRecord record);
// Makes, fills and saves the plan document from the group that is in the
// host's exchange buffer; the model is active again afterwards.
HostRef SetupFloorPlanSheet(DocContext* context, HostRef group,
                            HostDocumentRecord record, const std::string& path,
                            const std::string& title, int16_t kind,
                            double elevation, vcl::TStringList* layers);
// Regenerates one system layer's fittings and draws the designations of its
// flagged elements into it; false (message 607) when it holds nothing.
bool CopySystemToPlan(DocContext* context, int layer);
