// Text lines drawn in the stroke font: a text-line node group (1041 position, 1042 X direction,
// 1043 Y direction, 1044 colour, 1045 font, 1046 text chunks) turned into stroke lines in model
// space, so that its text is hidden, rendered and exported like any other line.
//
// A face name beginning with "*" marks a stroke text; its second character places it ("C" centred,
// "R" right-aligned). Texts of other faces are converted only when forced, placed by the group's
// alignment flags. The strokes are drawn with an extra pen of the text's colour, H / 10 wide (H / 6
// for a bold text), H being the length of the Y direction. Regeneration adds the strokes to a model
// before its picture is made, so the painter draws no text of a stroke face itself.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Converts the text-line group at *index into strokes appended to target. 1 when it converted (an
// empty text too), *index then on the group's last text chunk; 0 when the index holds no complete
// group (a 1041 node with its five nodes behind it) or the face is not a stroke face and force is
// 0, *index unchanged; -1 for a bad handle. A text flagged 0x20 is turned to read the right way up
// in the view and is not mirrored when seen from behind.
KESTRUM_CAPI int qd_text_to_model(qd_handle_type* h, const gm_model* source, int* index, gm_model* target,
                                  int force);
// Converts every text-line group of source into target; 0, or -1 for a bad handle.
KESTRUM_CAPI int qd_textlines_to_model(qd_handle_type* h, const gm_model* source, gm_model* target, int force);
