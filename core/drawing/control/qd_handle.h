// The record of one drawing-control instance, with a window or window-less, and the host callback.
//
// Every operation of the control takes a pointer to this record as its handle. The fields keep the
// order in which the control's parts were laid out; each says which code reads and writes it. A
// field whose default is not given is 0 at creation (qd_instance_init). The record is plain data:
// it is cleared with memset and owns its pens, brushes, cursors, arrays and models, which
// qd_instance_release frees.
//
// Fields used by code that later joins the control (regeneration, objects and selection, painting,
// the window's mouse and key handlers, object snap and picking, point asking and the edit modes,
// tooltips, OpenGL) are laid out here already, with their defaults, so that those parts only add
// behaviour.
#pragma once

#include <windows.h>

#include <cstdint>

#include "drawing/control/qd_records.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct qd_handle_type;

// The one event channel from the control to its host: (instance, code, p1, p2) -> result.
typedef int32_t (*qd_callback_fnc)(qd_handle_type* handle, int32_t code, int32_t p1, int32_t p2);

// The value of the first field while a record is alive.
constexpr uint32_t QD_TAG = 0xA40D9;

// Bits of qd_enable_fnc and qd_disable_fnc; bit n is kept in enableFlags[n].
enum : uint32_t {
    QD_FNC_MIDDLE_PAN = 0x1,             // the middle button pans
    QD_FNC_WHEEL_ZOOM = 0x2,             // the mouse wheel zooms
    QD_FNC_DRAG_MOVE = 0x4,              // a left drag of the selection moves it
    QD_FNC_DRAG_COPY = 0x8,              // with Ctrl it copies it
    QD_FNC_WINDOW_INSIDE = 0x10,         // a rectangle dragged left to right selects without crossing
    QD_FNC_DELETE_KEY = 0x20,            // the Delete key deletes the selection
    QD_FNC_PERSPECTIVE = 0x40,           // perspective projection of the rendered picture
    QD_FNC_PICK_RENDERED = 0x80,         // click picking in the rendered picture too
    QD_FNC_HOST_KEYS = 0x100,            // keys go to the host
    QD_FNC_RECT_SELECT = 0x200,          // a left drag on empty space selects in a rectangle
    QD_FNC_CLICK_SELECT = 0x400,         // a left click selects
    QD_FNC_GL_FORMAT_TEST = 0x800,       // OpenGL pixel-format test
    QD_FNC_GL_BLEND_ALPHA = 0x1000,      // OpenGL blending by source alpha
    QD_FNC_TOOLTIPS = 0x2000,            // tooltips over snap marks and the coordinate tooltip
    QD_FNC_SNAP_NODES = 0x4000,          // snap-point nodes of pictures are drawn
    QD_FNC_GDIPLUS = 0x8000,             // line pictures painted with GDI+
    QD_FNC_TEXT_FORCE = 0x10000,         // force flag of the text conversion of rendered pictures
    QD_FNC_PRESS_ROTATES = 0x20000,      // a left press starts rotating the view at once
    QD_FNC_RENDERED_EDIT = 0x40000,      // drags, rectangle selection, rest tooltips and Delete in the rendered picture
    QD_FNC_PICK_FACES = 0x80000,         // rendered picks draw faces in the pick pass
    QD_FNC_TRANSPARENT_PASS = 0x100000,  // objects flagged 0x0040 drawn in the transparent pass
    QD_FNC_EDIT_TOOLTIPS = 0x200000,     // tooltips during the edit modes
    QD_FNC_CTRL_LEFT_ROTATES = 0x400000, // Ctrl with a left drag rotates the view when nothing is selected
    QD_FNC_NO_RENDERED_TEXT = 0x800000,  // texts left out of rendered pictures
    QD_FNC_CTRL_MIDDLE_ROTATES = 0x1000000, // Ctrl with the middle button rotates the view
};
constexpr int QD_ENABLE_BIT_COUNT = 25;

// The fixed pens, in the order of fixedPens.
enum qd_fixed_pen : int {
    QD_PEN_DIMENSION,     // 1001
    QD_PEN_HIDDEN,        // 1002
    QD_PEN_SELECTION,     // 1003; its brush goes with it
    QD_PEN_DASHDOT,       // 1004, lines in picture pen 97
    QD_PEN_ORIGIN,        // 1011
    QD_PEN_BACKGROUND,    // erasing
    QD_PEN_DRAG,          // 1005
    QD_PEN_XOR_FEEDBACK,  // dotted cyan
    QD_PEN_SNAPMARK,      // snap-mark colour XOR background colour
    QD_PEN_DARKBLUE,
    QD_PEN_LIGHTGREY,
    QD_PEN_RED,
    QD_PEN_GRID,          // 1013
    QD_PEN_FRAME,         // dotted grey
    QD_PEN_RENDERED_DRAG, // grey, 2 pixels
    QD_FIXED_PEN_COUNT
};

