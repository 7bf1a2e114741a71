#pragma once
// The photo library's projects (see photoLibrary.h).

#include <QString>

void COAPERTUREINTEGRATION_ENSUREAPERTUREHASPROJECT(const QString& projectName);
void COAPERTUREINTEGRATION_IMPORTIMAGEINTOAPERTUREPROJECT(const QString& path, const QString& projectName);
