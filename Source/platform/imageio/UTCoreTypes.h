/*
 * One shared spelling for each identifier, used by UTType.cpp as keys of its type table and as the
 * names of parent types. Identifiers are compared there as whole strings, case included, so a
 * changed letter here makes a different type. Being inline, each constant is a single object
 * however many sources include the header.
 */
#pragma once
// Uniform type identifiers of the image formats and of folders and bundles,
// as the platform names them.

#include <QString>

inline const QString kUTTypeItem = QStringLiteral("public.item");
// Also the parent given to a MIME type outside the table when neither its ancestors nor an
// "image/" name place it better.
inline const QString kUTTypeData = QStringLiteral("public.data");
inline const QString kUTTypeContent = QStringLiteral("public.content");
// The parent given to an "image/" MIME type that has no closer relative in the table.
inline const QString kUTTypeImage = QStringLiteral("public.image");
inline const QString kUTTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kUTTypeJPEG2000 = QStringLiteral("public.jpeg-2000");
inline const QString kUTTypePNG = QStringLiteral("public.png");
inline const QString kUTTypeTIFF = QStringLiteral("public.tiff");
inline const QString kUTTypeGIF = QStringLiteral("com.compuserve.gif");
inline const QString kUTTypeBMP = QStringLiteral("com.microsoft.bmp");
inline const QString kUTTypeICO = QStringLiteral("com.microsoft.ico");
inline const QString kUTTypePICT = QStringLiteral("com.apple.pict");
inline const QString kUTTypeAppleICNS = QStringLiteral("com.apple.icns");
inline const QString kUTTypePDF = QStringLiteral("com.adobe.pdf");
inline const QString kUTTypePhotoshop = QStringLiteral("com.adobe.photoshop-image");
inline const QString kUTTypeRawImage = QStringLiteral("public.camera-raw-image");
inline const QString kUTTypeWebP = QStringLiteral("org.webmproject.webp");
inline const QString kUTTypeTGA = QStringLiteral("com.truevision.tga-image");
inline const QString kUTTypeSVG = QStringLiteral("public.svg-image");
inline const QString kUTTypeText = QStringLiteral("public.text");
inline const QString kUTTypePlainText = QStringLiteral("public.plain-text");
inline const QString kUTTypeXML = QStringLiteral("public.xml");
inline const QString kUTTypeDirectory = QStringLiteral("public.directory");
inline const QString kUTTypeFolder = QStringLiteral("public.folder");
// An application bundle conforms to both this and the package type, and each of them leads to the
// directory type.
inline const QString kUTTypeBundle = QStringLiteral("com.apple.bundle");
inline const QString kUTTypePackage = QStringLiteral("com.apple.package");
inline const QString kUTTypeApplicationBundle = QStringLiteral("com.apple.application-bundle");
