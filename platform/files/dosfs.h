// The DOS file services on a host folder that stands for drive C.
//
// Paths are DOS paths in code page 857 ("c:\zermin\yuzde1.dat", or a name
// relative to the current folder). Existing names are found without regard
// to the case of A-Z, as DOS did, so files copied from an old DOS disk are
// found; a new name must follow DOS's rules (base of 1-8 characters,
// extension of up to 3, no " * + , / : ; < = > ? [ \ ] | space or control
// bytes), so a name DOS could not create cannot be created here either.
// Code page 857 bytes in names are UTF-8 on the host.
//
// A path is "c:\dir\name", "\dir\name" or a name relative to the current
// folder; '\' and '/' both separate, "." and ".." are applied to the text
// and ".." stops at the drive root, so no path names a host file outside
// drive C. Other drive letters do not exist. Of several host names that
// differ only in the case of A-Z the exact spelling wins, else the first in
// sorted order; host names code page 857 cannot spell are never matched.
// Besides the forbidden bytes a new name may not end in a bare dot ("x.")
// nor be a device (CON, PRN, AUX, NUL, COM1-4, LPT1-3, CLOCK$): DOS opens
// the device instead of creating a file.
//
// Symbolic links are never followed: DOS had none, and a link may name a
// host file anywhere. A link in a folder is invisible to every call, as a
// name code page 857 cannot spell is, and a file is opened without
// following one, so no open, create, rename or delete reaches through it.
//
// A call that fails leaves errno saying why where the host said so
// (EROFS, EACCES, ENOSPC), so that a command can name the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// Binds drive C to a host folder, creating it when missing; the current
// folder becomes its root.
void set_drive_c(const std::filesystem::path& root);
const std::filesystem::path& drive_c();
// Makes the folder `name` of drive C's root (code page 857, "ZERMIN") the
// host folder itself, until drive C is bound again: a USB stick whose
// files lie at its top, without the folder, is used as it is. "" ends it.
void set_folder_at_top(std::string_view name);
const std::string& folder_at_top();

// Is this a file name DOS could create (the rules above)? No folders in it.
bool can_create(const char* name);

// Do two names name the same file for DOS? A-Z compared without regard to
// case, every other byte exact (code page 857 letters, or the UTF-8 of a
// host name: its bytes beyond ASCII are never A-Z).
bool same_name(std::string_view a, std::string_view b);
// The name as same_name compares it (A-Z in capitals): two names are the
// same for DOS when their keys are equal, so the key sorts and finds them.
std::string folded_name(std::string_view name);

// Is this name (without its extension) a device DOS opens in place of a
// file: CON, PRN, AUX, NUL, COM1-4, LPT1-3, CLOCK$, in any case of A-Z?
bool is_device(std::string_view base);

int mkdir(const char* path);  // 0 on success, -1 on failure (an existing folder too)
int chdir(const char* path);  // 0 on success, -1 on failure

// The host path of an existing file or folder, found without regard to case.
// Nothing with errno ENOENT (or ENOTDIR) when there is none, or with the
// errno of the call that failed (EIO): a folder that cannot be read is not
// taken for one without the file.
std::optional<std::filesystem::path> find(const char* path);
// Did the last find (or fopen) that found nothing find that there is
// nothing, rather than fail to look?
bool absent();

// From now on a read of the file at `path` (fopen "r", find) takes the
// file at `instead`: a change that could not be finished on a drive that
// cannot be written is read as it will be once it is. Writes, renames and
// deletes keep their own files. Until the drive is bound again or cleared.
void read_instead(const char* path, const char* instead);
void clear_read_instead();

// From now on every call that would change the file at `path`, or any file
// in the folder at `path`, under any spelling of its name (an open for
// writing, a create, a rename to or from it, a replace of it or with it, a
// delete, the writable check), fails with EROFS as on a drive that cannot
// be written; reads go on. A change that
// waits to be finished keeps its files so: a write to one of them would be
// undone, unseen, when the change is finished. Until the drive is bound
// again or cleared.
void keep_unchanged(const char* path);
void clear_kept();
// Was a change refused because it would have changed a kept file, since
// the last ask? Asking clears it, so that the refusal is told once.
bool take_kept_refusal();

