// The fixture of the whole-program tests: a scratch copy of the program
// folder, the program started on it as its own process, and the steps a
// user takes through its real windows (posted clicks, key strokes and
// button presses only). Each step leaves a picture in bin/e2e-out.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "program_copy.h"
#include "program_process.h"
#include "window_image.h"

namespace e2e {

const DWORD kStartWait = 30000;
// The limits of the waits for what a step shows. A wait ends as soon as
// what it waits for shows, so the limits only matter when it does not: they
// are set for a machine loaded several times over its cores, where a step
// takes several times as long as on a quiet one.
const DWORD kStepWait = 30000;
// For a window that comes once the program has computed it (a design dialog
// that designs its product as it opens, an export's message).
const DWORD kWorkWait = 60000;

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A posted left click (or double click) at a point of a window's client area.
    static void click(HWND wnd, POINT at, bool twice = false);
    // A posted key stroke (down and up) of a virtual key.
    static void pressKey(HWND wnd, WPARAM key);
    // Key strokes of a text into a control, one character at a time.
    static void type(HWND control, const wchar_t* text);
    // The window as the screen shows it, saved as the step's picture.
    tavtest::Image shoot(HWND wnd, const wchar_t* step);
    // The picture against its golden file (empty when they match); a
    // mismatch also tells when the pointer stands on the main window, whose
    // tabs light up under it.
    std::string compareWithGolden(const tavtest::Image& image, const wchar_t* golden) const;
    // Rests the pointer in the screen's top-left corner, left of the main
    // window: a pointer that an earlier program left on the display would
    // light the tab under it as the window comes. A pop-up menu opened at the
    // pointer unfolds from there to the right and down.
    static bool parkPointer();

    // A "name=value" line added to the [SETTINGS] section of the copy's
    // TAV.INI, before the program starts.
    void addSetting(const char* line);
    // Starts the program on the copy; main_ is its main window, or null
    // when none came within the start-up wait.
    void launch();
    // launch() on sound data: the main window comes with no message.
    void startProgram();
    // Answers every message box the program shows with its first button
    // until the main window comes or the program ends; the boxes' texts,
    // caption first, one box a paragraph.
    std::wstring answerBoxes();
    // A click on the "Product search" tab: the group tree and Find.
    void showSearchView();
    // The number of groups the search view's tree shows.
    int groupsInTree();
    // The search view's Find: the dialog takes the text typed and OK.
    void findProduct(const wchar_t* text);
    // Started, "Product search" and "Find product..." with the text: the
    // product view of the product found (expectProductView).
    void startAndFind(const wchar_t* text, const wchar_t* step, const wchar_t* code, int parameters);
    // startAndFind with mij, then its 125 neck and 600 face chosen.
    void configureTheDiffuser(const wchar_t* step);
    // The product view: the configuration panel's title holds the code
    // text and there is a filled drop-down per code parameter shown.
    void expectProductView(const wchar_t* step, const wchar_t* code, int parameters);
    // The search view's list: the name of the product chosen in it.
    std::wstring selectedInList();
    // A click on the "Selected products" tab: the order list window of the
    // quotation; null when it did not come.
    HWND showOrderList();
    // Started, File > Open of the sample quotation (read without a message)
    // and "Selected products": its order list window.
    void openSampleQuotation(HWND* list);
    // Closes the main window from its close box; the program ends with 0.
    void closeProgram();
    // Closes the main window of a modified quotation: its question
    // "Current project is modified / Save it?" is answered No; the program
    // ends with 0.
    void closeProgramUnsaved();

    // The configuration panel's drop-down of a code parameter (0 first)
    // brought to the item with the arrow keys, as a user steps through it.
    void chooseInPanel(int parameter, const wchar_t* item);
    // The code text the configuration panel's title shows.
    std::wstring panelTitle();
    // "Add to project..." of the configuration panel (or, when update,
    // "Update to project..."); every question it asks is answered with its
    // first button (OK). The questions' texts.
    std::wstring addToProject(bool update = false);
    // A row of the order list as the row dialog shows it after a double
    // click on the row (the dialog is cancelled again).
    struct ShownRow {
        std::wstring place;   // "P1.1"
        std::wstring code[4]; // base code and the three extension parts
        std::wstring pieces;
    };
    ShownRow rowInOrderList(HWND list, int index);
    // The same without failing: false when no row dialog came within the wait.
    bool rowShownInOrderList(HWND list, int index, DWORD wait, ShownRow* row);
    // A file command of the menu: the name typed into the file dialog it
    // opens and its OK button (Save or Open) pressed.
    void fileCommand(int command, const std::wstring& name, const wchar_t* step);
    // The file dialog the program shows: the name typed and its OK button
    // (Open or Save) pressed.
    void answerFileDialog(const std::wstring& name, const wchar_t* step);
    // File > Save as: the name typed into the program's file dialog and Save.
    void saveAs(const std::wstring& name);
    // File > Open: the path typed into the open dialog and Open.
    void openFromMenu(const std::wstring& path);
    // The product view's "Design" side tab: its pop-up of methods, the
    // first chosen with the arrow and Enter keys (the method page opens).
    void chooseFirstDesignMethod();
    // The same for the method at the place (1 the first).
    void chooseDesignMethod(int place);
    // The program's message box come within the step's wait: its texts, its
    // picture saved as the step, then closed with OK. Empty when none came.
    std::wstring answerBox(const wchar_t* step);
    // "Design data..." of the panel: the design dialog of the method
    // shown, or null when none came.
    HWND openDesignDialog();
    // The web window's page once it has replaced `shown` and holds still,
    // saved as the step. A loaded machine draws the next page a moment
    // after the command.
    tavtest::Image page(const wchar_t* step, const tavtest::Image& shown = tavtest::Image());

