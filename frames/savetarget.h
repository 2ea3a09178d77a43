#pragma once

#include <QString>

#include <sys/types.h>

// Where a save to a given name really writes, and how.
struct SaveTarget {
    QString path;          // the name with its symbolic links followed
    bool inPlace = false;  // an existing device, FIFO or socket: written into, never replaced
    bool replaces = false; // an existing regular file, replaced whole
    uid_t owner = 0;       // the replaced file's owner and group, kept by its replacement
    gid_t group = 0;
};

// Follows the symbolic links of path's last component as the kernel would for the caller, with
// the kernel's rule for shared folders applied: in a sticky, world-writable folder (such as
// /tmp) a link owned by neither the caller nor the folder's owner is not followed, since another
// user may have planted it there to have the caller rewrite a file of its choosing. Returns
// false, with the reason, when a link is refused or cannot be followed.
bool resolveSaveTarget(const QString &path, SaveTarget *target, QString *reason);
