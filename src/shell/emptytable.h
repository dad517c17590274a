// The message of a catalogue table that holds no usable row.
#pragma once

// Tells the user that the catalogue table of `type` in the project
// database holds no usable row, naming the table (9142).
void ReportEmptyCatalogue(int type);
