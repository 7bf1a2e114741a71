#pragma once
// Byte buffers: conversions between text, URLs, pointers and buffers,
// appending to a growing buffer, images to and from encoded data, and two
// lookups in an XML document held in a buffer.
//
// Buffers are QByteArrays; a null QByteArray is an absent buffer, and a
// growing buffer is passed by pointer (null: absent). Texts convert as UTF-8.

#include "platform/carbon/Str255.h"
#include "platform/foundation/CFXMLTree.h"
#include "platform/quartz/CGImage.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>

// A pointer box holds the pointer in pointer-sized storage, machine byte order.
QByteArray CFDATAUTILS_POINTER2CFDATA(const void* pointer);
// Null for an absent buffer or one shorter than a pointer.
void* CFDATAUTILS_CFDATAGETPOINTER(const QByteArray& data);
// As CFDATAUTILS_CFDATAGETPOINTER, then releases (empties) the buffer.
void* CFDATAUTILS_CFDATA2POINTER(QByteArray& data);

// Null for an absent buffer or bytes that are not UTF-8; a byte-order mark stays a character.
QString CFDATAUTILS_CFDATA2CFSTRING(const QByteArray& data);
// Null for a null string; "?" for a character UTF-8 cannot carry; no byte-order mark, no terminator.
QByteArray CFDATAUTILS_CFSTRING2CFDATA(const QString& text);
// An empty URL for an absent buffer or bytes that make no URL.
QUrl CFDATAUTILS_CFDATA2CFURL(const QByteArray& data);

// Appends the string's bytes, not its length byte.
void CFDATAUTILS_ADDPSTRINGTOCFDATA(QByteArray* buffer, const Str255& text);
void CFDATAUTILS_ADDCFSTRINGTOCFDATA(QByteArray* buffer, const QString& text);
void CFDATAUTILS_ADDCFDATATOCFDATA(QByteArray* buffer, const QByteArray& data);
// False when either is absent or the lengths differ.
bool CFDATAUTILS_ARECFDATAEQUAL(const QByteArray& a, const QByteArray& b);

// The image encoded in the format of the type identifier ("public.png"); null
// for no image, and null after the "Image export Failed" alert when it cannot
// be encoded. Encoded on a worker while the windows keep painting
// (platform/appkit/KeepWindowsPainted.h).
QByteArray CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(const CGImageRef& image, const QString& type);
// The first image of the data, upright; null when there is none, failure,
// when asked, then saying why. Once *stop is set, a decoder that can end
// part-way does so, giving null. A picture whose decoder cannot (JPEG 2000)
// is decoded in the decoder's process (toolkit/DecodedApart.h).
CGImageRef CFDATAUTILS_CONVERTCFDATATOIMAGE(const QByteArray& data, QString* failure = nullptr,
                                            const std::atomic<bool>* stop = nullptr);

// ---- XML lookups ----------------------------------------------------------------
// The tree is walked depth first in document order; the first node whose string
// equals the name (case matters, elements and texts alike) ends the walk.
// Results are short strings of at most 255 bytes; characters without a Mac OS
// Roman byte become "?".

// Why a looked-up value is not the one the document holds. Markup inside the
// element counts first; otherwise the first fault met along the text.
enum class CFDataUtilsValueFault {
    None,
    MarkupInside, // the element holds more than one text (comments, CDATA sections, elements between)
    NotMacRoman,  // a character had to be replaced
    TooLong,      // the text was cut at 255 bytes
};

// The first child of the first element of that name (its text); empty when
// there is none.
Str255 CFDATAUTILS_GETELEMENTFROMCFDATA(const QByteArray& xml, const Str255& element,
                                        CFDataUtilsValueFault* fault = nullptr);
// The attribute of the first element of that name; empty when either is missing.
Str255 CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(const QByteArray& xml, const Str255& element, const Str255& attribute,
                                                 CFDataUtilsValueFault* fault = nullptr);

// The string of the tree's first child; empty when it has none.
Str255 CFDATAUTILS_GETVALFROMTEENODE(const CFXMLTree& tree);
bool CFDATAUTILS_LOOKFORELEMENTINXMLTREE(const CFXMLTree& tree, const Str255& name, Str255& value);
// Empty for a node that is no element or lacks the attribute.
Str255 CFDATAUTILS_GETATTRIBUTEVALFROMTEENODE(const CFXMLNode& node, const Str255& attribute);
bool CFDATAUTILS_LOOKFORELEMENTATTRIBUTEINXMLTREE(const CFXMLTree& tree, const Str255& element, const Str255& attribute,
                                                  Str255& value);
