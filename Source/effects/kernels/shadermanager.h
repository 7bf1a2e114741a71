#pragma once
// Material images: small pictures the shaded-material effects wrap over an
// image's relief. Found once at start-up in the user's, then the shared support
// folder's "shaders" folder, then the bundled one; every image file below them
// becomes one material named after the file without its image extension.

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/Files.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The images and, at the same index, their names; filled by start-up.
extern QList<CGImageRef> U_SHADERMANAGER_GSHADERS;
extern QStringList U_SHADERMANAGER_GSHADERNAMES;

// Builds both lists. A support folder that cannot be found or made is skipped.
QList<CGImageRef> SHADERMANAGER_INITSHADERS(QStringList& names);
// Adds the materials at the reference (a folder searched at any depth, links
// followed, each folder entered once) to both lists, in step.
void SHADERMANAGER_SCANFORSHADERS(QList<CGImageRef>& images, QStringList& names, const FSRef& ref, const QString& type);
// The first material of that name, compared without regard to case; null for
// a null name or when none matches.
CGImageRef SHADERMANAGER_GETNAMEDSHADER(const QString& name);
// 1-based; 0 when none matches.
UInt32 SHADERMANAGER_GETSHADERINDEX(const QString& name);
// "Metallic".
QString SHADERMANAGER_GETDEFAULTSHADERNAME();
// The default material; without one the first material, or null when there is none.
CGImageRef SHADERMANAGER_GETDEFAULTSHADER();
// One item per name, in list order.
void SHADERMANAGER_ADDSHADERSTOMENU(MenuRef menu);
