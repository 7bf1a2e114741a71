#pragma once
// Several lines of platform text laid out in a rectangle or path, with a
// colour, a justification (1 left, 2 centred, 3 right, other values left) and
// an optional bold first line, at a given size or at the largest size that
// fits. Every object made for the work is released before returning.

#include "platform/carbon/Quickdraw.h"
#include "platform/core/CFBase.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CFAttributedString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGPath.h"
#include "platform/quartz/CTFramesetter.h"
#include "platform/quartz/CTParagraphStyle.h"

#include <QString>

// The text with its colour, justification and font over the whole of it; with
// firstLineBold the characters before the first carriage return are set in the
// font named fontName + " Bold" instead, and a text without a carriage return
// is all first line.
CFMutableAttributedStringRef CTGlueCreateAttributedText(const QString& text, const QString& fontName, CGFloat size,
                                                        CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                                        SInt16 justification, bool firstLineBold);

// Lays out and draws the text as CTGlueCreateAttributedText makes it.
void CTGLUE_CTDRAWTEXTINTOCGRECTANDCONTEXT(const QString& text, CGRect rect, CGContext* context,
                                           const QString& fontName, CGFloat size, CGFloat red, CGFloat green,
                                           CGFloat blue, CGFloat alpha, SInt16 justification, bool firstLineBold);

// Draws at the size CTGLUE_CALCULATEMAXFONTSIZEFITTINGPATHFORATTRIBUTEDSTRING
// finds for the whole text, then flushes.
void CTGLUE_CTDRAWTEXTFITTINGRECTINCONTEXT(const QString& text, const QString& fontName, CGRect rect,
                                           CGContext* context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                           SInt16 justification);

// Tries whole sizes from 4 up while the size is below the rect's height and the
// laid-out text is narrower and lower than the rect; a size at which the first
// length characters no longer fit the path, or break into another number of
// lines than at 4, ends the search. The result is one point below the last size
// tried; lineCount is the number of lines at size 4 (0 when none was laid out).
CGFloat CTGLUE_CALCULATEMAXFONTSIZEFITTINGPATHFORATTRIBUTEDSTRING(const CFAttributedStringRef& string,
                                                                  const QString& fontName, CGRect rect,
                                                                  const CGPathRef& path, CFIndex length,
                                                                  SInt32& lineCount);

// The frame bounds of a copy of the string with the font over its first
// length characters, laid out in the path.
CGRect CTGLUE_GETCTDRAWINGBOUNDSFORPATH(const CFAttributedStringRef& string, const QString& fontName, CFIndex length,
                                        CGFloat size, const CGPathRef& path);

// (0, 0, widest line's typographic width, sum of the lines' ascent + descent +
// leading) and the number of lines; all zero for a nil frame or no lines.
CGRect CTGLUE_GETCTFRAMEBOUNDS(const CTFrameRef& frame, SInt32& lineCount);

// The frame bounds' size of the string laid out at that width, without a height limit.
CGSize CTGLUE_CALCULATEHEIGHTFORSTRINGANDWIDTH(const CFAttributedStringRef& string, float width);

CTParagraphStyleRef CTGLUE_CREATEJUSTIFICATIONSTYLESETTING(SInt16 justification);

// ---- Into a graphics port ----------------------------------------------------
// Rectangles are the port's QuickDraw coordinates (y down), turned into its
// Quartz space; a context is begun on the port for the one call. A nil port
// draws nothing.

void CTGLUE_CTDRAWTEXTINTOQDRECTANDGW(const QString& text, Rect rect, CGrafPtr port, const QString& fontName,
                                      CGFloat size, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                      SInt16 justification, bool firstLineBold);
// The same, clipped to clip.
void CTGLUE_CTDRAWTEXTINTOQDRECTANDGWWITHCLIP(const QString& text, Rect rect, CGrafPtr port, Rect clip,
                                              const QString& fontName, CGFloat size, CGFloat red, CGFloat green,
                                              CGFloat blue, CGFloat alpha, SInt16 justification, bool firstLineBold);
void CTGLUE_CTDRAWTEXTFITTINGINGWBOX(const QString& text, const QString& fontName, Rect box, CGrafPtr port, CGFloat red,
                                     CGFloat green, CGFloat blue, CGFloat alpha, SInt16 justification);
