#pragma once
// Editing the property dictionary that travels with an image from its source
// file to the exported file (keys in platform/imageio/CGImageProperties.h).
// Dictionaries are values: a copy never changes its source.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A copy to edit; none for none.
std::optional<QVariantMap> COEXIFSUPPORT_EXTRACTEXIFFROMDICTIONARY(const std::optional<QVariantMap>& properties);
// Sets "Software" in the "{TIFF}" sub-dictionary; nothing when either argument
// is absent or there is no such sub-dictionary (none is made).
void COEXIFSUPPORT_SETEXIFSOFTWARE(QVariantMap* properties, const QString& software);
// Sets the top-level "Orientation" as an integer.
void COEXIFSUPPORT_SETORIENTATIONPROPERTY(QVariantMap* properties, int orientation);

// The EXIF keys (57), the auxiliary EXIF keys (9) and the sub-dictionary keys
// (7: TIFF, EXIF, EXIF auxiliary, GPS, IPTC, Canon and Nikon maker notes), in order.
QStringList COEXIFSUPPORT_CREATEEXIFKEYWORDARRAY();
QStringList COEXIFSUPPORT_CREATEEXIFAUXKEYWORDARRAY();
QStringList COEXIFSUPPORT_CREATEEXIFDICTKEYWORDARRAY();
