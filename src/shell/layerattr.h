// Layer descriptors: the ParamView row every layer of a model drawing
// carries in one attribute of the document, one row per view and layer.
#pragma once

#include <cstdint>
#include <string>

#include "configrec.h"
#include "gdraft5.h"

// Reads (read) or writes the row of a layer.  1 on success; -1 without an
// active document, an unreadable layer or no attribute.
int16_t ReadViewPlane(int layer, uint32_t* state, ParamView* row, bool read,
                      int32_t* paramWord);
bool CreateLayerAttrType();
int16_t ReadLayerAttr(int layer, uint32_t* state, ParamView* row);
int16_t ReadLayerAttrEx(int layer, uint32_t* state, ParamView* row,
                        int32_t* paramWord);
int16_t ReadLayerAttrOf(HostRef layer, uint32_t* state, ParamView* row);
int16_t ReadLayerAttrExOf(HostRef layer, uint32_t* state, ParamView* row,
                          int32_t* paramWord);
int16_t ReadLayerSystem(int layer, ParamView* row);
int16_t WriteLayerAttr(int layer, int state, ParamView row, int paramWord);
int16_t WriteLayerAttrOf(HostRef layer, int state, ParamView row,
                         int paramWord);
int16_t MakeSectionAttr(int newLayer, int sourceLayer, double angle,
                        double coefficient, double footX, double footY,
                        int dirSign);
int16_t ReadLayerPlane(int* layer, short* isPlan, double* value,
                       double* coefficient);
int16_t ReadLayerPlaneFor(int* layer, short* isPlan, double* value,
                          double* coefficient, int* dirSign, int kind,
                          int number);
int GetLayerSystem(int layer, int* kind, int* number, short* section,
                   double* value);
bool GetCurrentSection(double* angle, double* coefficient, bool take);
bool IsSectionLayerCurrent();
void ShowSystemLayers(int layer, int state, ParamView G, ParamView H);
void ShowCurrentSystemLayers();
int SetLayerState(HostRef layer, short state);
int NextFreeLayer();
// "В12" for (0, 12), "П3" for (1, 3), "" otherwise.  Windows-1251.
void SystemMark(std::string* out, int kind, int number);
// The floor level under a layer: the elevation of its linked layer, of the
// layer linked to that one for a vertical section.
double LinkedFloorElevation(const ParamView& layer);
// A plan layer's own elevation; for a vertical section that of its linked
// layer.
double LayerFloorElevation(const ParamView& layer);
// The layer's row without creating one; false when it has none.
bool PeekLayerRow(int layer, ParamView* row);
