// The update run: what the server offers, the user's choice, closing the
// programs, the transfer, the installation and the versions recorded.
#include "ruvex_update.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gwmem.h"
#include "gwmsg.h"
#include "gwstr.h"
#include "ruvex_conn.h"
#include "ruvex_dialogs.h"
#include "ruvex_difflist.h"
#include "ruvex_install.h"
#include "ruvex_paths.h"
#include "ruvex_progman.h"
#include "ruvex_resource.h"
#include "ruvex_select.h"
#include "ruvex_state.h"
#include "ruvex_transfer.h"
#include "ruvex_version.h"
#include "ruvex_versionfile.h"
#include "ruvex_window.h"

namespace ruvex_update_detail {

// Carries one update from the server's tool list to the recorded versions. Either command fills
// the application list in a shared Run; the common part then narrows it, adds up the bytes to
// fetch, asks the user and closes the programs, after which the files are transferred and
// installed. A stage that returns false ends the run, and the Run's destructor cleans up. Transfer
// and installation read the difference lists again from the download folder, so that folder, the
// language selection and an application's recorded version must stay unchanged until its files are
// installed.
std::string format(const char* pattern, const char* a, const char* b = "")
{
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Only text is upper-cased, so part must be given in capitals: "TAV" is found in "Tav Office", but
// "Tav" would not be.
bool upperContains(const char* text, const char* part)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper.find(part) != std::string::npos;
}

// One run's state; its end releases everything whatever path ended it.
struct Run {
    HWND owner = nullptr;
    ruvex_conn conn{};
    gwarray apps{};
    char name[RUVEX_NAME_SIZE] = {};
    char publicname[RUVEX_NAME_SIZE] = {};
    char toolsfile[RUVEX_ITEM_PATH_SIZE] = {};
    char* news = nullptr;
    ruvex_langsel selection{};
    // Both bits are set because command 1 shows no language dialog; ruvex_filter_scope then
    // deletes nothing.
    int scope = RUVEX_SCOPE_PROGRAM | RUVEX_SCOPE_OFFLINE;
    bool languagesChanged = false;
    int32_t totalFiles = 0;
    // 64 bits wide, so the sum over several applications does not wrap at 4 GB; the transfer
    // limits it to 32 bits for the progress total.
    uint64_t totalBytes = 0;
    int32_t filesSoFar = 0;
    uint32_t running = 0;
    // Makes the destructor tell the user that the application is up-to-date, so it may be set only
    // on paths that ended well.
    bool upToDate = false;

