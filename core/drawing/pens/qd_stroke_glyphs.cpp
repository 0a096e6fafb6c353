// The glyphs of the stroke font: the strokes and advances of its 85 characters, in table order
// (digits, capitals, small letters, signs). Shapes are polylines in the glyph cell, drawn to stay
// legible down to a few pixels: open bowls, no strokes closer than about ten units.
#include "drawing/pens/qd_stroke_font.h"

namespace {

// Stroke commands; see qd_stroke_font_entry.
constexpr int16_t kEnd = 0, kPoly = 1, kCircle = 2, kDot = 3;

// Each command is followed by its operands: kPoly takes a point count and then that many x, y
// pairs, so 17 here means the next 34 numbers. Zero is both kEnd and an ordinary coordinate, so
// the end of a stroke follows from its count and not from a search for 0. Adding or removing a
// point means changing the count too. The start 54, 0 is repeated as the last point because no
// command closes an outline.
constexpr int16_t kDigit0[] = {
    kPoly, 17, 54, 0, 67, 5, 76, 18, 81, 42, 81, 58, 76, 82, 67, 95, 54, 100, 42, 100, 29, 95,
        20, 82, 15, 58, 15, 42, 20, 18, 29, 5, 42, 0, 54, 0,
    kEnd};
// The stem rises from the baseline at y 0 to y 100 and runs on into the flag, so the digit needs
// one polyline of four points.
constexpr int16_t kDigit1[] = {
    kPoly, 4, 52, 0, 52, 100, 38, 86, 29, 81,
    kEnd};
constexpr int16_t kDigit2[] = {
    kPoly, 12, 17, 76, 20, 88, 29, 96, 42, 100, 56, 100, 68, 96, 76, 87, 79, 76, 77, 64, 70, 54,
        17, 0, 81, 0,
    kEnd};
// The upper bowl passes through 58, 56 before it ends in the short middle bar, and the lower bowl
// starts at that same point. Moving the joint means editing both polylines, or the bowls come
// apart.
constexpr int16_t kDigit3[] = {
    kPoly, 10, 18, 88, 28, 97, 44, 100, 58, 100, 70, 94, 76, 84, 76, 72, 70, 62, 58, 56, 38, 56,
    kPoly, 9, 58, 56, 72, 50, 80, 38, 80, 22, 74, 9, 62, 1, 46, 0, 30, 2, 16, 12,
    kEnd};
// One polyline draws stem, diagonal and bar. The last segment runs from 14, 34 to 86, 34 and so
// crosses the stem at 62, 34.
constexpr int16_t kDigit4[] = {
    kPoly, 4, 62, 0, 62, 100, 14, 34, 86, 34,
    kEnd};
constexpr int16_t kDigit5[] = {
    kPoly, 15, 78, 100, 24, 100, 19, 56, 30, 62, 44, 65, 58, 64, 70, 58, 78, 47, 80, 32, 76, 16,
        66, 5, 52, 0, 38, 0, 26, 4, 16, 14,
    kEnd};
// The line ends on 16, 32, a point it already passed on the way down, which closes the lower bowl
// without a second stroke.
constexpr int16_t kDigit6[] = {
    kPoly, 22, 75, 91, 64, 99, 50, 100, 36, 97, 25, 88, 18, 72, 16, 50, 16, 32, 20, 15, 30, 4,
        44, 0, 56, 0, 69, 5, 77, 15, 80, 30, 77, 45, 68, 55, 55, 60, 42, 60, 30, 55,
        21, 45, 16, 32,
    kEnd};
constexpr int16_t kDigit7[] = {
    kPoly, 5, 15, 100, 81, 100, 56, 60, 44, 30, 38, 0,
    kEnd};
// Both loops start and end at 48, 56, the waist of the digit. The lower loop is the wider one, x
// 16 to 80 against 23 to 73.
constexpr int16_t kDigit8[] = {
    kPoly, 13, 48, 56, 34, 60, 25, 68, 23, 80, 28, 92, 38, 99, 48, 100, 58, 99, 68, 92, 73, 80,
        71, 68, 62, 60, 48, 56,
    kPoly, 13, 48, 56, 32, 51, 20, 41, 16, 28, 20, 13, 32, 3, 48, 0, 64, 3, 76, 13, 80, 28,
        76, 41, 64, 51, 48, 56,
    kEnd};
// This is the 6 turned by half a turn: every point is 96 - x, 100 - y of the point at the same
// place in kDigit6. The first pair, 75, 91, becomes 21, 9. A change to one digit should be carried
// over to the other to keep them alike.
constexpr int16_t kDigit9[] = {
    kPoly, 22, 21, 9, 32, 1, 46, 0, 60, 3, 71, 12, 78, 28, 80, 50, 80, 68, 76, 85, 66, 96,
        52, 100, 40, 100, 27, 95, 19, 85, 16, 70, 19, 55, 28, 45, 41, 40, 54, 40, 66, 45,
        75, 55, 80, 68,
    kEnd};
// At y 34 the legs stand at about x 18.6 and 67.4, so the crossbar from 20 to 66 ends just inside
// them. Another height for the bar needs other ends as well.
constexpr int16_t kCapA[] = {
    kPoly, 3, 6, 0, 43, 100, 80, 0,
    kPoly, 2, 20, 34, 66, 34,
    kEnd};
// The upper bowl turns at 60, 54 into the middle bar, and the lower bowl leaves from that same
// point, so the two polylines have to keep it in common.
constexpr int16_t kCapB[] = {
    kPoly, 10, 14, 0, 14, 100, 60, 100, 74, 96, 82, 88, 85, 78, 82, 66, 74, 58, 60, 54, 14, 54,
    kPoly, 8, 60, 54, 76, 50, 85, 40, 88, 28, 85, 14, 76, 4, 62, 0, 14, 0,
    kEnd};
constexpr int16_t kCapC[] = {
    kPoly, 16, 86, 78, 79, 91, 66, 99, 52, 100, 38, 98, 26, 91, 17, 78, 12, 60, 12, 40, 17, 22,
        26, 9, 38, 2, 52, 0, 66, 1, 79, 9, 86, 22,
    kEnd};
constexpr int16_t kCapD[] = {
    kPoly, 13, 14, 0, 14, 100, 46, 100, 62, 97, 75, 89, 83, 76, 88, 60, 88, 40, 83, 24, 75, 11,
        62, 3, 46, 0, 14, 0,
    kEnd};
constexpr int16_t kCapE[] = {
    kPoly, 4, 78, 100, 14, 100, 14, 0, 78, 0,
    kPoly, 2, 14, 52, 62, 52,
    kEnd};
// The E without its bottom arm; the middle bar is 2 units shorter, ending at 60 instead of 62.
constexpr int16_t kCapF[] = {
    kPoly, 3, 76, 100, 14, 100, 14, 0,
    kPoly, 2, 14, 52, 60, 52,
    kEnd};
// The first 15 points are those of the C. The last two replace the C's final point with a rise to
// 86, 44 and a bar inwards to 54, 44.
constexpr int16_t kCapG[] = {
    kPoly, 17, 86, 78, 79, 91, 66, 99, 52, 100, 38, 98, 26, 91, 17, 78, 12, 60, 12, 40, 17, 22,
        26, 9, 38, 2, 52, 0, 66, 1, 79, 9, 86, 44, 54, 44,
    kEnd};
constexpr int16_t kCapH[] = {
    kPoly, 2, 14, 0, 14, 100,
    kPoly, 2, 90, 0, 90, 100,
    kPoly, 2, 14, 52, 90, 52,
    kEnd};
// The stem stands at 19, half of the advance of 38, which leaves equal space on both sides.
constexpr int16_t kCapI[] = {
    kPoly, 2, 19, 0, 19, 100,
    kEnd};
constexpr int16_t kCapJ[] = {
    kPoly, 8, 62, 100, 62, 26, 58, 11, 48, 2, 36, 0, 24, 2, 14, 11, 10, 26,
    kEnd};
// The leg starts on the arm: the line from 86, 100 to 14, 30 is at about y 54.3 where x is 39, and
// the leg begins at 39, 54. A changed arm needs a new start for the leg.
constexpr int16_t kCapK[] = {
    kPoly, 2, 14, 0, 14, 100,
    kPoly, 2, 86, 100, 14, 30,
    kPoly, 2, 39, 54, 88, 0,
    kEnd};
constexpr int16_t kCapL[] = {
    kPoly, 3, 14, 100, 14, 0, 74, 0,
    kEnd};
constexpr int16_t kCapM[] = {
    kPoly, 5, 14, 0, 14, 100, 57, 0, 100, 100, 100, 0,
    kEnd};
constexpr int16_t kCapN[] = {
    kPoly, 4, 14, 0, 14, 100, 90, 0, 90, 100,
    kEnd};
// A closed outline of 19 points around x 52, half of the advance of 104. The same numbers are
// written out again in kCapQ and kCapODiaeresis, so a new shape has to be entered in all three.
constexpr int16_t kCapO[] = {
    kPoly, 19, 52, 0, 66, 2, 78, 9, 87, 22, 92, 38, 92, 62, 87, 78, 78, 91, 66, 98, 52, 100,
        38, 98, 26, 91, 17, 78, 12, 62, 12, 38, 17, 22, 26, 9, 38, 2, 52, 0,
    kEnd};
constexpr int16_t kCapP[] = {
    kPoly, 10, 14, 0, 14, 100, 60, 100, 74, 97, 83, 89, 87, 76, 83, 63, 74, 55, 60, 52, 14, 52,
    kEnd};
// The tail begins inside the O outline at 60, 22 and ends outside it at y -6. Negative y values
// lie below the baseline and are valid in any glyph.
constexpr int16_t kCapQ[] = {
    kPoly, 19, 52, 0, 66, 2, 78, 9, 87, 22, 92, 38, 92, 62, 87, 78, 78, 91, 66, 98, 52, 100,
        38, 98, 26, 91, 17, 78, 12, 62, 12, 38, 17, 22, 26, 9, 38, 2, 52, 0,
    kPoly, 2, 60, 22, 94, -6,
    kEnd};
// The first polyline equals the P. The leg leaves the lower edge of the bowl at 54, 52, on the
// segment from 60, 52 to 14, 52.
constexpr int16_t kCapR[] = {
    kPoly, 10, 14, 0, 14, 100, 60, 100, 74, 97, 83, 89, 87, 76, 83, 63, 74, 55, 60, 52, 14, 52,
    kPoly, 2, 54, 52, 88, 0,
    kEnd};
constexpr int16_t kCapS[] = {
    kPoly, 18, 84, 84, 76, 95, 62, 100, 38, 100, 24, 96, 15, 86, 14, 74, 19, 63, 30, 57, 66, 46,
        78, 39, 83, 28, 82, 15, 74, 5, 60, 0, 36, 0, 22, 4, 12, 16,
    kEnd};
constexpr int16_t kCapT[] = {
    kPoly, 2, 4, 100, 72, 100,
    kPoly, 2, 38, 100, 38, 0,
    kEnd};
constexpr int16_t kCapU[] = {
    kPoly, 10, 14, 100, 14, 32, 18, 16, 28, 5, 42, 0, 62, 0, 76, 5, 86, 16, 90, 32, 90, 100,
    kEnd};
// The outline of the A upside down: the same x values with y replaced by 100 - y, and no crossbar.
constexpr int16_t kCapV[] = {
    kPoly, 3, 6, 100, 43, 0, 80, 100,
    kEnd};
// The middle peak stops at y 80, below the outer arms at 100.
constexpr int16_t kCapW[] = {
    kPoly, 5, 4, 100, 26, 0, 48, 80, 70, 0, 92, 100,
    kEnd};
constexpr int16_t kCapX[] = {
    kPoly, 2, 10, 100, 86, 0,
    kPoly, 2, 86, 100, 10, 0,
    kEnd};
// The fork and the stem share the point 43, 52, so the three arms meet there.
constexpr int16_t kCapY[] = {
    kPoly, 3, 6, 100, 43, 52, 80, 100,
    kPoly, 2, 43, 52, 43, 0,
    kEnd};
constexpr int16_t kCapZ[] = {
    kPoly, 4, 12, 100, 84, 100, 12, 0, 84, 0,
    kEnd};
// kCircle takes centre x, centre y and radius. The ring reaches from y 106 to 122, which leaves 6
// units between it and the apex at 100.
constexpr int16_t kCapARing[] = {
    kPoly, 3, 6, 0, 43, 100, 80, 0,
    kPoly, 2, 20, 34, 66, 34,
    kCircle, 43, 114, 8,
    kEnd};
// kDot takes a centre and no size. The dots at 26 and 60 lie evenly about the apex at x 43.
constexpr int16_t kCapADiaeresis[] = {
    kPoly, 3, 6, 0, 43, 100, 80, 0,
    kPoly, 2, 20, 34, 66, 34,
    kDot, 26, 116,
    kDot, 60, 116,
    kEnd};
// The dots at 36 and 68 lie evenly about x 52, the middle of the O outline.
constexpr int16_t kCapODiaeresis[] = {
    kPoly, 19, 52, 0, 66, 2, 78, 9, 87, 22, 92, 38, 92, 62, 87, 78, 78, 91, 66, 98, 52, 100,
        38, 98, 26, 91, 17, 78, 12, 62, 12, 38, 17, 22, 26, 9, 38, 2, 52, 0,
    kDot, 36, 116,
    kDot, 68, 116,
    kEnd};
// The bowl is an open line that starts at 72, 50 and ends at 72, 17, both on the stem at x 72, so
// the stem closes it. The d, g, q and the two accented forms of this letter repeat the same 13
// points.
constexpr int16_t kSmallA[] = {
    kPoly, 2, 72, 67, 72, 0,
    kPoly, 13, 72, 50, 64, 62, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 5, 72, 17,
    kEnd};
// The bowl is that of the small a mirrored in the 86 wide cell, with x replaced by 86 - x: 72
// becomes 14 and 13 becomes 73. The p uses the same bowl.
constexpr int16_t kSmallB[] = {
    kPoly, 2, 14, 100, 14, 0,
    kPoly, 13, 14, 50, 22, 62, 34, 67, 48, 67, 61, 62, 70, 50, 73, 34, 70, 17, 61, 5, 48, 0,
        34, 0, 22, 5, 14, 17,
    kEnd};
constexpr int16_t kSmallC[] = {
    kPoly, 13, 72, 52, 64, 63, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 4, 72, 15,
    kEnd};
constexpr int16_t kSmallD[] = {
    kPoly, 2, 72, 100, 72, 0,
    kPoly, 13, 72, 50, 64, 62, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 5, 72, 17,
    kEnd};
// The line starts with the bar from 13, 34 to 73, 34 and then goes round over the top, passing 13,
// 34 again before it ends open at 72, 14.
constexpr int16_t kSmallE[] = {
    kPoly, 15, 13, 34, 73, 34, 72, 46, 65, 59, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17,
        25, 5, 38, 0, 52, 0, 64, 4, 72, 14,
    kEnd};
constexpr int16_t kSmallF[] = {
    kPoly, 6, 50, 98, 42, 100, 32, 98, 25, 91, 23, 80, 23, 0,
    kPoly, 2, 6, 67, 46, 67,
    kEnd};
// The stem runs on below the baseline and hooks back at y -33, the same depth as the p, q, j and
// y.
constexpr int16_t kSmallG[] = {
    kPoly, 7, 72, 67, 72, -14, 68, -26, 57, -33, 40, -33, 28, -30, 18, -22,
    kPoly, 13, 72, 50, 64, 62, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 5, 72, 17,
    kEnd};
constexpr int16_t kSmallH[] = {
    kPoly, 2, 14, 100, 14, 0,
    kPoly, 8, 14, 48, 24, 61, 38, 67, 50, 67, 62, 62, 70, 50, 72, 38, 72, 0,
    kEnd};
constexpr int16_t kSmallI[] = {
    kPoly, 2, 19, 0, 19, 67,
    kDot, 19, 88,
    kEnd};
constexpr int16_t kSmallJ[] = {
    kPoly, 5, 30, 67, 30, -18, 26, -28, 18, -33, 8, -33,
    kCircle, 30, 88, 5,
    kEnd};
// As in the capital, the leg starts on the arm: the arm is at about y 35.2 where x is 33, and the
// leg begins at 33, 35.
constexpr int16_t kSmallK[] = {
    kPoly, 2, 14, 100, 14, 0,
    kPoly, 2, 68, 67, 14, 18,
    kPoly, 2, 33, 35, 70, 0,
    kEnd};
constexpr int16_t kSmallL[] = {
    kPoly, 2, 19, 100, 19, 0,
    kEnd};
// The second arch is the first one moved 56 units to the right, so 14, 48 becomes 70, 48 and the
// last leg moves from 70 to 126. Keep that offset when reshaping an arch.
constexpr int16_t kSmallM[] = {
    kPoly, 2, 14, 67, 14, 0,
    kPoly, 8, 14, 48, 24, 61, 36, 67, 48, 67, 60, 62, 68, 50, 70, 38, 70, 0,
    kPoly, 8, 70, 48, 80, 61, 92, 67, 104, 67, 116, 62, 124, 50, 126, 38, 126, 0,
    kEnd};
constexpr int16_t kSmallN[] = {
    kPoly, 2, 14, 67, 14, 0,
    kPoly, 8, 14, 48, 24, 61, 38, 67, 50, 67, 62, 62, 70, 50, 72, 38, 72, 0,
    kEnd};
// A closed outline around x 45, half of the advance of 90. The same 17 points are repeated in
// kSmallODiaeresis and kSmallOStroke.
constexpr int16_t kSmallO[] = {
    kPoly, 17, 45, 0, 57, 2, 67, 9, 74, 20, 77, 34, 74, 47, 67, 58, 57, 65, 45, 67, 33, 65,
        23, 58, 16, 47, 13, 34, 16, 20, 23, 9, 33, 2, 45, 0,
    kEnd};
constexpr int16_t kSmallP[] = {
    kPoly, 2, 14, 67, 14, -33,
    kPoly, 13, 14, 50, 22, 62, 34, 67, 48, 67, 61, 62, 70, 50, 73, 34, 70, 17, 61, 5, 48, 0,
        34, 0, 22, 5, 14, 17,
    kEnd};
constexpr int16_t kSmallQ[] = {
    kPoly, 2, 72, 67, 72, -33,
    kPoly, 13, 72, 50, 64, 62, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 5, 72, 17,
    kEnd};
constexpr int16_t kSmallR[] = {
    kPoly, 2, 14, 67, 14, 0,
    kPoly, 5, 14, 40, 20, 54, 30, 63, 42, 67, 54, 67,
    kEnd};
constexpr int16_t kSmallS[] = {
    kPoly, 16, 66, 56, 58, 64, 44, 67, 32, 67, 20, 63, 13, 55, 14, 45, 22, 38, 56, 29, 65, 22,
        67, 12, 60, 4, 46, 0, 32, 0, 18, 4, 11, 12,
    kEnd};
constexpr int16_t kSmallT[] = {
    kPoly, 6, 22, 92, 22, 12, 26, 3, 34, 0, 44, 0, 50, 2,
    kPoly, 2, 6, 67, 46, 67,
    kEnd};
constexpr int16_t kSmallU[] = {
    kPoly, 8, 14, 67, 14, 28, 17, 14, 26, 4, 38, 0, 50, 0, 62, 5, 72, 17,
    kPoly, 2, 74, 67, 74, 0,
    kEnd};
constexpr int16_t kSmallV[] = {
    kPoly, 3, 8, 67, 38, 0, 68, 67,
    kEnd};
constexpr int16_t kSmallW[] = {
    kPoly, 5, 4, 67, 20, 0, 40, 56, 60, 0, 76, 67,
    kEnd};
constexpr int16_t kSmallX[] = {
    kPoly, 2, 10, 67, 70, 0,
    kPoly, 2, 70, 67, 10, 0,
    kEnd};
// The second stroke passes through 38, 0, where the first one ends, and runs on into the tail down
// to y -33.
constexpr int16_t kSmallY[] = {
    kPoly, 2, 8, 67, 38, 0,
    kPoly, 5, 68, 67, 38, 0, 28, -22, 20, -30, 10, -33,
    kEnd};
constexpr int16_t kSmallZ[] = {
    kPoly, 4, 12, 67, 68, 67, 12, 0, 68, 0,
    kEnd};
// The ring spans y 76 to 96, which keeps it 9 units clear of the bowl's top at 67.
constexpr int16_t kSmallARing[] = {
    kPoly, 2, 72, 67, 72, 0,
    kPoly, 13, 72, 50, 64, 62, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 5, 72, 17,
    kCircle, 41, 86, 10,
    kEnd};
constexpr int16_t kSmallADiaeresis[] = {
    kPoly, 2, 72, 67, 72, 0,
    kPoly, 13, 72, 50, 64, 62, 52, 67, 38, 67, 25, 62, 16, 50, 13, 34, 16, 17, 25, 5, 38, 0,
        52, 0, 64, 5, 72, 17,
    kDot, 26, 86,
    kDot, 58, 86,
    kEnd};
constexpr int16_t kSmallODiaeresis[] = {
    kPoly, 17, 45, 0, 57, 2, 67, 9, 74, 20, 77, 34, 74, 47, 67, 58, 57, 65, 45, 67, 33, 65,
        23, 58, 16, 47, 13, 34, 16, 20, 23, 9, 33, 2, 45, 0,
    kDot, 30, 86,
    kDot, 60, 86,
    kEnd};
constexpr int16_t kMinus[] = {
    kPoly, 2, 24, 50, 96, 50,
    kEnd};
// The bar is the minus sign and the upright crosses its middle at 60, 50. Both are 72 units long,
// and 60 is half of the advance of 120.
constexpr int16_t kPlus[] = {
    kPoly, 2, 24, 50, 96, 50,
    kPoly, 2, 60, 14, 60, 86,
    kEnd};
constexpr int16_t kSolidus[] = {
    kPoly, 2, 16, 0, 88, 100,
    kEnd};
// The three strokes cross at 38, 72, the middle of each.
constexpr int16_t kAsterisk[] = {
    kPoly, 2, 38, 96, 38, 48,
    kPoly, 2, 17, 84, 59, 60,
    kPoly, 2, 17, 60, 59, 84,
    kEnd};
// The bars lie 16 units above and below y 50, the height of the minus sign.
constexpr int16_t kEquals[] = {
    kPoly, 2, 24, 66, 96, 66,
    kPoly, 2, 24, 34, 96, 34,
    kEnd};
constexpr int16_t kLeftParen[] = {
    kPoly, 7, 52, 112, 38, 96, 28, 74, 24, 46, 28, 18, 38, -4, 52, -20,
    kEnd};
// The left parenthesis mirrored in the shared advance of 66: x becomes 66 - x, so 52 turns into 14
// and 24 into 42.
constexpr int16_t kRightParen[] = {
    kPoly, 7, 14, 112, 28, 96, 38, 74, 42, 46, 38, 18, 28, -4, 14, -20,
    kEnd};
constexpr int16_t kFullStop[] = {
    kDot, 24, 5,
    kEnd};
constexpr int16_t kComma[] = {
    kDot, 24, 5,
    kPoly, 3, 29, 5, 27, -8, 18, -20,
    kEnd};
constexpr int16_t kColon[] = {
    kDot, 24, 5,
    kDot, 24, 62,
    kEnd};
// The comma with a second dot at y 62, the height that the colon uses as well.
constexpr int16_t kSemicolon[] = {
    kDot, 24, 62,
    kDot, 24, 5,
    kPoly, 3, 29, 5, 27, -8, 18, -20,
    kEnd};
constexpr int16_t kPercent[] = {
    kCircle, 30, 80, 16,
    kCircle, 84, 20, 16,
    kPoly, 2, 88, 100, 26, 0,
    kEnd};
constexpr int16_t kIncrement[] = {
    kPoly, 4, 8, 0, 48, 100, 88, 0, 8, 0,
    kEnd};
// The line covers 4 to 116 of an advance of 120, so neighbouring low lines leave a gap of 8 units.
constexpr int16_t kLowLine[] = {
    kPoly, 2, 4, -12, 116, -12,
    kEnd};
constexpr int16_t kApostrophe[] = {
    kPoly, 2, 19, 100, 19, 72,
    kEnd};
constexpr int16_t kQuote[] = {
    kPoly, 2, 17, 100, 17, 72,
    kPoly, 2, 40, 100, 40, 72,
    kEnd};
// The slash runs from 8, -4 to 82, 71 and so passes the middle of the o and sticks out at both
// ends.
constexpr int16_t kSmallOStroke[] = {
    kPoly, 17, 45, 0, 57, 2, 67, 9, 74, 20, 77, 34, 74, 47, 67, 58, 57, 65, 45, 67, 33, 65,
        23, 58, 16, 47, 13, 34, 16, 20, 23, 9, 33, 2, 45, 0,
    kPoly, 2, 8, -4, 82, 71,
    kEnd};

// Each entry holds the character code, the advance and the strokes. The advance is in glyph units,
// where 100 units upright are the text height. The order is not that of the codes, and the slashed
// o stands last, after the signs, so a search by code can't rely on sorting. The ten digits share
// the advance 95, which gives numbers with equally many digits the same width. An entry left out
// would leave a zero entry with a null stroke pointer at the end of the array.
constexpr qd_stroke_font_entry kGlyphs[QD_STROKE_FONT_SIZE] = {
    {u'0', 95.0f, kDigit0},
    {u'1', 95.0f, kDigit1},
    {u'2', 95.0f, kDigit2},
    {u'3', 95.0f, kDigit3},
    {u'4', 95.0f, kDigit4},
    {u'5', 95.0f, kDigit5},
    {u'6', 95.0f, kDigit6},
    {u'7', 95.0f, kDigit7},
    {u'8', 95.0f, kDigit8},
    {u'9', 95.0f, kDigit9},
    {u'A', 86.0f, kCapA},
    {u'B', 100.0f, kCapB},
    {u'C', 100.0f, kCapC},
    {u'D', 100.0f, kCapD},
    {u'E', 91.0f, kCapE},
    {u'F', 86.0f, kCapF},
    {u'G', 100.0f, kCapG},
    {u'H', 104.0f, kCapH},
    {u'I', 38.0f, kCapI},
    {u'J', 76.0f, kCapJ},
    {u'K', 100.0f, kCapK},
    {u'L', 81.0f, kCapL},
    {u'M', 114.0f, kCapM},
    {u'N', 104.0f, kCapN},
    {u'O', 104.0f, kCapO},
    {u'P', 100.0f, kCapP},
    {u'Q', 104.0f, kCapQ},
    {u'R', 100.0f, kCapR},
    {u'S', 96.0f, kCapS},
    {u'T', 76.0f, kCapT},
    {u'U', 104.0f, kCapU},
    {u'V', 86.0f, kCapV},
    {u'W', 96.0f, kCapW},
    {u'X', 96.0f, kCapX},
    {u'Y', 86.0f, kCapY},
    {u'Z', 96.0f, kCapZ},
    {0x00C5, 86.0f, kCapARing},
    {0x00C4, 86.0f, kCapADiaeresis},
    {0x00D6, 104.0f, kCapODiaeresis},
    {u'a', 86.0f, kSmallA},
    {u'b', 86.0f, kSmallB},
    {u'c', 86.0f, kSmallC},
    {u'd', 86.0f, kSmallD},
    {u'e', 86.0f, kSmallE},
    {u'f', 58.0f, kSmallF},
    {u'g', 86.0f, kSmallG},
    {u'h', 86.0f, kSmallH},
    {u'i', 38.0f, kSmallI},
    {u'j', 48.0f, kSmallJ},
    {u'k', 80.0f, kSmallK},
    {u'l', 38.0f, kSmallL},
    {u'm', 142.0f, kSmallM},
    {u'n', 86.0f, kSmallN},
    {u'o', 90.0f, kSmallO},
    {u'p', 86.0f, kSmallP},
    {u'q', 86.0f, kSmallQ},
    {u'r', 62.0f, kSmallR},
    {u's', 80.0f, kSmallS},
    {u't', 58.0f, kSmallT},
    {u'u', 90.0f, kSmallU},
    {u'v', 76.0f, kSmallV},
    {u'w', 80.0f, kSmallW},
    {u'x', 80.0f, kSmallX},
    {u'y', 76.0f, kSmallY},
    {u'z', 80.0f, kSmallZ},
    {0x00E5, 86.0f, kSmallARing},
    {0x00E4, 86.0f, kSmallADiaeresis},
    {0x00F6, 90.0f, kSmallODiaeresis},
    {u'-', 120.0f, kMinus},
    {u'+', 120.0f, kPlus},
    {u'/', 105.0f, kSolidus},
    {u'*', 76.0f, kAsterisk},
    {u'=', 120.0f, kEquals},
    {u'(', 66.0f, kLeftParen},
    {u')', 66.0f, kRightParen},
    {u'.', 48.0f, kFullStop},
    {u',', 48.0f, kComma},
    {u':', 48.0f, kColon},
    {u';', 48.0f, kSemicolon},
    {u'%', 114.0f, kPercent},
    {0x2206, 96.0f, kIncrement},
    {u'_', 120.0f, kLowLine},
    {u'\'', 38.0f, kApostrophe},
    {u'"', 57.0f, kQuote},
    {0x00F8, 90.0f, kSmallOStroke},
};

} // namespace

// The table has static storage, so the pointer stays valid while the module is loaded and must not
// be freed. No end entry follows the last glyph; callers count up to QD_STROKE_FONT_SIZE.
const qd_stroke_font_entry* qd_stroke_font(void)
{
    return kGlyphs;
}
