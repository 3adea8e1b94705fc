// The pieces every replacement of a file on the host shares: the temporary
// file's name beside the target, the removal of those a process that is gone
// left behind, following a chain of symbolic links to the file it names, and
// writing a file over in place.
#pragma once

#include <cstddef>
#include <string>

namespace host {

// The file a path names once the symbolic links of its last component are
// followed: the path itself when it is no link, the end of the chain otherwise
// (which need not exist yet).  A chain that loops or runs too long stays as the
// path given, so that the write that follows reports the loop itself.
std::string FollowLinks(const std::string& path);

// The folder a path lies in ("." for a bare name).
std::string FolderOfPath(const std::string& path);

// A fresh name for a temporary file beside `target`: ".NAME.PID.N.tmp", with
// the writing process's id, so that one left behind tells whose it was.
std::string TemporaryPathFor(const std::string& target);

// Removes the temporary files of `target` that were left by processes that
// are gone.  Those of running processes, this one included, stay.
void RemoveStaleTemporaries(const std::string& target);

// The temporary file of a write under way, removed by the handlers of SIGTERM,
// SIGHUP and SIGINT when one of them ends the program before the write ends.
// One at a time; Clear forgets it once it is renamed or removed.
void SetPendingTemporary(const std::string& path);
void ClearPendingTemporary();
// Removes the pending temporary file, if any; safe in a signal handler.
void RemovePendingTemporary();

// Holds SIGTERM, SIGHUP and SIGINT off for its lifetime, so that a write over
// a file in place is never cut off half way by them; one that arrived meanwhile
// is delivered when the holder goes.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld();
  ~TerminationSignalsHeld();
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  unsigned char old_[128];
};

// Writes `size` bytes over the open file from its start and cuts it to that
// size: room for all of them is reserved first, so that a full disk or a file
// size limit leaves the old file as it was, and the file is synced at the end.
// The termination signals are held off meanwhile.  Returns 0 or the host error.
int WriteOverInPlace(int fd, const char* data, std::size_t size);

}  // namespace host