    // Takes the user name and password from the program state, so the command string must have
    // been parsed before a Run is made.
    Run(HWND o)
        : owner(o)
    {
        gwarray_init(&apps, sizeof(ruvex_appsection));
        ruvex_conn_init(&conn, ruvex_state()->cmd.user, ruvex_state()->cmd.password);
    }
    // The applications are unlocked before their list is released, since the unlocking reads it.
    // The message comes last: it waits for the user, and by then the connection, the downloads and
    // the program lock are already given up. Some stages close or clear the same things earlier,
    // so these calls can be the second ones.
    ~Run()
    {
        if (news)
            gwGfree(news);
        ruvex_conn_close(&conn);
        ruvex_clear_download_folder();
        ruvex_unlock_apps(&apps);
        gwarray_release(&apps);
        gwlockfile_close(&ruvex_state()->lock);
        if (upToDate)
            gwmsg_info(box(), format("%s is up-to-date.", publicname).c_str());
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void line(int id, const std::string& text) const
    {
        if (IsWindow(owner))
            ruvex_set_item_text(owner, id, text.c_str());
    }
    void redraw() const
    {
        if (IsWindow(owner))
            ruvex_redraw(owner);
    }
    // The owner of messages: the status window while it lives (a Cancel
    // destroys it during a download).
    HWND box() const { return IsWindow(owner) ? owner : nullptr; }
    // The constant false lets a stage tell the user and end the run in a single return statement.
    bool fail(const char* message) const
    {
        gwmsg_info(box(), message);
        return false;
    }
};

// The downloaded list of the application again, through the language filter
// and the version selection.
bool localDifflist(const Run& run, const ruvex_appsection* app, gwarray* list)
{
    char name[RUVEX_NAME_SIZE * 2], path[RUVEX_PATH_SIZE];
    // Has to choose the same file name as ruvex_get_difflist, which stored the list; otherwise the
    // file is not found here. The callers release the list whether this succeeds or not.
    if (app->newinstall) {
        if (ruvex_composition_list_name(app, name) != 0)
            return false;
    } else if (std::snprintf(name, sizeof name, "%s.txt", app->differenceList) >= static_cast<int>(sizeof name)) {
        return false;
    }
    if (ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, name, path) != 0 || ruvex_difflist_read(path, list) != 0)
        return false;
    char version[RUVEX_NAME_SIZE], date[RUVEX_DATE_SIZE];
    ruvex_read_version(app, version, date);
    // The same filter and the same recorded version as in the sum made by commonPart, so that the
    // files handled here agree with the totals shown.
    ruvex_filter_languages(&run.selection, list);
    ruvex_select_newer(list, version, &run.selection);
    return true;
}

bool checkCommand0(Run& run)
{
    const ruvex_program* p = ruvex_state();
    // The command string gives only one name, so it serves both for finding the section and for
    // the texts shown.
    lstrcpynA(run.name, p->cmd.application, RUVEX_NAME_SIZE);
    lstrcpynA(run.publicname, p->cmd.application, RUVEX_NAME_SIZE);
    if (ruvex_conn_open(run.owner, &run.conn) != 0)
        return false;
    if (ruvex_make_download_folder() != 0)
        return run.fail("Unable to create update directory. Aborting update.");
    run.line(RUVEX_IDC_PHASE, format("Checking %s.", run.publicname));
    if (ruvex_get_tools_file(&run.conn, run.toolsfile) != 0)
        return run.fail("Unable to get verify data from server. Aborting update.");
    if (ruvex_read_app_with_uses(run.name, run.toolsfile, &run.apps) != 0)
        return run.fail("Unable to read verify data from disk. Aborting update.");
    gwarray tools;
    gwarray_init(&tools, sizeof(ruvex_toolentry));
    // Stays false when the tool list cannot be read; the run then goes on without the offline part
    // instead of failing.
    bool offline = false;
    if (ruvex_read_tools(run.toolsfile, RUVEX_TOOLS_ALL, &tools) == 0) {
        ruvex_toolentry t;
        for (int32_t i = 0; i < tools.count && !offline; ++i) {
            gwarray_get(&tools, i, &t);
            offline = lstrcmpiA(t.section, "OFFLINE") == 0;
        }
    }
    gwarray_release(&tools);
    // Uses the same list as the application itself. The scope chosen in the language dialog can
    // take these sections out again.
    if (offline && ruvex_read_app_with_uses("Offline", run.toolsfile, &run.apps) != 0)
        return run.fail("Unable to read verify data from disk. Aborting update.");
    // Applications that are already current are still in the list here, unlike with command 1. The
    // zero byte sum in commonPart finds that case, and a change of languages can then still be
    // carried out.
    return true;
}

bool checkCommand1(Run& run)
{
    if (ruvex_make_download_folder() != 0)
        return run.fail("Unable to create update directory. Aborting update.");
    if (ruvex_conn_open(run.owner, &run.conn) != 0)
        return false;
    if (ruvex_get_tools_file(&run.conn, run.toolsfile) != 0)
        return run.fail("Unable to get verify data from server. Aborting update.");
    // The dialog supplies both names, which are empty until now with this command; everything that
    // looks up or shows the application has to come after it.
    if (ruvex_tool_dialog(run.owner, run.toolsfile, run.name, run.publicname) != 0)
        return false;
    run.redraw();
    if (ruvex_read_app_with_uses(run.name, run.toolsfile, &run.apps) != 0)
        return run.fail("Unable to read verify data from disk. Aborting update.");
    run.line(RUVEX_IDC_PHASE, format("Checking %s.", run.publicname));
    // Drops the applications that are current, so 0 means nothing is left to update. The
    // destructor then shows the message.
    if (ruvex_check_tools(&run.apps) == 0) {
        run.upToDate = true;
        return false;
    }
    return true;
}

// Step B5 with nothing to transfer: only the languages may change.
void languagesOnly(Run& run)
{
    const ruvex_program* p = ruvex_state();
    ruvex_clear_download_folder();
    ruvex_conn_close(&run.conn);
    if (run.languagesChanged) {
        const std::string question = format("Close all %s applications", run.publicname);
        // The question comes back for as long as the program cannot be closed. An answer other
        // than OK leaves with upToDate still false, so no success message follows.
        while (ruvex_close_program(p->cmd.exe, p->cmd.window) == -1)
            if (gwmsg_okcancel(run.box(), question.c_str()) != IDOK)
                return;
        // Set only after the loop has ended with the program closed.
        ruvex_state()->restart = 1;
        const auto app = std::make_unique<ruvex_appsection>();
        for (int32_t i = 0; i < run.apps.count; ++i) {
            gwarray_get(&run.apps, i, app.get());
            // The language set is written only for sections with TAV in their name, in any case;
            // the others are passed over together with their version entry.
            if (!upperContains(app->section, "TAV"))
                continue;
            // A failure is told but does not stop the loop, so the version is still written and
            // the remaining applications still get their turn.
            if (ruvex_write_languageset(app.get(), &run.selection) != 0)
                gwmsg_info(run.box(), "Unable to update languages to INI-file\r\nContinuing update anyway");
            if (ruvex_write_version(app.get()) != 0)
                gwmsg_info(run.box(), "Unable to update version.dat file. Continuing update.");
        }
    }
    // Reached after a change of languages and also when there was nothing to do at all.
    run.upToDate = true;
}

bool commonPart(Run& run, int16_t command)
{
    const ruvex_program* p = ruvex_state();
    // Looked up by section name, so it has to come before the scope filter, which may delete that
    // very section.
    run.news = ruvex_get_news(&run.conn, &run.apps, run.name);
    if (command == 0) {
        const auto section = std::make_unique<ruvex_appsection>();
        if (ruvex_read_appsection(run.name, run.toolsfile, section.get()) != 0)
            return run.fail("Non compatible data from server");
        // -1 is an error and is told, 1 ends the run without a message, 2 goes on with changed
        // languages, and other results go on with the languages as they were.
        const int chosen = ruvex_langdialog(run.owner, section.get(), ruvex_count_offline_files(&run.apps),
                                            &run.selection, &run.scope);
        if (chosen == -1)
            return run.fail("Unable to read language information from applications ini-file");
        if (chosen == 1)
            return false;
        run.languagesChanged = chosen == 2;
        run.redraw();
    }
    // Done before the lists are fetched, so the applications left out cost no download and do not
    // enter the totals.
    ruvex_filter_scope(&run.apps, run.scope);
    const auto app = std::make_unique<ruvex_appsection>();
    for (int32_t i = 0; i < run.apps.count; ++i) {
        gwarray_get(&run.apps, i, app.get());
        char line[64];
        std::snprintf(line, sizeof line, "Transferring file: %hd/%hd", static_cast<short>(i + 1),
                      static_cast<short>(run.apps.count));
        run.line(RUVEX_IDC_FILES, line);
        char listfile[RUVEX_ITEM_PATH_SIZE];
        if (ruvex_get_difflist(&run.conn, app.get(), listfile) != 0)
            return run.fail("Unable to get difference list from server. Aborting update.");
        gwarray list;
        gwarray_init(&list, sizeof(ruvex_difflist));
        if (ruvex_difflist_read(listfile, &list) != 0) {
            gwarray_release(&list);
            return run.fail("Unable to read difference list from disk. Aborting update.");
        }
        char version[RUVEX_NAME_SIZE], date[RUVEX_DATE_SIZE];
        ruvex_read_version(app.get(), version, date);
        ruvex_filter_languages(&run.selection, &list);
        int32_t count = 0;
        // Adds the bytes to the run's total and returns this application's number of files in
        // count, which must be added separately.
        run.totalBytes += ruvex_sum_transfer(&list, version, &run.selection, &count);
        run.totalFiles += count;
        gwarray_release(&list);
    }
    run.line(RUVEX_IDC_FILES, "");
    // Nothing has to be fetched, so the update question is skipped and only the languages are
    // dealt with. False ends the run here, although it may have ended well.
    if (run.totalBytes == 0) {
        languagesOnly(run);
        return false;
    }
    const int answer = ruvex_update_dialogs(run.owner, run.publicname, run.news, run.totalBytes);
    // The destructor frees news when it is not null, so the pointer is replaced together with the
    // release.
    if (run.news)
        run.news = static_cast<char*>(gwGfree(run.news));
    if (answer != 1) {
        // Cleared and closed before the message, so neither the files nor the connection stay
        // behind while the box waits for the user.
        ruvex_clear_download_folder();
        ruvex_conn_close(&run.conn);
        return run.fail("Updating cancelled");
    }
    run.redraw();
    if (ruvex_check_version_path(run.owner, run.name, p->cmd.exe, p->cmd.window) != 0)
        return false;
    // Set before the other applications are closed, so it also holds when that step fails and the
    // run ends early.
    ruvex_state()->restart = 1;
    if (ruvex_close_apps(run.owner, &run.conn, &run.apps) != 0)
        return false;
    run.redraw();
    run.line(RUVEX_IDC_PHASE, format("Updating %s.", run.publicname));
    return true;
}

bool transfer(Run& run)
{
    const auto app = std::make_unique<ruvex_appsection>();
    // Limits instead of cutting off: 5,000,000,000 bytes become 4,294,967,295, where a plain cast
    // would give 705,032,704.
    const uint32_t total = run.totalBytes > 0xffffffffu ? 0xffffffffu : static_cast<uint32_t>(run.totalBytes);
    for (int32_t i = 0; i < run.apps.count; ++i) {
        gwarray_get(&run.apps, i, app.get());
        gwarray list;
        gwarray_init(&list, sizeof(ruvex_difflist));
        if (!localDifflist(run, app.get(), &list)) {
            gwarray_release(&list);
            return false;
        }
        char failname[RUVEX_ITEM_NAME_SIZE];
        // The total is passed on, so the numbering runs through all applications instead of
        // starting again at 1 for each.
        const int status = ruvex_transfer_files(run.owner, &run.conn, app.get(), static_cast<int16_t>(run.totalFiles),
                                                total, static_cast<int16_t>(run.filesSoFar), &run.running, &list,
                                                failname);
        // Moves the start for the next application: after 5 files of 12, its first file is shown
        // as 6/12.
        run.filesSoFar += list.count;
        gwarray_release(&list);
        if (status != 0) {
            char text[512];
            // The connection's text is added only when there is one; the two numbers are the
            // item's status and the connection's error.
            if (run.conn.errortext[0])
                std::snprintf(text, sizeof text, "Transfer failure at file %s (%hd, %hd, %s)\r\nAborting update",
                              failname, static_cast<short>(status), run.conn.error, run.conn.errortext);
            else
                std::snprintf(text, sizeof text, "Transfer failure at file %s (%hd, %hd)\r\nAborting update",
                              failname, static_cast<short>(status), run.conn.error);
            return run.fail(text);
        }
    }
    return true;
}

bool finalize(Run& run)
{
    // Everything needed is in the download folder by now, so the server is let go before the
    // installation starts.
    ruvex_conn_close(&run.conn);
    run.line(RUVEX_IDC_FILES, "");
    run.line(RUVEX_IDC_PHASE, format("Finalizing %s update. Please wait...", run.publicname));
    const auto app = std::make_unique<ruvex_appsection>();
    for (int32_t i = 0; i < run.apps.count; ++i) {
        gwarray_get(&run.apps, i, app.get());
        gwarray list;
        gwarray_init(&list, sizeof(ruvex_difflist));
        // The files are installed only if the list could be read. The first failure ends the loop,
        // while the applications installed before it keep their new recorded versions.
        const bool installed = localDifflist(run, app.get(), &list) && ruvex_install_files(app.get(), &list) == 0;
        gwarray_release(&list);
        if (!installed)
            return run.fail("Finalizing error. Aborting update.");
        if (upperContains(app->section, "TAV") && ruvex_write_languageset(app.get(), &run.selection) != 0)
            gwmsg_info(run.box(), "Unable to update languages to INI-file\r\nContinuing update anyway");
        // Recorded only after the files are in place, so an application whose installation failed
        // keeps its old version and can be found outdated again.
        if (ruvex_write_version(app.get()) != 0)
            gwmsg_info(run.box(), "Unable to update version.dat file. Continuing update.");
        // The program group and the COM registration belong to a first installation; an update of
        // an existing one leaves both alone. A failed registration is told and the loop goes on.
        if (app->newinstall) {
            if (app->ProgramGroup[0]) {
                ruvex_program_group(run.owner, app.get());
                run.redraw();
            }
            if (app->comServerName[0] && ruvex_register_com(app.get()) != 0)
                gwmsg_info(run.box(), format("Unable to register %s. Continuing update.", app->comServerName).c_str());
        }
    }
    ruvex_unlock_apps(&run.apps);
    run.upToDate = true;
    return true;
}

} // namespace ruvex_update_detail

