// The product insertion into a running MagiCAD: the designed product of the
// method call block goes into a temporary product database, MagiCAD's
// project takes it, and MagiCAD's insert command (or, for a kitchen hood,
// created parts moved by the user) puts it into the drawing.
#pragma once

#include <windows.h>

#include <stdint.h>
#include <string>

#include "dialogs/magi_dialogs.h"
#include "ombr_methoddata.h"

// MagiCAD modes of the insertion.
enum {
    MAGIDROP_MODE_OLD = 0,    // before 2012.11
    MAGIDROP_MODE_2012 = 1,   // 2012.11 up to 2013.11
    MAGIDROP_MODE_2013 = 2,   // 2013.11 or newer
    MAGIDROP_MODE_PANEL = 3,  // a radiant panel inserted as a beam (2013.11 or newer)
};

// The MagiCAD mode a version gives; a panel needs 2013.11 and falls back to
// the old mode below it.
int32_t magidrop_mode_for_version(int32_t version, bool panel);

class CMagiLink;

// The link's checks before an insertion: connected, MagiCAD 2008.04 or newer
// (its mode by the version into *mode), a project open and AutoCAD not
// busy; false after the message of the first that fails.
bool magidrop_link_checks(CMagiLink& link, bool panel, int32_t* mode);

// What becomes of the insert command of a product.
enum magidrop_command_result {
    MAGIDROP_COMMAND_BUILT,
    MAGIDROP_COMMAND_NONE,       // no insert command for the class
    MAGIDROP_COMMAND_OLD_BEAM,   // a cooling beam cannot go in the old mode
};

// The insert command text of the product (every answer ended by a line
// break) by device type, MagiCAD class and mode, from the confirmed dialog
// data, the keys and the size index of the product in its family.
magidrop_command_result magidrop_insert_command(int16_t devicetype, const char* magiclass, int32_t mode,
                                                const magidrop_data& data, const char* familykey,
                                                const char* productkey, int32_t sizeindex, std::string* out);

// The insertion of the block's product: -1 for a negative RFA mode, when the
// block cannot be read, a check fails or the user cancels; 0 when MagiCAD
// took the product (also when the user must place it by hand) or refused it
// with its message shown.
int magidrop_from_block(const ombr_methoddatatype* block, int rfamode);