// A binary stream. Owned: it closes when it goes out of scope, so an
// operation abandoned by an exception leaves no file open.
class Stream {
 public:
  Stream() = default;
  Stream(Stream&& other) noexcept;
  Stream& operator=(Stream&& other) noexcept;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream();

  explicit operator bool() const { return fd_ >= 0; }
  bool is_open() const { return fd_ >= 0; }

  // One whole record per call: 1 when all size bytes were read/written, else 0.
  // A short read at the end returns 0 with the position after the bytes that
  // were there, as stdio leaves it; a seek makes the stream usable again.
  // A write lands whole or not at all: one the file cannot take whole (a
  // full disk) leaves the file's bytes and length as they were and the
  // position where the write began (at the end in append mode).
  std::size_t read(void* buffer, std::size_t size);
  std::size_t write(const void* buffer, std::size_t size);
  int seek(std::int64_t offset);  // from the start; 0 on success
  std::int64_t length() const;    // size in bytes, -1 when closed
  int sync();                     // flushes to the disk; 0 on success
  // Starts writing the bytes written so far to the disk and returns at once,
  // so that the disk works on them while the program goes on: a sync after
  // it then waits for less, and the syncs of several files started so can
  // be done by one flush of the disk. Only a hint (a failure is the sync's
  // to tell); where the system lacks it, nothing.
  void start_sync();
  int close();  // 0 on success; closing a closed stream is harmless

 private:
  friend Stream fopen(const char* path, const char* mode);
  int fd_ = -1;
  bool append_ = false;
  std::int64_t pos_ = 0;
};

// "r" (existing file, read only: a drive that cannot be written still
// reads), "r+" (existing file, read and write), "a+" (opened or created,
// read anywhere, every write at the end); a "b" in the mode is accepted and
// changes nothing. Any other mode fails. A closed stream on failure.
Stream fopen(const char* path, const char* mode);

// 0 on success; fails when `to` exists (in any case of A-Z) or is not a
// name DOS could create.
int rename(const char* from, const char* to);
// 0 on success; files only, and only one this user may write (DOS kept a
// read-only file from being deleted).
int unlink(const char* path);
// Deletes every host file the name stands for: a folder copied from
// elsewhere may hold ALI.DAT and ali.dat, and each unlink takes one. 0 when
// none is left (also when there was none), -1 when one cannot be deleted or
// the name is a folder's.
int unlink_every(const char* path);
// Puts the file `from` in the place of `to` in one step (a reader sees the
// old file or the new one, never neither), replacing it when it exists and
// keeping its host spelling, then flushes the folder to the disk. Refused
// when `to` is a file this user may not write: it is not the user's to
// replace.
int replace(const char* from, const char* to);
// Two replaces in one folder, one straight after the other with no other
// file call between them, the folder flushed after both. Both are checked
// first; should the second fail, the first is undone where the system can
// swap two files in one step (Linux). -1 then.
int replace_both(const char* from1, const char* to1, const char* from2, const char* to2);
// 0 when this user may write the file at path and put another in its
// place, or, for a name that does not exist, when its folder exists and
// takes new files (whether DOS could create the name is not asked); else
// -1 with errno saying why (EROFS, EACCES, ENOENT).
int writable(const char* path);

// Called after each change to drive C: bytes written, a file or folder
// made, a file renamed, replaced or removed. A back end that keeps drive C
// in storage of its own (the browser's) marks it there and saves it before
// the program next waits. One hook; nullptr removes it.
void on_change(void (*hook)());
// Called before each call that may change drive C (a write, a file made,
// renamed, replaced or removed, a folder made), whether it then succeeds
// or not: the daily backup is taken there, before the day's first change.
// One hook; nullptr removes it.
void on_before_change(void (*hook)());

// Read-only for this program: while on, every call above that would change
// drive C (an open for writing, a create, a rename, a replace, a delete, a
// new folder, the writable check) fails with EROFS, as on a drive that
// cannot be written, and reads go on. A program that did not get drive C's
// writer lock (drive_lock.h) and goes on reading turns it on.
void refuse_writes(bool on);
bool writes_refused();

}  // namespace dos
