#pragma once
// What whoever installs the blend and frame tools runs before their views,
// panels and managers are set up: the data model's lists get one loaded object
// of every blend and frame type. The document window installs neither tool;
// tests do.

class TDataModel;

// Replaces theBlends and theFrames with new lists; the current indexes stay.
void setUpOverlayTools(TDataModel& model);
