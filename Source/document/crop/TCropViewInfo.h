#pragma once
// The crop tool's two information texts and the reading of its aspect-size
// fields, as functions of the model's values (no widgets), so that the view
// can compute them whenever the model changes.

#include "document/model/UDataModel.h"
#include "platform/quartz/CGGeometry.h"

#include <QString>

// Source size, crop size in pixels (the fixed size with code 25) and its ratio,
// one per line; crop is the crop and target the picture in view coordinates.
QString cropInfoText(const TDataModel* model, CGRect crop, CGRect target);

// The passe-partout region for the aspect pair (h, v) the view uses.
QString pptInfoText(const TDataModel* model, float h, float v);

// A size typed into an aspect-size field: digits with "." or "," as the
// decimal separator, read up to the first other character; a sign, blanks
// around it or garbage give what a leading number gives, and a negative size
// reads as 0.
float aspectFieldValue(const QString& text);
