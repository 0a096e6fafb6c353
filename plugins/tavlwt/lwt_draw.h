// Drawing of the sound power table into the picture.
#pragma once

// Page set-up and the table when there are rows; sets the picture size.
void lwt_draw_table(void);