// The brushes, in the order of brushes.
enum qd_brush : int { QD_BRUSH_BACKGROUND, QD_BRUSH_SELECTION, QD_BRUSH_DARKBLUE, QD_BRUSH_SNAPMARK, QD_BRUSH_LIGHTGREY, QD_BRUSH_COUNT };

constexpr int QD_USER_PEN_COUNT = 90;
constexpr int QD_USER_FONT_COUNT = 100;
constexpr int QD_CURSOR_COUNT = 15;
constexpr int QD_LAMP_COUNT = 8;
constexpr int QD_OBJECT_LIST_COUNT = 4;
constexpr int QD_TEXT_BUFFER = 300; // wide characters of the tooltip and prompt texts, the 0 included

// Interactive view tools. States: 0 off, 1 waiting for a press, 2 dragging.
struct qd_pan_tool {
    int16_t state;
    uint16_t flags;  // QD_PAN_ bits
    double start[4]; // view x, y of the press; zoom centre x, y at the press
};
struct qd_rotate_tool {
    int16_t state;
    uint16_t flags;      // QD_ROTATE_ bits
    gm_point centre;     // world point the view turns about
    int32_t lastPixel[2];
    uint16_t axis;       // 0 not chosen, 11 world X, 12 world Y, 13 world Z, 2 the screen's horizontal axis
};
struct qd_zoom_tool {
    int16_t state;
    uint16_t flags;      // QD_ZOOM_ bits
    double startScale;
    int32_t startY;
    int32_t clientHeight;
};
struct qd_zoomwin_tool {
    int32_t state;       // 0 off, 1 waiting for the first corner, 2 for the second
    int32_t corners[4];  // x1, y1, x2, y2 pixels
};
struct qd_zoomcursor_tool {
    int32_t on;
    double factor;
};

// State of point asking.
struct qd_pointask_state {
    uint16_t kind;        // 0 to 14
    uint16_t flags;
    gm_point base;
    gm_point second;      // the arc's end point
    gm_point normal;      // circle normal
    gm_point dir1, dir2;
    uint16_t corners;     // polygon corners
    gm_point current;
    double angle;         // degrees of a direction asking; +-1001 for straight up or down
    wchar_t prompt[QD_TEXT_BUFFER];
    gm_point displacement;
    gm_point planePoint, planeNormal; // the point-asking plane
};

// State of the selection edits (move, copy, vertical move, rotations).
struct qd_edit_state {
    gm_point start;
    gm_point displacement;
    gm_point dragDirection;    // (1, 0, 0) until turned
    uint16_t dragRotated;
    gm_point rotationCentre;
    gm_point rotationCursor;
    gm_point rotationDirection; // (1, 0, 0) at creation
    int32_t listCounts[2];      // object counts of lists 0 and 1 before a copy
    uint32_t hostStartGiven;
    gm_point hostStart;
};

// State of polyline drawing.
struct qd_polyline_state {
    gm_point lastFixed;
    gm_point current;
    uint16_t maxPoints;
    uint16_t closed;
    double width;
    uint16_t widthOn;
    uint16_t widthSide; // 0 both sides, 2 right, 4 left
};

// Object-snap settings and marks.
struct qd_osnap_state {
    uint8_t on;
    uint16_t mode;
    uint8_t markShown;
    uint16_t nodeTypes[20];
    uint16_t nodeTypeCount;
    int16_t searchDistance; // pixels, 20
    int16_t halfSize;       // pixels, 3
    qdarray marks;          // qd_osnap_mark
};

// OpenGL state of the rendered picture.
struct qd_gl_state {
    HGLRC context;
    HDC dc;
    int32_t pixelFormat;
    uint16_t textureEnabled;
    qd_material_state material;
};

