#pragma once
// The crop tool's two information texts and the reading of its aspect-size
// fields, as functions of the model's values (no widgets), so that the view
// can compute them whenever the model changes.

#include "document/model/UDataModel.h"
#include "platform/quartz/CGGeometry.h"

#include <QString>

// Source size, the crop's size in pixels (TDataModel::cropPixelRect; with code
// 25 said to be fixed) and its ratio, one per line.
QString cropInfoText(const TDataModel* model);

// The passe-partout region for the aspect pair (h, v) the view uses.
QString pptInfoText(const TDataModel* model, float h, float v);

// A size typed into an aspect-size field: digits with "." or "," as the
// decimal separator, read up to the first other character; a sign, blanks
// around it or garbage give what a leading number gives, and a negative size
// reads as 0.
float aspectFieldValue(const QString& text);
