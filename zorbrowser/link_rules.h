// The rules for every address a page names, decided on the address made
// plain (zorbrowser_local::plainLocalPath). A click on a link: web pages
// (http, https) open in the control; local files open only from a local
// page, and only inside the folder that page came from or the program's own
// data and offline folders; script-like and system schemes are refused; any
// other scheme (mailto: and the like) goes to the program the user chose for
// it, after the user agreed to it. A picture: from the web, or for a local
// page a plain file of a picture type in the same folders. Frames, refreshes
// and a page's base address are not followed at all.
#pragma once

#include <string>
#include <vector>

#include "local_files.h"

namespace zorbrowser_links {

enum class LinkAction {
    Anchor,    // a place in the page shown
    Load,      // the target opens in the control
    AskShell,  // the target goes to the shell if the user agrees
    Refuse,
};

// The action for a link of the page at pageLocation (the file:, http: or
// https: location shown); target gets the location to load (a file: or web
// location of the file meant) or the address for the shell; filePath (when
// given) the plain path of a local file to load, which openLink opens.
LinkAction linkAction(const std::wstring& href, const std::wstring& pageLocation,
                      const std::vector<std::wstring>& trustedFolders, std::wstring* target,
                      std::wstring* filePath = nullptr);

// The local file of a link linkAction loads (its filePath), opened through
// the folders held from the page's load (the page's own and the program's)
// that hold it: no link, junction, rename or spelling leads outside them.
// Not open when it may not be read; *refused (when given) is then set for a
// file that is there but may not be read; *parent (when given) gets the
// folder the file lies in, held, for the page the file shows.
zorbrowser_local::LocalFile openLink(const std::wstring& localPath,
                                     const std::vector<zorbrowser_local::HeldFolder>& folders, bool* refused = nullptr,
                                     zorbrowser_local::HeldFolder* parent = nullptr);

// True for the schemes no link may use: scripts, data, and the system's own
// (shell:, ms-*, search-ms:, mk:, its:, res:, ...).
bool refusedScheme(const std::wstring& scheme);

// The local file a picture's address (as wx asks for it) names when the page
// in pageFolder (a file: or web location, as wx's file system keeps it) may
// show it; empty when it may not (the page came from the web, the file lies
// elsewhere, is no picture, or the address is no plain local path).
std::wstring picturePath(const std::wstring& address, const std::wstring& pageFolder,
                         const std::vector<std::wstring>& trustedFolders);
// The picture picturePath allows, opened through the held folders as
// openLink opens a link's file.
zorbrowser_local::LocalFile openPicture(const std::wstring& address, const std::wstring& pageFolder,
                                        const std::vector<zorbrowser_local::HeldFolder>& folders);

// The folders the page being laid out or printed was loaded with, for the
// pictures wx asks for meanwhile; none outside such a scope.
class PictureFolders {
public:
    explicit PictureFolders(const std::vector<zorbrowser_local::HeldFolder>& folders);
    ~PictureFolders();
    PictureFolders(const PictureFolders&) = delete;
    PictureFolders& operator=(const PictureFolders&) = delete;

    static const std::vector<zorbrowser_local::HeldFolder>& current();

private:
    const std::vector<zorbrowser_local::HeldFolder>* previous_;
};

// The page folder and the program's folders, held (the page folder first;
// none for an empty one).
std::vector<zorbrowser_local::HeldFolder> heldFolders(const std::wstring& pageFolder);

// True when the path lies inside the folder (both made plain first).
bool isInside(const std::wstring& path, const std::wstring& folder);

// The program's data and offline folders beside its own folder.
std::vector<std::wstring> programFolders();

} // namespace zorbrowser_links
