/*
 * Joins the filter families through one map keyed by name, handed out as const but passed mutable
 * to the registration functions. The halftone one assigns by key, so a name registered twice keeps
 * the later entry.
 */
#pragma once
// The table of built-in filters by name, filled by each filter family.

#include "platform/coreimage/CIFilter.h"

using CIFilterTable = std::map<QString, CIFilterDefinition>;

const CIFilterTable& CIFilterRegistry();

void CIRegisterStylizeFilters(CIFilterTable& table);
void CIRegisterDistortionFilters(CIFilterTable& table);
void CIRegisterTileFilters(CIFilterTable& table);
void CIRegisterHalftoneFilters(CIFilterTable& table);
void CIRegisterColorFilters(CIFilterTable& table);
void CIRegisterToneFilters(CIFilterTable& table);
void CIRegisterBlurFilters(CIFilterTable& table);
void CIRegisterMaterialFilters(CIFilterTable& table);
void CIRegisterPerspectiveTransform(CIFilterTable& table);
void CIRegisterPageCurlTransition(CIFilterTable& table);