struct qd_handle_type {
    uint32_t tag; // QD_TAG while alive
    HWND window;  // null for a window-less instance
    HWND tooltipWindow;
    int32_t viewport[4];  // left, top, width, height of a window-less instance
    double clipRect[4];   // x min, y min, x max, y max of the current paint pass
    uint8_t noHorizontalScrollBar, noVerticalScrollBar;
    uint8_t enableFlags[QD_ENABLE_BIT_COUNT]; // bits 9, 10, 11, 12 on
    uint32_t leftPressTime;
    uint16_t dragDelay;   // 250 ms
    int16_t wheelAccumulator;
    uint16_t picMode;     // 0 and 2 line pictures, 1 rendered
    uint16_t detailMode;
    uint16_t hideMode;
    uint16_t hiddenLineMode;
    uint16_t selfHideMode;
    uint16_t dragAllowedMode;
    uint16_t dragState;
    uint16_t pressInInteraction;
    uint16_t interactionMode; // 0 none, 1 move, 2 rotate in plan, 3 copy, 4 polyline, 5 point asking, 6 vertical move, 7 tilt
    uint16_t feedbackHidden;
    uint16_t rectSelection;
    uint16_t callbackGuard;
    uint16_t pressConsumed;
    uint16_t pictureValid;
    uint16_t hiddenLineMarker; // 98 or 99
    double curveStep;          // 11.25 degrees
    uint16_t hiddenLineOption; // 16
    uint16_t edgePicFlags;
    uint16_t surfaceFlags;     // 8
    gm_eyeinfo eye;            // direction (0, 0, -1), up (0, 1, 0)
    gm_point viewDirection;    // (0, 0, -1)
    gm_cs viewSystem;          // world to view; identity
    gm_point viewPoint;        // (0, 0, 1)
    gm_point upVector;         // (0, 1, 0)
    uint16_t planView;         // 1
    uint16_t viewIsWorld;      // 1
    qd_pen userPens[QD_USER_PEN_COUNT];
    qd_font_slot userFonts[QD_USER_FONT_COUNT];
    qd_pen fixedPens[QD_FIXED_PEN_COUNT];
    qd_dimension_font dimensionFont; // shown, height 100.0
    double dimArrowLength;           // -8.0: 8 pixels
    int16_t extraPenCount;
    qd_pen* extraPens;               // pens 1100 and up
    HBRUSH brushes[QD_BRUSH_COUNT];
    COLORREF backgroundColour;       // system colour of windows
    COLORREF snapMarkColour;         // yellow
    qdarray objectLists[QD_OBJECT_LIST_COUNT]; // qd_object
    uint32_t nextObjectId;           // 1; stops at 0x80000000 (qd_new_object_id)
    double zoomCentre[2];            // view x, y shown at the centre pixel; 5000, 5000
    int32_t centrePixel[2];
    double scale[2];                 // pixels per unit along x and y
    gm_point limits[2];              // (0, 0, 0), (10000, 10000, 10000)
    gm_point drawingBox[2];          // view coordinates
    gm_point objectExtents[2];       // view coordinates
    gm_point scrollArea[2];
    gm_point pictureCentre;          // world coordinates
    double viewRadius;
    int32_t searchPixels;            // 5
    double searchUnits;              // searchPixels / scale x
    qd_callback_fnc callback;
    gm_point hostPoint;
    HCURSOR cursors[QD_CURSOR_COUNT]; // resources 11, 13, 15 to 27
    HCURSOR hostCursor;
    uint16_t hostCursorCode;
    double snapStep;                 // 50.0
    uint16_t snapOn;                 // 1
    double angleStep;                // 5.0 degrees
    uint16_t gridMode;               // 3, 0 window-less
    double gridStep;                 // 1000.0
    uint16_t ortho;
    double elevation;
    qdarray selection;               // qd_selset_item
    qdarray savedObjects;            // qd_object
    qd_osnap_state osnap;
    gm_point cursorPoint;
    double cursorElevation;
    int32_t pressPixel[2];
    int32_t selectionRect[4];
    qd_pointask_state pointAsk;
    qd_edit_state edit;
    qd_polyline_state polyline;
    qd_object tmpFigure;
    qd_object tempObject;
    gm_model tempPicture;
    gm_model selectionSnapPoints;
    gm_cs lastEditSystem;            // identity
    wchar_t tooltipText[QD_TEXT_BUFFER];
    qdarray polylinePoints;          // gm_point
    qd_pan_tool pan;
    qd_rotate_tool rotate;
    qd_zoom_tool zoom;
    qd_zoomwin_tool zoomWindow;
    qd_zoomcursor_tool zoomCursor;
    double coordScale;               // 1.0
    int32_t coordDecimals;
    char unitLabel[40];
    wchar_t unitLabelW[40];
    uint8_t marksStale;              // set by a wheel zoom until the marks are placed again
    uint8_t tooltipTimerRunning;
    uint16_t tooltipTimeout;         // 500 ms
    uint16_t text3DMode;
    uint16_t renderedMouseMode;
    uint16_t originMarkOn;
    float originMarkSize;            // 40.0
    uint32_t multisampling;
    uint8_t unitSystem;              // 0 metric, 1 US
    uint8_t renderedBackground[3];   // 128, 128, 128
    uint8_t renderedHighlight[3];    // 255, 0, 0
    qd_gl_state gl;
    float globalAmbient[4];          // 0.7, 0.7, 0.7, 1.0
    qd_lampdata lamps[QD_LAMP_COUNT];
    qdarray bitmaps;                 // qd_bmp_entry
    qdarray textures;                // qd_texture
};

// Flags of the view tools.
enum : uint16_t {
    QD_PAN_LEFT = 1,      // the left button pans
    QD_TOOL_SINGLE = 2,   // single shot: the tool ends when its button is released
    QD_TOOL_AT_ONCE = 4,  // start dragging at once from the cursor
    QD_PAN_RIGHT = 8,     // the right button pans
    QD_PAN_MIDDLE = 16,   // the middle button pans
    QD_ZOOM_LEFT = 8,     // the left button zooms (else the middle one)
    QD_ROTATE_BY_DRAG = 1, // the axis is chosen by the first drag direction
};

// Rotation axes.
enum : uint16_t {
    QD_AXIS_NONE = 0,
    QD_AXIS_SCREEN_X = 2,
    QD_AXIS_WORLD_X = 11,
    QD_AXIS_WORLD_Y = 12,
    QD_AXIS_WORLD_Z = 13,
};
