// SPDX-License-Identifier: Apache-2.0
// SMPTE time codes: labels of frame numbers at rational frame rates, drop-frame counting at
// 29.97 and 59.94, negative times and the 24-hour wrap, the text forms hh:mm:ss:ff and
// hh:mm:ss;ff both ways, and the 32-bit binary word of SMPTE ST 12-1 both ways.
//
// These stand beside CTimeCode and vxTimeCodeGetString (<zevuraz/timecode.h>), which count
// whole frames to the second and never drop frames; neither changes the other.
//
// Rates are rateNum / rateDen frames per second (30000/1001 for 29.97). The labels count
// nominal = rateNum / rateDen rounded up frames to the second (24000/1001 counts 24, 1/2
// counts 1); a nominal count outside 1..120 or a zero or negative part is refused. Drop
// frame (ZEV_SMPTE_DROPFRAME) is allowed at 30000/1001 and 60000/1001 only (or a fraction
// equal to them, such as 60000/2002): it skips the labels of frames 0 and 1 (0 to 3 at
// 59.94) of every minute but every tenth, so 00:00:59;29 is followed by 00:01:00;02.
//
// Every function returns 1 on success (vxSmpteFormat: the length of the text) and 0 on
// failure, and leaves its output (*out, *frame, *bits, the whole of text) untouched on
// failure. Null pointers, flag bits other than the three below, and a time whose fields are
// out of range (negative fields, minutes or seconds beyond 59, frames beyond the rate's
// count, negative other than 0 or 1, a label that drop frame skips) are refused. The
// functions keep no state and are safe from any thread.
#pragma once

#include <zevuraz/api.h>

typedef struct ZEV_SMPTE_TIME {
    int hours, minutes, seconds, frames, negative;
} ZEV_SMPTE_TIME;

#define ZEV_SMPTE_DROPFRAME 1 /* drop-frame labels: rates 30000/1001 and 60000/1001 only */
#define ZEV_SMPTE_NEGATIVE 2  /* negative frame numbers allowed, shown with a leading '-' */
#define ZEV_SMPTE_24HOUR 4    /* hours wrap at 24 */

#ifdef __cplusplus
extern "C" {
#endif

// The label of frame. Frame -k is the label of k with negative set, and needs
// ZEV_SMPTE_NEGATIVE. Without ZEV_SMPTE_24HOUR hours count on past 23 (frame 2589408 at
// 29.97 drop frame is 24:00:00;00); with it they wrap at 24, for negative frames too (the
// label of -k is that of k within its day, negative set).
ZEV_API int __cdecl vxSmpteFromFrame(int frame, int rateNum, int rateDen, int flags,
                                     ZEV_SMPTE_TIME* out);

// The frame number of a label: the reverse of vxSmpteFromFrame. Hours beyond 23 are
// refused with ZEV_SMPTE_24HOUR and counted on without it; a label whose frame number lies
// outside the int range (at very large hours) is refused.
ZEV_API int __cdecl vxSmpteToFrame(const ZEV_SMPTE_TIME* tc, int rateNum, int rateDen, int flags,
                                   int* frame);

// Writes the label as "hh:mm:ss:ff", with ';' before the frames under ZEV_SMPTE_DROPFRAME,
// a leading '-' when negative is set (which needs ZEV_SMPTE_NEGATIVE), and two digits a
// field (hours of 100 and beyond, frames of 100 and beyond, with all their digits). Returns
// the length without the terminator; refuses a size below the length plus the terminator.
// With no rate to check against, frames may be 0 to 119 and skipped labels are not refused;
// hours beyond 23 are refused with ZEV_SMPTE_24HOUR. At most 22 bytes are written.
ZEV_API int __cdecl vxSmpteFormat(const ZEV_SMPTE_TIME* tc, int flags, char* text, int size);

// Reads the form vxSmpteFormat writes: an optional '-' (with ZEV_SMPTE_NEGATIVE only), hours
// of two or more digits, ':', minutes and seconds of exactly two digits each, ':' between
// them, then as the last separator ';' or '.' with ZEV_SMPTE_DROPFRAME and ':' without it,
// and the frames in two digits (three from 100 on). Anything else is refused: other
// separators, signs, spaces or text after the frames, a missing field, fields out of range
// at the rate, hours beyond 23 with ZEV_SMPTE_24HOUR or beyond the int range, and the labels
// that drop frame skips.
ZEV_API int __cdecl vxSmpteParse(const char* text, int rateNum, int rateDen, int flags,
                                 ZEV_SMPTE_TIME* out);

// The 32-bit word of SMPTE ST 12-1: frame units bits 24-27, tens 28-29; drop-frame flag bit
// 30; second units 16-19, tens 20-22; minute units 8-11, tens 12-14; hour units 0-3, tens
// 4-5; every other bit 0. At nominal 50 and 60 (50, 59.94, 60) the word holds the frame
// pair (frames / 2) and marks the odd frame of the pair in the field bit, bit 7 at 50 and bit
// 23 at 60; other nominal counts above 30, hours beyond 23 and negative times are refused.
ZEV_API int __cdecl vxSmpteTo12M(const ZEV_SMPTE_TIME* tc, int rateNum, int rateDen, int flags,
                                 unsigned* bits);

// The label of a word in that layout. Refuses a word whose drop-frame bit disagrees with
// ZEV_SMPTE_DROPFRAME, that sets a bit the layout leaves 0 at this rate, whose digits are
// not decimal, whose fields are out of range, or that names a label drop frame skips. The
// label is never negative.
ZEV_API int __cdecl vxSmpteFrom12M(unsigned bits, int rateNum, int rateDen, int flags,
                                   ZEV_SMPTE_TIME* out);
#ifdef __cplusplus
}
#endif
