#pragma once
// Uniform type identifiers of the image formats, as the platform names them.

#include <QString>

inline const QString kUTTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kUTTypeJPEG2000 = QStringLiteral("public.jpeg-2000");
inline const QString kUTTypePNG = QStringLiteral("public.png");
inline const QString kUTTypeTIFF = QStringLiteral("public.tiff");
inline const QString kUTTypeGIF = QStringLiteral("com.compuserve.gif");
inline const QString kUTTypePDF = QStringLiteral("com.adobe.pdf");
inline const QString kUTTypePhotoshop = QStringLiteral("com.adobe.photoshop-image");