int ruvex_check_tools(gwarray* apps)
{
    const auto app = std::make_unique<ruvex_appsection>();
    // Runs backwards because a deletion moves the later elements down: when element 1 of 3 goes,
    // the old element 2 takes its place, and it has already been checked.
    for (int32_t i = apps->count - 1; i >= 0; --i) {
        gwarray_get(apps, i, app.get());
        char version[RUVEX_NAME_SIZE], date[RUVEX_DATE_SIZE];
        // No readable version counts as not installed, so the composition list is fetched instead
        // of the difference list.
        if (ruvex_read_version(app.get(), version, date) != 0) {
            app->newinstall = 1;
            gwarray_set(apps, i, app.get());
        } else if (ruvex_version_number(app->currentVersion) > ruvex_version_number(version)) {
            app->newinstall = 0;
            gwarray_set(apps, i, app.get());
        } else {
            // The recorded version is equal to or above the server's, so there is nothing to do
            // for this application.
            gwarray_delete(apps, i);
        }
    }
    return apps->count;
}

void ruvex_filter_scope(gwarray* apps, int scope)
{
    const auto app = std::make_unique<ruvex_appsection>();
    // Backwards for the same reason as in ruvex_check_tools: deleting must not shift an element
    // that is still to be checked.
    for (int32_t i = apps->count - 1; i >= 0; --i) {
        gwarray_get(apps, i, app.get());
        const bool offline = ruvex_is_offline(app->section) != 0;
        // Each section is either offline or program and needs the bit of its own kind; a scope
        // with neither bit empties the list.
        if ((offline && !(scope & RUVEX_SCOPE_OFFLINE)) || (!offline && !(scope & RUVEX_SCOPE_PROGRAM)))
            gwarray_delete(apps, i);
    }
}

void ruvex_update(HWND owner, int16_t command)
{
    namespace d = ruvex_update_detail;
    // Lives until this function returns, so each return below goes through its clean-up and, where
    // set, its closing message.
    d::Run run(owner);
    if (command == 0) {
        if (!d::checkCommand0(run))
            return;
    } else if (command == 1) {
        if (!d::checkCommand1(run))
            return;
    } else {
        run.fail("Unknown update command.");
        return;
    }
    // The order matters: the installation starts only when every application's files have been
    // transferred.
    if (d::commonPart(run, command) && d::transfer(run))
        d::finalize(run);
}