    // "Plenum..." of the panel with the first plenum offered chosen in its
    // dialog (its picture saved as the step); the dialog stays open, or null
    // when none came.
    HWND chooseFirstPlenum(const wchar_t* step);
    // The product view's "3-D model" side tab: the model view, or null.
    HWND showModelView(const wchar_t* step);
    // "Export..." > "Dxf exporter..." with the settings as they come, saved
    // under the name it offers in the folder it starts in (the program
    // folder).
    void exportProductDxf(const wchar_t* step);
    // Settings > "Profile and language settings": the languages listed, then
    // the one named chosen with the arrow keys and OK.
    void switchLanguage(const wchar_t* shown, std::vector<std::wstring>* listed, const wchar_t* step);
    // startProgram, then "Suomi" chosen through the profile dialog (its
    // picture saved as the step).
    void startInFinnish(const wchar_t* step);
    // Whether the program's thread tracks a pop-up menu.
    bool tracksMenu() const;
    // The program's pop-up menus on the screen, the one on top first (a
    // sub-menu before the menu it came from).
    std::vector<HWND> popups() const;
    // A key for the pop-up on top, pressed again until its effect shows: the
    // highlight moved to another item, a sub-menu opened or the menu closed.
    // A key posted to a pop-up that has just come can be lost under load,
    // and the item chosen would be another; the highlight's place, unlike
    // the whole picture, changes with the keys only.
    bool menuKey(WPARAM key);
    // The top row of a pop-up's highlighted item in its picture, or -1.
    static int highlightTop(const tavtest::Image& menu);
    static uint32_t systemColour(int index);
    // The order list's "Export" button: its pop-up (saved as the step) and
    // its item (1 first) chosen with the arrow and Enter keys.
    void chooseExport(int item, const wchar_t* step);
    // A row of the order list chosen with a click, then "Show product data"
    // of its pop-up: the row's product in the product view.
    void showRowProduct(HWND list, int index);

    progrun::ProgramCopy copy_;
    std::unique_ptr<progrun::RunningProgram> program_;
    HWND main_ = nullptr;
    std::wstring out_;
};

// The part of a shot of the whole window below its caption: the menu bar,
// with the client area under it when asked. The caption and borders are the
// system's, drawn active or not as other windows come and go, and not drawn
// at all where a window manager should draw them. Empty when the shot does
// not hold the window.
tavtest::Image belowCaption(HWND wnd, const tavtest::Image& shot, bool withClient);

// The top of a method page: its first picture, the result table, which
// holds the numbers; the room picture under it scatters the jets'
// particles afresh each time. Empty for a page shorter than the table.
tavtest::Image resultTable(const tavtest::Image& page);

// An edit item of a dialog given a new text as a user types it over the old.
void retype(HWND dialog, int id, const wchar_t* text);

// A button of a dialog clicked as a user clicks it, then the wait for what
// the click does: true once `done` holds and the dialog is idle, false when
// it did not hold within the step's wait. The click is posted: it waits its
// turn behind the dialog's own work, where a click sent would be taken in
// the middle of it (a design dialog drops a command that comes while it
// recalculates). A wait for the dialog idle alone can end before the dialog
// has read a posted click; and a result that changes shows nothing when the
// dialog's own edit timer has already shown the same result on a slow
// machine, so `done` tells what the click's work shows.
template <typename Condition>
bool clickUntil(HWND dialog, int id, Condition done)
{
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr)
        return false;
    PostMessageW(button, BM_CLICK, 0, 0);
    const bool held = progrun::waitFor(done, kStepWait);
    progrun::waitIdle(dialog);
    return held;
}

// Control ids of the main window's children a user sees in the search and
// product views, and of the Find dialog's text.
const int kTreeId = 501, kListId = 502, kFindId = 510, kPanelTitleId = 520, kFirstComboId = 530;
const int kFindEditId = 101;
// The panel's "Plenum...", "Add to project..." and "Update to project..."
// buttons.
const int kPlenumId = 582, kAddToProjectId = 584, kUpdateToProjectId = 585;
// Menu commands of the main window: File > Open and File > Save as.
const int kFileOpen = 112, kFileSaveAs = 114;
// The row dialog's code items (base code first), place and pieces.
const int kRowCodeId = 81, kRowPlaceId = 111, kRowPiecesId = 131;
// The order list's rows: a header, then rows of two text lines.
const int kListHeader = 34, kListRowHeight = 32;
// The tab bar: "Product search" is the second tab, some 110 pixels in, and
// "Selected products" the third, some 110 pixels further.
const POINT kSearchTab = {165, 40};
const POINT kSelectedTab = {278, 40};
// The product view's side tabs: "Design" is the second.
const POINT kDesignSideTab = {887, 103};
const int kDesignDataId = 583;
// The main window's web window, child 399 over the browser control, which
// shows the product's and the method's pages.
const int kWebWindowId = 399;
// JEN's "3-D model" side tab (below "Design") and the model view.
const POINT kModelSideTab = {887, 131};
const int kModelViewId = 398;
// The order list's "Export" button.
const int kExportButtonId = 404;
// The main window's command of the product's "Export..." > "Dxf exporter...".
const int kProductDxfCommand = 602;
// Settings > "Profile and language settings" and the dialog's language list.
const int kProfileCommand = 131;
const int kLanguageListId = 111;

} // namespace e2e
