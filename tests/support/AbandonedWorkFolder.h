#ifndef BRENN_TESTS_SUPPORT_ABANDONEDWORKFOLDER_H
#define BRENN_TESTS_SUPPORT_ABANDONEDWORKFOLDER_H

#include "support/WorkFolder.h"

#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A work folder as a run that ended without cleaning up leaves it: made, marked and locked by
// another process, which then ends without removing it (its lock goes with it). It holds
// "firmware.hex" and a link "link" to `victim`. Returns the folder without a trailing "/";
// "" when it could not be made.
inline std::string AbandonedWorkFolder(const std::string& parent, const std::string& victim)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        TWorkFolder work(parent);
        if (work.Ok()) {
            std::ofstream(work.FilePath("firmware.hex"), std::ios::binary) << "x";
            ::symlink(victim.c_str(), work.FilePath("link").c_str());
            const std::string path = work.Path();
            (void)!::write(fds[1], path.data(), path.size());
        }
        ::_exit(0); // no clean-up: the folder stays
    }
    ::close(fds[1]);
    std::string path;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, size_t(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!path.empty())
        path.pop_back(); // the trailing "/"
    return path;
}

#endif
